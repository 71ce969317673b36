#!/usr/bin/env bash
# Builds the Debian package, build/packages/velunari_VERSION_ARCH.deb: the
# program alone, built for release with Debian's hardening flags in
# build/package, stripped, the same bytes for every build of one commit.
# Installs what is missing first. Arguments go to CMake, for example
# -DVELUNARI_HOMEPAGE_URL=https://….
set -euo pipefail
cd "$(dirname "$0")/.."

# CPack finds the library dependencies with file and dpkg-shlibdeps.
scripts/install-deps.sh --program dpkg-dev file
packaging/build-deb.sh build/package build/packages "$@"
