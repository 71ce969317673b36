#!/usr/bin/env bash
# scripts/start-xvfb.sh as the run command and the tests use it: a server
# that answers is handed over as ":N PID"; one that starts but shows no
# socket is ended, not left running, and the script says so.
set -euo pipefail
start=$(cd "$(dirname "$0")/.." && pwd)/start-xvfb.sh
scratch=$(mktemp -d)
started=()
cleanup() {
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT

read -r display server < <("$start")
started+=("$server")
number=${display#:}
[ -S "/tmp/.X11-unix/X$number" ] || { echo "no socket for $display"; exit 1; }
xdpyinfo -display "$display" >/dev/null || { echo "Xvfb at $display does not answer"; exit 1; }
kill "$server"
echo "a real Xvfb: $display, process $server"

# An Xvfb that runs but never makes its socket.
mkdir "$scratch/bin"
cat >"$scratch/bin/Xvfb" <<'FAKE'
#!/bin/sh
echo $$ >"$FAKE_XVFB_PID"
exec sleep 60
FAKE
chmod +x "$scratch/bin/Xvfb"
export FAKE_XVFB_PID=$scratch/fake.pid
status=0
message=$(PATH="$scratch/bin:$PATH" timeout 20 "$start" 2>&1 >/dev/null) || status=$?
fake=$(cat "$FAKE_XVFB_PID")
started+=("$fake")
[ "$status" -eq 1 ] || { echo "start-xvfb.sh ended with status $status: $message"; exit 1; }
[[ "$message" == *"showed no socket within 5 s; ended it" ]] ||
  { echo "start-xvfb.sh said: $message"; exit 1; }
if kill -0 "$fake" 2>/dev/null; then
  echo "the Xvfb without a socket (process $fake) is still running"
  exit 1
fi
echo "an Xvfb without a socket: ended ($message)"
