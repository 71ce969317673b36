#!/usr/bin/env bash
# The window on a Japanese Windows (Wine in an Xvfb of the test's own), as a
# user meets it: it shows, Japanese is pasted, the start colour is picked in
# Qt's colour dialog (in Japanese), the heart ticked, ＧＯ pressed; another
# Windows program then reads the markup from the clipboard (CF_UNICODETEXT,
# CF_TEXT in Shift_JIS, CF_LOCALE), the very markup of velunari.exe --print
# for the same inputs. The window's close ends the program, and the markup
# stays on the clipboard. Screenshots go to ARTIFACTS.
#
#   window_test.sh BIN PROBE ARTIFACTS
set -euo pipefail
bin=$1
probe=$2
artifacts=$3
source "$(dirname "$0")/wine_session.sh"
mkdir -p "$artifacts"

start_session ja
win "$bin/velunariw.exe" >"$session/window.log" 2>&1 &
window_pid=$!
session_pids+=("$window_pid")
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Velunari$' | head -n 1) ||
  fail "no window named Velunari appeared"
# Places in the window, from its layout (pixels of its client area).
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
text_box=(100 20)
start_swatch=(24 52)
heart_box=(104 52)
go_button=(276 52)
wait_until 10 xdotool getwindowgeometry "$window" >/dev/null || fail "the window has no geometry"
import -window root "$artifacts/windows-window.png"

# Japanese, pasted through the X clipboard, which Wine passes on to Windows.
printf '日本😀' | xclip -selection clipboard -i -quiet &
xclip_pid=$!
session_pids+=("$xclip_pid")
click "$window" "${text_box[@]}"
xdotool key ctrl+v

click "$window" "${start_swatch[@]}"
dialog=$(timeout 30 xdotool search --sync --onlyvisible --name '^色を選択$' | head -n 1) ||
  fail "no colour dialog named 色を選択 (Qt's Japanese) appeared"
wait_until 10 xdotool getwindowgeometry "$dialog" >/dev/null || fail "the dialog has no geometry"
import -window root "$artifacts/windows-colour-dialog.png"
# Alt+H is the HTML field's, in Japanese too. (Keys as the keyboard sends
# them: Wine takes no synthetic events.)
xdotool mousemove --window "$dialog" 10 10
xdotool key alt+h
xdotool type '#ff0000'
xdotool key Return
wait_until 10 bash -c "! xdotool search --onlyvisible --name '^色を選択$' >/dev/null" ||
  fail "the colour dialog did not close"
kill "$xclip_pid" 2>/dev/null || true

click "$window" "${heart_box[@]}"
import -window root "$artifacts/windows-window-japanese.png"
click "$window" "${go_button[@]}"

# What velunari.exe --print makes of the same inputs: UTF-16 for
# CF_UNICODETEXT, Shift_JIS for CF_TEXT.
win "$bin/velunari.exe" --print --start '#FF0000' --heart '日本😀' >"$session/utf8"
win "$bin/velunari.exe" --print --shift-jis --start '#FF0000' --heart '日本😀' >"$session/sjis"
head -c -1 "$session/utf8" | iconv -f UTF-8 -t UTF-16LE >"$session/expected-unicode"
head -c -1 "$session/sjis" >"$session/expected-text"
printf '0411' >"$session/expected-locale"
grep -q $'&#x1F600;.*\xA9</FONT>$' "$session/expected-text" ||
  fail "the Shift_JIS markup has no reference for the emoji or no heart byte 0xA9"

copied() {
  read_clipboard "$session/clipboard" >/dev/null 2>&1 &&
    cmp -s "$session/expected-unicode" "$session/clipboard/unicode"
}
wait_until 30 copied || {
  same_bytes "$session/expected-unicode" "$session/clipboard/unicode" || true
  fail "ＧＯ put no such markup on the clipboard"
}
for format in unicode text locale; do
  same_bytes "$session/expected-$format" "$session/clipboard/$format" ||
    fail "the clipboard's $format is not the markup's"
done
import -window root "$artifacts/windows-window-after-go.png"

# The close box, as Windows sends it (WM_CLOSE): the program ends, status 0.
win taskkill /im velunariw.exe >/dev/null
wait_until 30 bash -c "! kill -0 $window_pid 2>/dev/null" || fail "the program did not end with its window"
wait "$window_pid" || fail "the program ended with status $?"
read_clipboard "$session/after"
for format in unicode text locale; do
  same_bytes "$session/expected-$format" "$session/after/$format" ||
    fail "after the window closed, the clipboard's $format is not the markup's"
done
