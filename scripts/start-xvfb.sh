#!/usr/bin/env bash
# Starts Xvfb on the first free display number, waits until it answers, and
# prints the display and the server's process id (":N PID"). The server runs
# until the caller ends it with `kill PID`; it leaves no file behind.
set -euo pipefail

for number in $(seq 90 199); do
  [ -e "/tmp/.X${number}-lock" ] || [ -e "/tmp/.X11-unix/X${number}" ] && continue
  # -noreset: the server would otherwise reset whenever its last client
  # leaves, turning away a client that connects meanwhile.
  Xvfb ":${number}" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  server=$!
  for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X${number}" ] && { echo ":${number} ${server}"; exit 0; }
    # Gone at once: the number is taken after all; try the next one.
    kill -0 "$server" 2>/dev/null || continue 2
    sleep 0.05
  done
  # Running but without a socket after 5 s: it is not coming; a server left
  # running here would outlive every caller.
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  echo "Xvfb :${number} started but showed no socket within 5 s; ended it" >&2
  exit 1
done
echo "could not start Xvfb" >&2
exit 1
