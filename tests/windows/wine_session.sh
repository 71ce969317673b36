# A Windows desktop of a test's own, sourced by the Windows tests: an X
# server (Xvfb) of its own, a Wine prefix of its own made from the build's
# template, a Japanese or English Windows (the locale, from which Wine takes
# the ANSI code page and the user's language), and Wine's server kept alive
# for the whole test (wineserver -p), since the clipboard lives as long as
# it does. Whatever it starts is ended by its PID when the test ends, and
# the server by its prefix (wineserver -k).
#
# The caller's environment names how Windows programs run here:
# VELUNARI_WINE_RUN (scripts/windows/wine-run.sh), VELUNARI_WINE_TEMPLATE
# and VELUNARI_WINE_FOLDERS (the run time's folders, ':' between them).
set -euo pipefail
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
session=$(mktemp -d)
session_pids=()
prefix=
server_pid=
xvfb_pid=

end_session() {
  local pid
  for pid in "${session_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [ -n "$prefix" ]; then
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    [ -n "$server_pid" ] && wait "$server_pid" 2>/dev/null || true
    rm -rf "$prefix"
  fi
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$session"
}
trap end_session EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# start_session LANGUAGE: ja (Japanese Windows: code page 932, locale 0411)
# or en (code page 1252, locale 0409).
start_session() {
  # Xvfb picks a free display itself (-displayfd): tests start side by side.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$session/display" \
    >"$session/xvfb.log" 2>&1 &
  xvfb_pid=$!
  wait_until 10 test -s "$session/display" || fail "Xvfb did not start: $(cat "$session/xvfb.log")"
  export DISPLAY=:$(cat "$session/display")
  if [ "$1" = ja ]; then
    export LOCPATH=$session/locales LANG=ja_JP.UTF-8
    mkdir -p "$LOCPATH"
    localedef -i ja_JP -f UTF-8 "$LOCPATH/ja_JP.UTF-8" ||
      fail "localedef could not build ja_JP.UTF-8 (package locales)"
  else
    export LANG=C.UTF-8
  fi
  unset LC_ALL LANGUAGE
  prefix=$("$source_dir/scripts/windows/wine-prefix.sh" "$VELUNARI_WINE_TEMPLATE")
  WINEPREFIX=$prefix wineserver -f -p &
  server_pid=$!
}

# win [--installed] PROGRAM [ARGUMENT]...: runs a Windows program on this
# desktop; --installed: with nothing on Wine's path, as an installed program
# finds what it loads beside it.
win() {
  local folders=$VELUNARI_WINE_FOLDERS
  if [ "$1" = --installed ]; then
    folders=
    shift
  fi
  VELUNARI_WINE_PREFIX=$prefix "$VELUNARI_WINE_RUN" - "$folders" "$@"
}

# The Windows path of a file of this machine.
windows_path() { echo "Z:${1//\//\\}"; }

# read_clipboard FOLDER: the clipboard as a Windows program reads it
# (windows_probe clipboard), into FOLDER's files unicode, text and locale.
read_clipboard() {
  rm -rf "$1"
  mkdir -p "$1"
  win "$probe" clipboard "$(windows_path "$1")" || fail "the clipboard could not be read"
}

# wait_until SECONDS COMMAND...: until the command succeeds, or fails the
# test after SECONDS.
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# The same bytes, or a failure that shows both.
same_bytes() {
  cmp -s "$1" "$2" && return 0
  echo "expected ($1):" >&2
  od -An -c "$1" | head -n 20 >&2
  echo "actual ($2):" >&2
  od -An -c "$2" | head -n 20 >&2
  return 1
}
