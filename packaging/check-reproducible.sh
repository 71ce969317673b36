#!/usr/bin/env bash
# Builds the Debian package a second time, in another folder, and compares
# it with the first, byte for byte: two builds of one commit are the same.
# Usage: packaging/check-reproducible.sh FIRST-OUT-DIR BUILD-DIR OUT-DIR [CMAKE-OPTION]...
set -euo pipefail
first=$(ls "$1"/velunari_*.deb)
shift
second=$("$(dirname "$0")/build-deb.sh" "$@" | tail -n 1)
if ! cmp "$first" "$second"; then
  echo "two builds differ:"
  sha256sum "$first" "$second"
  exit 1
fi
sha256sum "$first" "$second"
