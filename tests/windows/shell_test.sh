#!/usr/bin/env bash
# velunari.exe from the shell on Windows (Wine in an Xvfb of the test's
# own), as on Linux: --print writes the markup's UTF-8 bytes to a pipe as
# they are, and to a console as its characters; the arguments are read
# whole whatever the ANSI code page (1252 has no Japanese, 932 no emoji);
# standard input's bytes are read as they are; --copy returns once the
# clipboard has the markup, which stays after it; the help and the messages
# are in Japanese on a Japanese Windows.
#
#   shell_test.sh BIN PROBE LANGUAGE    (LANGUAGE: en or ja)
set -euo pipefail
bin=$1
probe=$2
language=$3
source "$(dirname "$0")/wine_session.sh"
heart_markup='<FONT COLOR=#0F0000>日</FONT><FONT COLOR=#0F0000>本</FONT><FONT COLOR=#0F0000>😀</FONT><FONT FACE="Symbol" color=#0F0000>♥</FONT>'
heart_sjis=$'<FONT COLOR=#0F0000>\x93\xFA</FONT><FONT COLOR=#0F0000>\x96\x7B</FONT><FONT COLOR=#0F0000>&#x1F600;</FONT><FONT FACE="Symbol" color=#0F0000>\xA9</FONT>'

check_print() {
  printf '%s\n' "$heart_markup" >"$session/expected"
  win "$bin/velunari.exe" --print --heart 日本😀 >"$session/printed" ||
    fail "--print ended with status $?"
  same_bytes "$session/expected" "$session/printed" || fail "--print under $LANG"
  printf '%s\n' "$heart_sjis" >"$session/expected"
  win "$bin/velunari.exe" --print --shift-jis --heart 日本😀 >"$session/printed"
  same_bytes "$session/expected" "$session/printed" || fail "--print --shift-jis under $LANG"
}

start_session "$language"
check_print

# Lines of standard input, a byte 0x1A (a text mode's end) among them; the
# same lines as a Windows editor saves them (a byte order mark, CR LF) give
# the same markup.
printf '<FONT COLOR=#0F0000>あ</FONT>\n<FONT COLOR=#0F0000>\x1A</FONT><FONT COLOR=#0F0000>い</FONT>\n' \
  >"$session/expected"
for input in 'あ\n\x1Aい\n' '\xEF\xBB\xBFあ\r\n\x1Aい\r\n'; do
  printf "$input" | win "$bin/velunari.exe" --print >"$session/printed"
  same_bytes "$session/expected" "$session/printed" ||
    fail "--print of standard input ($input) under $LANG"
done

# A console (Wine makes one of a terminal, wide enough for the line) shows
# the characters. (Wine's console of a terminal shows none beyond the
# Basic Multilingual Plane: no emoji here.)
script -qec "stty cols 1000; $(printf '%q ' env VELUNARI_WINE_PREFIX="$prefix" "$VELUNARI_WINE_RUN" \
  - "$VELUNARI_WINE_FOLDERS" "$bin/velunari.exe" --print --heart 日本)" /dev/null \
  </dev/null >"$session/console" || fail "--print in a console ended with status $?"
console_markup='<FONT COLOR=#0F0000>日</FONT><FONT COLOR=#0F0000>本</FONT><FONT FACE="Symbol" color=#0F0000>♥</FONT>'
grep -qF "$console_markup" "$session/console" || {
  od -An -c "$session/console" | head >&2
  fail "the console does not show the markup's characters under $LANG"
}

win "$bin/velunari.exe" --copy --heart 日本😀 || fail "--copy ended with status $?"
read_clipboard "$session/clipboard"
printf '%s' "$heart_markup" | iconv -f UTF-8 -t UTF-16LE >"$session/expected"
same_bytes "$session/expected" "$session/clipboard/unicode" || fail "--copy's CF_UNICODETEXT"
printf '%s' "$heart_sjis" >"$session/expected"
same_bytes "$session/expected" "$session/clipboard/text" || fail "--copy's CF_TEXT"
[ "$(cat "$session/clipboard/locale")" = 0411 ] || fail "--copy's CF_LOCALE"
# Linux programs of the same X display read it too, as Wine passes it on.
[ "$(timeout 10 xclip -selection clipboard -o)" = "$heart_markup" ] ||
  fail "xclip reads no markup from Wine's clipboard"

if [ "$language" = ja ]; then
  win "$bin/velunari.exe" --help | grep -q '^使い方: velunari' || fail "the help is not in Japanese"
  status=0
  win "$bin/velunari.exe" --print 'http://example.jp' 2>"$session/said" || status=$?
  [ "$status" = 1 ] || fail "a link without /m ended with status $status"
  grep -q 'リンクの区切り「/m」が見つかりません' "$session/said" || fail "the message is not Japanese"
  status=0
  win "$bin/velunari.exe" --copy 'http://example.jp' 2>"$session/said" || status=$?
  [ "$status" = 1 ] || fail "--copy of a link without /m ended with status $status"
  grep -q 'リンクの区切り「/m」が見つかりません' "$session/said" || fail "--copy's message is not Japanese"
fi
