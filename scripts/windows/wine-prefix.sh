#!/usr/bin/env bash
# Makes a Wine prefix of its own for a test's run and prints its path: a
# copy of a template prefix kept in the folder TEMPLATE, which is made at
# the first call, under a lock (wineboot takes seconds). The copy shares
# the template's unchanging files (hard links) and has its own registry;
# its owner ends its Wine server (wineserver -k) and removes it.
#
#   wine-prefix.sh TEMPLATE
#
# The template is Windows 10 as Debian's Wine makes it, without the Mono
# and Gecko installers' prompts, with Wine's Tahoma in its fonts (Qt's
# "MS Shell Dlg" is Tahoma, which this Wine does not load from its own
# folder: Latin text would fall back to a serif face).
set -euo pipefail
template=$1
mkdir -p "$template"
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="

exec 9>"$template/lock"
flock 9
if [ ! -e "$template/ready" ]; then
  rm -rf "$template/prefix"
  export WINEPREFIX=$template/prefix
  unset DISPLAY
  # (Wine's server, which these start, is not to hold the lock.)
  wineboot -i >"$template/wineboot.log" 2>&1 9>&-
  wine reg add 'HKCU\Software\Wine' /v Version /d win10 /f >>"$template/wineboot.log" 2>&1 9>&-
  cp /usr/share/wine/fonts/tahoma*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  # The registry is written out as the server ends.
  wineserver -w
  touch "$template/ready"
fi
flock -u 9

prefix=$(mktemp -d "${TMPDIR:-/tmp}/velunari-wine.XXXXXX")
cp -al "$template/prefix/." "$prefix/"
for registry in "$prefix"/*.reg; do
  cp --remove-destination "$template/prefix/${registry##*/}" "$registry"
done
echo "$prefix"
