#!/usr/bin/env bash
# velunari --print on large input, side by side with cat copying the
# markup's bytes from one file to another in the same run (the floor:
# writing the bytes once): 1,000,000 lines of one character, one line of
# 1,000,000 characters, and about 10 MB of Japanese text in lines (some
# 100 MB of markup). Prints the median of five runs of each, their speeds,
# the time against cat's beside its goal, and the peak resident memory of
# one run; then the lines again through a pipe from cat (input that keeps
# coming), and how long a program that writes one line at a time waits for
# each line's markup. Usage: print_benchmark.sh VELUNARI
set -euo pipefail
velunari=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Japanese text in lines of 20 to 80 characters (hiragana, katakana and
# kanji), one line of a million, and a million lines of one.
python3 - "$work" <<'PYTHON'
import random, sys
random.seed(26)
letters = [chr(c) for c in list(range(0x3041, 0x3097)) + list(range(0x30A1, 0x30FB)) + list(range(0x4E00, 0x4F00))]
with open(sys.argv[1] + "/lines.txt", "w", encoding="utf-8") as out:
    size = 0
    while size < 10_000_000:
        line = "".join(random.choices(letters, k=random.randint(20, 80)))
        out.write(line + "\n")
        size += len(line.encode()) + 1
with open(sys.argv[1] + "/long.txt", "w", encoding="utf-8") as out:
    out.write("".join(random.choices(letters, k=1_000_000)) + "\n")
with open(sys.argv[1] + "/short.txt", "w", encoding="utf-8") as out:
    out.write("".join(c + "\n" for c in random.choices(letters, k=1_000_000)))
PYTHON

seconds() {  # the wall time of a command, in seconds
  local TIMEFORMAT=%R
  { time "$@" >/dev/null 2>&1; } 2>&1
}
median() { sort -n | sed -n 3p; }

# Each input with its goal: at most this many times cat's time.
for input_and_goal in short:2.5 long:1.6 lines:1.3; do
  input=${input_and_goal%:*}
  goal=${input_and_goal#*:}
  text=$work/$input.txt
  markup=$work/$input.html
  "$velunari" --print <"$text" >"$markup"
  # Each run of velunari beside a run of cat, so that both meet the same load.
  printed=() copied=()
  for run in 1 2 3 4 5; do
    printed+=("$(seconds sh -c '"$0" --print <"$1" >"$2"' "$velunari" "$text" "$work/out")")
    copied+=("$(seconds sh -c 'cat "$0" >"$1"' "$markup" "$work/out")")
  done
  printed=$(printf '%s\n' "${printed[@]}" | median)
  copied=$(printf '%s\n' "${copied[@]}" | median)
  peak_kib=$(/usr/bin/time -f %M "$velunari" --print <"$text" 2>&1 >/dev/null)
  text_mb=$(stat -c %s "$text" | awk '{ printf "%.1f", $1 / 1e6 }')
  markup_mb=$(stat -c %s "$markup" | awk '{ printf "%.1f", $1 / 1e6 }')
  awk -v name="$input" -v text="$text_mb" -v markup="$markup_mb" -v printed="$printed" \
      -v copied="$copied" -v peak="$peak_kib" -v goal="$goal" 'BEGIN {
    title["short"] = "1,000,000 lines of one character"
    title["long"] = "one line of 1,000,000 characters"
    title["lines"] = "Japanese text in lines"
    printf "%s: %s MB of text, %s MB of markup\n", title[name], text, markup
    printf "  velunari --print  %6.3f s  %7.1f MB/s of markup  peak memory %.1f MiB\n", printed, markup / printed, peak / 1024
    printf "  cat of the markup %6.3f s  %7.1f MB/s\n", copied, markup / copied
    printf "  time against cat: %.2f x (goal: at most %.1f x); speed against cat: %.2f\n", printed / copied, goal, copied / printed
  }'
done

text=$work/lines.txt
piped=$(for run in 1 2 3 4 5; do seconds sh -c 'cat "$1" | "$0" --print >"$2"' "$velunari" "$text" "$work/out"; done | median)
markup_mb=$(stat -c %s "$work/lines.html" | awk '{ printf "%.1f", $1 / 1e6 }')
awk -v printed="$piped" -v markup="$markup_mb" 'BEGIN {
  printf "Japanese text in lines, through a pipe from cat\n"
  printf "  velunari --print  %6.3f s  %7.1f MB/s of markup\n", printed, markup / printed
}'

# A line of 40 characters written, its markup read back, 200 times.
python3 - "$velunari" <<'PYTHON'
import os, select, statistics, subprocess, sys, time
program = subprocess.Popen([sys.argv[1], "--print"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, bufsize=0)
waits = []
for _ in range(200):
    started = time.perf_counter()
    program.stdin.write("日本語のテキスト".encode() * 5 + b"\n")
    answer = b""
    while not answer.endswith(b"\n") and select.select([program.stdout], [], [], 5)[0]:
        answer += os.read(program.stdout.fileno(), 1 << 16)
    if not answer.endswith(b"\n"):
        break
    waits.append(time.perf_counter() - started)
program.kill()
program.wait()
if len(waits) < 200:
    print("one line at a time: no markup within 5 s of writing a line")
else:
    print("one line at a time, from writing it to reading its markup: median %.3f ms, slowest %.3f ms"
          % (statistics.median(waits) * 1e3, max(waits) * 1e3))
PYTHON
