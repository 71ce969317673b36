#!/usr/bin/env bash
# Builds Velunari. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)"
echo "The markup core is built; the window is not there yet, so there is nothing to start."
