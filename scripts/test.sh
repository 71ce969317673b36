#!/usr/bin/env bash
# Builds Velunari and runs every test, for Linux and then for Windows (under
# Wine, scripts/windows/test.sh). Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

werror=OFF
[ -n "${CI:-}" ] && werror=ON
cmake --preset default -DVELUNARI_WERROR="$werror"
cmake --build --preset default -j "$(nproc)"
ctest --preset default -j "$(nproc)"
scripts/windows/test.sh -DVELUNARI_WERROR="$werror"
