#!/usr/bin/env bash
# Builds Velunari and runs every test, for Linux and then for Windows (under
# Wine, scripts/windows/test.sh). Installs what is missing first. With
# --linux, the Linux part alone (as the minimal root of another Debian
# release runs it: the Windows build is the same whichever Debian makes it).
set -euo pipefail
cd "$(dirname "$0")/.."

linux_only=false
case "${1:-}" in
  --linux) linux_only=true ;;
  "") ;;
  *) echo "usage: scripts/test.sh [--linux]" >&2; exit 2 ;;
esac

scripts/install-deps.sh

werror=OFF
[ -n "${CI:-}" ] && werror=ON
cmake --preset default -DVELUNARI_WERROR="$werror"
cmake --build --preset default -j "$(nproc)"
ctest --preset default -j "$(nproc)"
$linux_only || scripts/windows/test.sh -DVELUNARI_WERROR="$werror"
