#!/usr/bin/env bash
# Takes the window's screenshot anew under Xvfb (the screenshot test) and
# makes it the README's screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)"
ctest --preset default -R '^window_screenshot$'
cp build/default/test-artifacts/window.png docs/screenshot.png
echo "docs/screenshot.png refreshed"
