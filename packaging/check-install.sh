#!/usr/bin/env bash
# Installs the build into a staging folder and checks what a desktop needs:
# the program, a valid desktop entry, valid AppStream data and the icons,
# the scalable one found and drawn by GTK's icon theme; bash's completion
# where bash-completion loads it;
# and what Debian wants beside them: the manual page, in English and in
# Japanese, each shown by `man velunari` under its locale without a warning
# from groff and read by lexgrog (man's index), the two naming the same
# options, variables, statuses and messages; the copyright and the changelog.
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
share="$stage/usr/share"

test -x "$stage/usr/bin/velunari"
# The program the shell starts finds the desktop program where it is
# installed: with no display, the window's program says so, rather than
# that it cannot be started.
no_window=$(env -u DISPLAY -u WAYLAND_DISPLAY LANG=C.UTF-8 "$stage/usr/bin/velunari" 2>&1 || true)
if ! grep -q display <<<"$no_window" || grep -q "Cannot start" <<<"$no_window"; then
  echo "the installed program did not run the window's program: $no_window"
  exit 1
fi
desktop-file-validate "$share/applications/org.velunari.Velunari.desktop"
# Built with no homepage, as no web page exists yet: AppStream 1.0's
# validator warns of it (url-homepage-missing), a warning it lets a
# component without one lower; earlier ones have no such check.
metainfo=$share/metainfo/org.velunari.Velunari.metainfo.xml
overrides=()
appstream=$(appstreamcli --version | grep -oE '[0-9]+(\.[0-9]+)+' | head -n 1)
if dpkg --compare-versions "$appstream" ge 1.0 && ! grep -q '<url type="homepage">' "$metainfo"; then
  overrides=(--override=url-homepage-missing=info)
fi
appstreamcli validate --no-net --pedantic "${overrides[@]}" "$metainfo"
for size in 32 64 128 256; do
  icon="$share/icons/hicolor/${size}x${size}/apps/velunari.png"
  # PNG header: width and height as 32-bit numbers at bytes 16 and 20.
  read -r width height < <(od -An -tu1 -j16 -N8 "$icon" |
    awk '{ print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }')
  [ "$width" = "$size" ] && [ "$height" = "$size" ] || { echo "$icon is ${width}x${height}"; exit 1; }
done
xmllint --noout "$share/icons/hicolor/scalable/apps/velunari.svg"
"$(dirname "$0")/check-icon-theme.py" "$share"

# Bash completes the options and --start's colour names as bash-completion
# loads the file: by the command's name, from completions/.
completion=$share/bash-completion/completions/velunari
completed() {
  bash -c 'source "$0"; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _velunari; echo "${COMPREPLY[*]}"' \
    "$completion" "$@"
}
# Bash splits "--start=dark" at "=" into three words (COMP_WORDBREAKS), or,
# without "=" among its word breaks, keeps it one; after "--" every word is
# a text.
while IFS='|' read -r expected words; do
  read -ra words <<<"$words"
  [ "$(completed velunari "${words[@]}")" = "$expected" ] ||
    { echo "bash completes ${words[*]} as: $(completed velunari "${words[@]}")"; exit 1; }
done <<'COMPLETIONS'
--shift-jis|--sh
darkslateblue|--print --start darkslateb
darkslateblue|--print --start = darkslateb
darkslateblue darkslategray darkslategrey|--end = DarkSl
--start=darkslateblue|--start=darkslateb
|--print -- --sh
|--print -- --start darkslateb
xcb|-platform x
|-platform = x
COMPLETIONS
[ "$(completed velunari --start = | wc -w)" -gt 100 ] ||
  { echo "bash completes --start= as: $(completed velunari --start =)"; exit 1; }

# The Japanese locale, built here for man: the machine need not have it.
locales=$stage/locales
mkdir "$locales"
localedef -i ja_JP -f UTF-8 "$locales/ja_JP.UTF-8" ||
  { echo "localedef could not build ja_JP.UTF-8 (package locales)"; exit 1; }
export MANWIDTH=80 MANPATH="$share/man" LOCPATH=$locales
unset LANG LANGUAGE LC_MESSAGES
while read -r locale page name; do
  manual=$(LC_ALL=$locale man -P cat velunari 2>&1)
  warnings=$(LC_ALL=$locale man --warnings -P cat velunari 2>&1 >/dev/null)
  grep -qE "^ +velunari +- $name" <<<"$manual" ||
    { echo "under $locale man velunari shows:"; echo "$manual"; exit 1; }
  [ -z "$warnings" ] || { echo "groff finds fault with $page under $locale: $warnings"; exit 1; }
  # Japanese puts no space beside its punctuation: a source line broken
  # there without \c shows one.
  if spaced=$(LC_ALL=C.UTF-8 grep -P '[、。「（] | [、。」）]' <<<"$manual"); then
    echo "under $locale the page shows a space beside Japanese punctuation:"; echo "$spaced"; exit 1
  fi
  indexed=$(LC_ALL=$locale lexgrog "$share/$page")
  [[ "$indexed" == *": \"velunari - $name"* ]] || { echo "lexgrog reads $indexed"; exit 1; }
done <<'PAGES'
C.UTF-8 man/man1/velunari.1.gz put a line of text
ja_JP.UTF-8 man/ja/man1/velunari.1.gz 一行の文字列を
PAGES
# What a user types or reads as it is, in the two pages: options, variables,
# exit statuses and the program's messages (section names aside).
named() {
  local page
  page=$(zcat "$1")
  grep -E '^\.(B|BR|BI|RB|I|IR|RI) ' <<<"$page" |
    grep -oE '\\-\\?-?[a-z][a-z0-9-]*|[A-Z][A-Z0-9_]{2,}|^\.B [0-9]$|"velunari: [^"]*"' |
    grep -vxF -f <(sed -n 's/^\.SH //p' <<<"$page" | tr ' ' '\n') | sort -u
}
if ! difference=$(diff <(named "$share/man/man1/velunari.1.gz") <(named "$share/man/ja/man1/velunari.1.gz")); then
  echo "the English (<) and the Japanese (>) manual pages differ in what they name:"
  echo "$difference"
  exit 1
fi
grep -q '^License: Expat$' "$share/doc/velunari/copyright" ||
  { echo "the copyright file names no Expat licence"; exit 1; }
zcat "$share/doc/velunari/changelog.gz" | dpkg-parsechangelog -l - -S Version >/dev/null
echo "install layout: program, desktop entry, metainfo, icons, manual pages in English and" \
  "Japanese, bash completion, copyright and changelog"
