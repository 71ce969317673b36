#!/usr/bin/env bash
# Builds Velunari for Windows with its tests and runs them under Wine: the
# core's, the clipboard's and the window's tests through ctest's emulator,
# and the window, the shell and the installer end to end, each on a Windows
# desktop of its own (Wine in Xvfb). Part of scripts/test.sh. Arguments go
# to CMake's configure step.
set -euo pipefail
cd "$(dirname "$0")/../.."

VELUNARI_WINDOWS_DEPS=$(scripts/windows/build-deps.sh)
export VELUNARI_WINDOWS_DEPS
cmake --preset windows-tests "$@"
cmake --build --preset windows-tests -j "$(nproc)"
ctest --preset windows-tests -j "$(nproc)"
