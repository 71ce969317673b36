#!/usr/bin/env bash
# Builds Velunari for Windows on Debian 12: velunari.exe (the shell's),
# velunariw.exe (the window's) and the installer,
# build/windows/packages/Velunari-VERSION-x64.msi, cross-compiled with
# Debian's mingw-w64. Qt and ICU for Windows come from build-deps.sh (built
# from Debian's source packages the first time, then kept). Installs what
# is missing first. Arguments go to CMake's configure step.
set -euo pipefail
cd "$(dirname "$0")/../.."

VELUNARI_WINDOWS_DEPS=$(scripts/windows/build-deps.sh)
export VELUNARI_WINDOWS_DEPS
cmake --preset windows "$@"
cmake --build --preset windows -j "$(nproc)"
echo "Built: build/windows/bin/velunari.exe, build/windows/bin/velunariw.exe," \
  "$(ls build/windows/packages/Velunari-*-x64.msi)"
