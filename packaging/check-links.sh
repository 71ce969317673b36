#!/usr/bin/env bash
# The program's web addresses appear only when a build option gives them:
# configured with neither, the AppStream data and the package name none; with
# both, the AppStream data carries them, still valid, and so does the package.
# Usage: packaging/check-links.sh SOURCE-DIR
set -euo pipefail
source=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
metainfo=packaging/org.velunari.Velunari.metainfo.xml

cmake -S "$source" -B "$scratch/none" -DBUILD_TESTING=OFF >/dev/null
if grep -E '<url|<screenshot' "$scratch/none/$metainfo"; then
  echo "web addresses in the AppStream data though no build option gave one"
  exit 1
fi
if grep HOMEPAGE "$scratch/none/CPackConfig.cmake"; then
  echo "a homepage in the package though no build option gave one"
  exit 1
fi

cmake -S "$source" -B "$scratch/both" -DBUILD_TESTING=OFF \
  -DVELUNARI_HOMEPAGE_URL=https://example.org/velunari \
  -DVELUNARI_SCREENSHOT_URL=https://example.org/velunari/window.png >/dev/null
for expected in '<url type="homepage">https://example.org/velunari</url>' \
                '<image>https://example.org/velunari/window.png</image>'; do
  grep -qF "$expected" "$scratch/both/$metainfo" ||
    { echo "not in the AppStream data: $expected"; exit 1; }
done
appstreamcli validate --no-net --pedantic "$scratch/both/$metainfo" >/dev/null
grep -qF 'CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.org/velunari"' "$scratch/both/CPackConfig.cmake" ||
  { echo "the package names no homepage though one was given"; exit 1; }
echo "web addresses only where build options give them"
