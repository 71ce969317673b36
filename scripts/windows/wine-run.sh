#!/usr/bin/env bash
# Runs a Windows program under Wine, the libraries it loads found in the
# folders given: ctest's emulator for the Windows build, and how the Windows
# tests start their programs.
#
#   wine-run.sh TEMPLATE FOLDERS PROGRAM [ARGUMENT]...
#
# FOLDERS are separated by ':'. Each run has a Wine prefix of its own, a
# copy of the template in the folder TEMPLATE (made at the first run, under
# a lock, see wine-prefix.sh), and so a Wine server of its own, which is
# ended with the run (wineserver -k for that prefix) before the prefix is
# removed: nothing is left running. With VELUNARI_WINE_PREFIX set, the run
# uses that prefix and leaves it and its server to whoever made it (a test
# whose programs share a clipboard).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
template=$1
folders=$2
shift 2

export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
# Whoever runs it reads what it says: Qt, and Qt Test's log, write it on
# the standard streams rather than to a debugger that is not there.
export QT_ASSUME_STDERR_HAS_CONSOLE=1
path=
IFS=: read -r -a each <<<"$folders"
for folder in "${each[@]}"; do path+="${path:+;}Z:${folder//\//\\}"; done
# (An empty one would put an empty entry before PATH's, where Wine's cmd
# then finds no program.)
if [ -n "$path" ]; then export WINEPATH=$path; else unset WINEPATH; fi

if [ -n "${VELUNARI_WINE_PREFIX:-}" ]; then
  WINEPREFIX=$VELUNARI_WINE_PREFIX exec wine "$@"
fi

prefix=$("$here/wine-prefix.sh" "$template")
# Wine hands a Windows program none of the Unix environment's variables of
# Qt (QT_...): those of the run go into the prefix's own environment.
qt_variables=$(env | grep '^QT_' || true)
if [ -n "$qt_variables" ]; then
  awk -v registry="$prefix/user.reg" -F= '
    { value = substr($0, length($1) + 2)
      gsub(/[\\"]/, "\\\\&", value)
      lines = lines "\"" $1 "\"=\"" value "\"\n" }
    END {
      while ((getline line < registry) > 0) {
        print line
        if (line ~ /^\[Environment\]/) printf "%s", lines
      }
    }' <<<"$qt_variables" >"$prefix/user.reg.new"
  mv "$prefix/user.reg.new" "$prefix/user.reg"
fi
end() {
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  WINEPREFIX=$prefix wineserver -w 2>/dev/null || true
  rm -rf "$prefix"
}
trap end EXIT
status=0
WINEPREFIX=$prefix wine "$@" || status=$?
exit "$status"
