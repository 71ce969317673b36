#!/usr/bin/env bash
# Builds the Debian package a second time, from a copy of the source in
# another folder and under another umask (0002, where the first build ran
# under 0022), compares it with the first byte for byte, and judges it as
# the first (check-deb.sh, lintian's included): whoever builds one commit,
# wherever, gets the same package.
# Usage: packaging/check-reproducible.sh FIRST-BUILD-DIR FIRST-OUT-DIR SCRATCH-DIR [CMAKE-OPTION]...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
first_build=$1
first=$(ls "$2"/velunari_*.deb)
scratch=$3
shift 3

# The first build's time stamp: a copy has no git history to take it from.
SOURCE_DATE_EPOCH=$(cat "$first_build/source-date-epoch")
export SOURCE_DATE_EPOCH
rm -rf "$scratch"
mkdir -p "$scratch/source"
tar -C "$here/.." --exclude=./build --exclude=./.git -cf - . | tar -C "$scratch/source" -xf -
second=$(umask 0002 && "$scratch/source/packaging/build-deb.sh" "$scratch/source/build/package" \
  "$scratch/out" "$@" | tail -n 1)
if ! cmp "$first" "$second"; then
  echo "two builds differ:"
  sha256sum "$first" "$second"
  exit 1
fi
sha256sum "$first" "$second"
"$here/check-deb.sh" "$scratch/out"
rm -rf "$scratch"
