#!/usr/bin/env bash
# The installer as a Windows user meets it (Wine in an Xvfb of the test's
# own): installed silently, Velunari is under Program Files with its icon
# and version in its programs, a Start menu shortcut "Velunari" to the
# window's program, an uninstall entry and its folder on PATH; the
# installed programs run with nothing but what was installed (the window
# with Qt's Japanese texts, --print and --copy); uninstalled, all of it is
# gone.
#
#   installer_test.sh MSI PROBE
set -euo pipefail
msi=$1
probe=$2
source "$(dirname "$0")/wine_session.sh"

start_session ja
win msiexec /i "$(windows_path "$msi")" /qn || fail "msiexec /i ended with status $?"
folder=$prefix/drive_c/Program\ Files/Velunari
for file in velunari.exe velunariw.exe qt.conf platforms/qwindows.dll translations/qtbase_ja.qm; do
  [ -e "$folder/$file" ] || fail "not installed: Program Files\\Velunari\\${file//\//\\}"
done
win "$probe" version 'C:\Program Files\Velunari\velunariw.exe' | tr -d '\r' >"$session/version"
grep -qx 'Velunari [0-9.]*' "$session/version" || fail "no version resource: $(cat "$session/version")"
grep -qx 'icon 256 128 64 48 32 24 16' "$session/version" || fail "the icon's sizes: $(cat "$session/version")"

shortcut=$(find "$prefix/drive_c" -path '*Start Menu/Programs/Velunari.lnk' | head -n 1)
[ -n "$shortcut" ] || fail "no Start menu shortcut Velunari"
target=$(win "$probe" shortcut "$(windows_path "$shortcut")" | tr -d '\r')
[ "$target" = 'C:\Program Files\Velunari\velunariw.exe' ] || fail "the shortcut starts $target"
win reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s >"$session/uninstall"
grep -q 'DisplayName.*Velunari' "$session/uninstall" || fail "no uninstall entry"
win reg query 'HKLM\System\CurrentControlSet\Control\Session Manager\Environment' /v Path |
  grep -qF 'C:\Program Files\Velunari' || fail "the folder is not on PATH"

# The installed programs, found as a console finds them (PATH).
[ "$(win --installed cmd /c 'velunari --print --heart 日本' | tr -d '\r')" = \
  '<FONT COLOR=#0F0000>日</FONT><FONT COLOR=#0F0000>本</FONT><FONT FACE="Symbol" color=#0F0000>♥</FONT>' ] ||
  fail "the installed velunari --print: $(win --installed cmd /c 'velunari --print --heart 日本' 2>&1)"
win --installed 'C:\Program Files\Velunari\velunari.exe' --copy コピー || fail "the installed --copy"
read_clipboard "$session/clipboard"
printf '<FONT COLOR=#0F0000>\x83\x52</FONT><FONT COLOR=#0F0000>\x83\x73</FONT><FONT COLOR=#0F0000>\x81\x5B</FONT>' \
  >"$session/expected"
same_bytes "$session/expected" "$session/clipboard/text" || fail "the installed --copy's CF_TEXT"
win --installed 'C:\Program Files\Velunari\velunariw.exe' >/dev/null 2>&1 &
window_pid=$!
session_pids+=("$window_pid")
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Velunari$' | head -n 1) ||
  fail "the installed program shows no window"
xdotool mousemove --window "$window" 24 52 click 1
timeout 30 xdotool search --sync --onlyvisible --name '^色を選択$' >/dev/null ||
  fail "the installed program's colour dialog is not Japanese (translations not found)"
win taskkill /im velunariw.exe >/dev/null 2>&1 || true
win taskkill /im velunariw.exe >/dev/null 2>&1 || true
wait_until 30 bash -c "! kill -0 $window_pid 2>/dev/null" || fail "the installed program did not end"

win msiexec /x "$(windows_path "$msi")" /qn || fail "msiexec /x ended with status $?"
[ ! -e "$folder" ] || fail "Program Files\\Velunari is still there after the uninstall"
[ ! -e "$shortcut" ] || fail "the shortcut is still there after the uninstall"
if win reg query 'HKLM\System\CurrentControlSet\Control\Session Manager\Environment' /v Path |
  grep -qF 'C:\Program Files\Velunari'; then
  fail "the folder is still on PATH after the uninstall"
fi
