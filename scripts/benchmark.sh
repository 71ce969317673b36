#!/usr/bin/env bash
# Builds Velunari and prints its speed and memory figures: the markup core
# against a memcpy floor (Google Benchmark), then the window under Xvfb
# against a bare Qt window and a plain clipboard read, with how soon the
# process serving velunari --copy ends against xclip and wl-copy, and
# velunari --print on large input against cat copying its markup. Takes a
# few minutes.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)"
build/default/benchmarks/markup_benchmark "$@"
build/default/benchmarks/window/window_benchmark
benchmarks/shell/print_benchmark.sh build/default/bin/velunari
