#!/usr/bin/env bash
# Takes the window's screenshots anew under Xvfb (the screenshot test) and
# makes them the README's: the window, and the preview on ＧＯ.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)"
ctest --preset default -R '^window_screenshot$'
cp build/default/test-artifacts/window.png docs/screenshot.png
cp build/default/test-artifacts/window-preview.png docs/preview.png
echo "docs/screenshot.png and docs/preview.png refreshed"
