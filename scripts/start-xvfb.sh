#!/usr/bin/env bash
# Starts Xvfb on the first free display number, waits until it answers, and
# prints the display (":N"). The server ends when the calling shell's process
# group does, or with `kill` on the pid in /tmp/.velunari-xvfb-N.pid.
set -euo pipefail

for number in $(seq 90 199); do
  [ -e "/tmp/.X${number}-lock" ] || [ -e "/tmp/.X11-unix/X${number}" ] && continue
  Xvfb ":${number}" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  echo $! >"/tmp/.velunari-xvfb-${number}.pid"
  for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X${number}" ] && { echo ":${number}"; exit 0; }
    kill -0 $! 2>/dev/null || break
    sleep 0.05
  done
done
echo "could not start Xvfb" >&2
exit 1
