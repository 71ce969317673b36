#!/usr/bin/env bash
# A package build keeps no option of an earlier one in the same folder:
# built with a homepage, the package names it; built again there without
# one, it names none and has the very bytes of a build never given one.
# Usage: packaging/check-forgotten-options.sh BUILD-DIR PLAIN-OUT-DIR SCRATCH-DIR [CMAKE-OPTION]...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
plain=$(ls "$2"/velunari_*.deb)
scratch=$3
shift 3
homepage=https://example.org/velunari

rm -rf "$scratch"
with=$("$here/build-deb.sh" "$build" "$scratch/with" "$@" -DVELUNARI_HOMEPAGE_URL="$homepage" | tail -n 1)
[ "$(dpkg-deb -f "$with" Homepage)" = "$homepage" ] ||
  { echo "built with $homepage, the package names: $(dpkg-deb -f "$with" Homepage)"; exit 1; }
again=$("$here/build-deb.sh" "$build" "$scratch/again" "$@" | tail -n 1)
[ -z "$(dpkg-deb -f "$again" Homepage)" ] ||
  { echo "built again without it, the package still names $(dpkg-deb -f "$again" Homepage)"; exit 1; }
cmp "$plain" "$again" || { echo "built again without the homepage, the package differs"; exit 1; }
echo "a homepage given once is not kept: $(sha256sum <"$again")"
rm -rf "$scratch"
