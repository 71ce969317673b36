#!/usr/bin/env bash
# Installs the build into a staging folder and checks what a desktop needs:
# the program, a valid desktop entry, valid AppStream data and the icons;
# and what Debian wants beside them: the manual page, shown by `man
# velunari` without a warning from groff, the copyright and the changelog.
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
share="$stage/usr/share"

test -x "$stage/usr/bin/velunari"
desktop-file-validate "$share/applications/org.velunari.Velunari.desktop"
appstreamcli validate --no-net --pedantic "$share/metainfo/org.velunari.Velunari.metainfo.xml"
for size in 32 64 128; do
  icon="$share/icons/hicolor/${size}x${size}/apps/velunari.png"
  # PNG header: width and height as 32-bit numbers at bytes 16 and 20.
  read -r width height < <(od -An -tu1 -j16 -N8 "$icon" |
    awk '{ print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }')
  [ "$width" = "$size" ] && [ "$height" = "$size" ] || { echo "$icon is ${width}x${height}"; exit 1; }
done

export LC_ALL=C.UTF-8 MANWIDTH=80 MANPATH="$share/man"
manual=$(man -P cat velunari)
warnings=$(man --warnings -P cat velunari 2>&1 >/dev/null)
grep -qE '^ +velunari +- put a line of text' <<<"$manual" ||
  { echo "man velunari shows:"; echo "$manual"; exit 1; }
[ -z "$warnings" ] || { echo "groff finds fault with the manual page: $warnings"; exit 1; }
grep -q '^License: Expat$' "$share/doc/velunari/copyright" ||
  { echo "the copyright file names no Expat licence"; exit 1; }
zcat "$share/doc/velunari/changelog.gz" | dpkg-parsechangelog -l - -S Version >/dev/null
echo "install layout: program, desktop entry, metainfo, icons, manual page, copyright and changelog"
