#!/usr/bin/env bash
# Builds Velunari and prints its speed and memory figures: the markup core
# against a memcpy floor (Google Benchmark), then the window under Xvfb
# against a bare Qt window and a plain clipboard read, with how soon the
# process serving velunari --copy ends against xclip and wl-copy, and
# velunari --print on large input against cat copying its markup; last,
# the Windows build under Wine: its start-up and ＧＯ on 1,000,000
# characters. Takes a few minutes (and, the first time, the build of Qt
# and ICU for Windows: scripts/windows/build-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)"
build/default/benchmarks/markup_benchmark "$@"
build/default/benchmarks/window/window_benchmark
benchmarks/shell/print_benchmark.sh build/default/bin/velunari
VELUNARI_WINDOWS_DEPS=$(scripts/windows/build-deps.sh)
export VELUNARI_WINDOWS_DEPS
cmake --preset windows-tests
cmake --build --preset windows-tests -j "$(nproc)"
benchmarks/windows/windows_benchmark.sh build/windows-tests
