#!/usr/bin/env bash
# Checks the Debian package as users get it (packaging/build-deb.sh): its
# contents, run-time dependencies, the stripped and hardened program without
# a library search path, the changelog's version, and Debian's own judges,
# hardening-check and lintian, which must report no error, warning or info
# tag (pedantic ones are shown).
# Usage: packaging/check-deb.sh OUT-DIR (where build-deb.sh put it)
set -euo pipefail
deb=$(ls "$1"/velunari_*.deb)
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"

contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/velunari ./usr/libexec/velunari/velunari \
            ./usr/share/applications/org.velunari.Velunari.desktop \
            ./usr/share/metainfo/org.velunari.Velunari.metainfo.xml \
            ./usr/share/icons/hicolor/32x32/apps/velunari.png \
            ./usr/share/icons/hicolor/256x256/apps/velunari.png \
            ./usr/share/icons/hicolor/scalable/apps/velunari.svg \
            ./usr/share/man/man1/velunari.1.gz \
            ./usr/share/man/ja/man1/velunari.1.gz \
            ./usr/share/bash-completion/completions/velunari \
            ./usr/share/doc/velunari/copyright \
            ./usr/share/doc/velunari/changelog.gz; do
  grep -q " $path\$" <<<"$contents" || { echo "missing from the package: $path"; exit 1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
# ICU's library package is named after its version: the one this release's
# libicu-dev builds with (libicu72 on Debian 12, libicu76 on Debian 13).
icu=$(dpkg-query -W -f='${Depends}' libicu-dev | grep -oE '\blibicu[0-9]+\b' | head -n 1)
[ -n "$icu" ] || { echo "libicu-dev names no ICU library package"; exit 1; }
for package in libqt6widgets6 "$icu" libwayland-client0 qt6-wayland qt6-translations-l10n \
               fonts-ipafont-gothic fonts-urw-base35; do
  grep -q "\b$package\b" <<<"$depends" || { echo "missing dependency: $package in: $depends"; exit 1; }
done
recommends=$(dpkg-deb -f "$deb" Recommends)
grep -q "\bfcitx5-frontend-qt6\b" <<<"$recommends" ||
  { echo "fcitx5-frontend-qt6 not recommended: $recommends"; exit 1; }
# No web address unless a build option gives a real one.
homepage=$(dpkg-deb -f "$deb" Homepage)
[ -z "$homepage" ] || { echo "a homepage nobody gave: $homepage"; exit 1; }

version=$(dpkg-deb -f "$deb" Version)
logged=$(zcat "$unpacked/usr/share/doc/velunari/changelog.gz" | dpkg-parsechangelog -l - -S Version)
[ "$logged" = "$version" ] || { echo "the changelog's version is $logged, the package's $version"; exit 1; }

# Both programs: the one the shell starts and the desktop program it runs.
for program in "$unpacked/usr/bin/velunari" "$unpacked/usr/libexec/velunari/velunari"; do
  sections=$(readelf -SW "$program")
  grep -qE ' \.(symtab|debug_info|comment) ' <<<"$sections" && { echo "the program is not stripped"; exit 1; }
  # Libraries are looked for where the system keeps them, nowhere first.
  dynamic=$(readelf -dW "$program")
  if grep -E 'RPATH|RUNPATH' <<<"$dynamic"; then
    echo "the program carries a library search path"
    exit 1
  fi
  # PIE, stack protector, fortified functions, RELRO, -z now and stack clash
  # protection, as Debian's hardening-check sees them. Its control-flow check
  # reads the IBT and SHSTK note of the linked program, which the linker
  # writes only when every object has it, and the C start files of Debian 12
  # and 13 (crt1.o, crti.o) have none: no program of theirs carries it. The
  # program's own code has the landing pads -fcf-protection puts in, checked
  # below. The branch protection check of Debian 13's hardening-check looks
  # for arm64's (BTI and PAC), which no other architecture has.
  skip=(--nocfprotection)
  if [ "$(dpkg --print-architecture)" != arm64 ] &&
    grep -q -- --nobranchprotection <<<"$(hardening-check --help 2>&1 || true)"; then
    skip+=(--nobranchprotection)
  fi
  hardening-check "${skip[@]}" "$program"
  landing_pads=$(objdump -d --no-show-raw-insn "$program" | grep -c endbr64 || true)
  [ "$landing_pads" -gt 0 ] || { echo "the program was not built with -fcf-protection (no endbr64)"; exit 1; }
  echo "$(basename "$program"): $(stat -c %s "$program") bytes ($landing_pads endbr64)"
done

# lintian's own status fails on errors only; its tags are judged below, and
# shown whatever they are.
report=$(lintian --info --display-info --pedantic "$deb" 2>&1 || true)
echo "$report"
if grep -E '^[EWI]: ' <<<"$report"; then
  echo "lintian: errors, warnings or info tags above"
  exit 1
fi
echo "$(basename "$deb"):" \
  "Depends: $depends; Recommends: $recommends"
