#!/usr/bin/env bash
# Builds Velunari and starts it. Installs what is missing first. Where there
# is no display, the window opens on an X server of its own (Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  read -r DISPLAY xvfb_pid < <(scripts/start-xvfb.sh)
  export DISPLAY
  trap 'kill "$xvfb_pid" 2>/dev/null' EXIT
  echo "No display found: the window opens on Xvfb at DISPLAY=$DISPLAY; it stops with the program."
fi
build/default/app/velunari
