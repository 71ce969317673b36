#!/usr/bin/env bash
# A package build keeps no option of an earlier one in the same folder:
# built with a homepage, the package names it; built again there without
# one, it names none and has the very bytes of the build before the option.
# Usage: packaging/check-forgotten-options.sh BUILD-DIR [CMAKE-OPTION]...
set -euo pipefail
build_deb="$(dirname "$0")/build-deb.sh"
build=$1
shift
homepage=https://example.org/velunari

before=$("$build_deb" "$build" "$build/before" "$@" | tail -n 1)
with=$("$build_deb" "$build" "$build/with" "$@" -DVELUNARI_HOMEPAGE_URL="$homepage" | tail -n 1)
[ "$(dpkg-deb -f "$with" Homepage)" = "$homepage" ] ||
  { echo "built with $homepage, the package names: $(dpkg-deb -f "$with" Homepage)"; exit 1; }
again=$("$build_deb" "$build" "$build/again" "$@" | tail -n 1)
[ -z "$(dpkg-deb -f "$again" Homepage)" ] ||
  { echo "built again without it, the package still names $(dpkg-deb -f "$again" Homepage)"; exit 1; }
cmp "$before" "$again" || { echo "built again without the homepage, the package differs"; exit 1; }
echo "a homepage given once is not kept: $(sha256sum <"$again")"
