#!/usr/bin/env bash
# Builds the program alone (no tests, no benchmarks) and starts it. Installs
# what is missing first. Where there is no display, the window opens on an X
# server of its own (Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."

no_display=
[ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && no_display=xvfb
scripts/install-deps.sh --program $no_display
cmake --preset program
cmake --build --preset program -j "$(nproc)"

if [ -n "$no_display" ]; then
  read -r DISPLAY xvfb_pid < <(scripts/start-xvfb.sh)
  export DISPLAY
  trap 'kill "$xvfb_pid" 2>/dev/null' EXIT
  echo "No display found: the window opens on Xvfb at DISPLAY=$DISPLAY; it stops with the program."
fi
build/program/bin/velunari
