#!/usr/bin/env bash
# Installs the build into a staging folder and checks what a desktop needs:
# the program, a valid desktop entry, valid AppStream data and the icons.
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
echo "install layout: program, desktop entry, metainfo and icons in place and valid"
