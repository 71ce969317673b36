#!/usr/bin/env bash
# Builds the Debian package and checks its contents and run-time dependencies.
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >/dev/null
deb=$(ls "$out"/*.deb)
contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/velunari \
            ./usr/share/applications/org.velunari.Velunari.desktop \
            ./usr/share/metainfo/org.velunari.Velunari.metainfo.xml \
            ./usr/share/icons/hicolor/32x32/apps/velunari.png; do
  grep -q " $path\$" <<<"$contents" || { echo "missing from the package: $path"; exit 1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libicu72 qt6-wayland qt6-translations-l10n fonts-ipafont-gothic \
               fonts-urw-base35; do
  grep -q "\b$package\b" <<<"$depends" || { echo "missing dependency: $package in: $depends"; exit 1; }
done
recommends=$(dpkg-deb -f "$deb" Recommends)
grep -q "\bfcitx5-frontend-qt6\b" <<<"$recommends" ||
  { echo "fcitx5-frontend-qt6 not recommended: $recommends"; exit 1; }
echo "$(basename "$deb"): Depends: $depends; Recommends: $recommends"
