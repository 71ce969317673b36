#!/usr/bin/env bash
# Velunari's window on Windows measured under Wine (Debian's Wine 8, in an
# Xvfb of its own, a Japanese Windows, Wine's server already running):
# start-up until the window is shown on the X server, median and range of
# seven starts; then ＧＯ on 1,000,000
# characters (go_benchmark.exe), and how long another Windows program
# takes to read the 56 MB of CF_UNICODETEXT it left.
#
#   windows_benchmark.sh BUILD      (a windows-tests build)
set -euo pipefail
build=$(cd "$1" && pwd)
source "$(dirname "$0")/../../tests/windows/wine_session.sh"
export VELUNARI_WINE_RUN=$source_dir/scripts/windows/wine-run.sh
export VELUNARI_WINE_TEMPLATE=$build/wine-template
VELUNARI_WINE_FOLDERS=$(sed -n 's/^VELUNARI_WINE_FOLDERS:INTERNAL=//p' "$build/CMakeCache.txt")
export VELUNARI_WINE_FOLDERS
probe=$build/tests/windows/windows_probe.exe

start_session ja
win "$build/bin/velunari.exe" --version >/dev/null
now_ms() { echo $(($(date +%s%N) / 1000000)); }
starts=()
for _ in 1 2 3 4 5 6 7; do
  started=$(now_ms)
  win "$build/bin/velunariw.exe" >/dev/null 2>&1 &
  program=$!
  # Looked for every few milliseconds (xdotool's own --sync waits half a
  # second between looks).
  until xdotool search --onlyvisible --name '^Velunari$' >/dev/null 2>&1; do sleep 0.005; done
  starts+=($(($(now_ms) - started)))
  win taskkill /im velunariw.exe >/dev/null
  wait "$program" || true
done
sorted=($(printf '%s\n' "${starts[@]}" | sort -n))
echo "start-up until the window is shown (median of 7): ${sorted[3]} ms (${sorted[0]}-${sorted[6]})"

win "$build/benchmarks/windows/go_benchmark.exe"
started=$(now_ms)
read_clipboard "$session/clipboard"
echo "another Windows program reads CF_UNICODETEXT and CF_TEXT (windows_probe, its start included):" \
  "$(($(now_ms) - started)) ms, $(($(stat -c %s "$session/clipboard/unicode") / 1000000)) MB and" \
  "$(($(stat -c %s "$session/clipboard/text") / 1000000)) MB"
