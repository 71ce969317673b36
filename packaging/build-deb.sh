#!/usr/bin/env bash
# Builds the Debian package as users get it: the program alone (no tests,
# no benchmarks), a Release build with Debian's compiler and linker flags
# (dpkg-buildflags: fortify, stack protector, relro, bindnow), stripped and
# packed by CPack. Timestamps follow the last commit (SOURCE_DATE_EPOCH), so
# two builds of one commit give the same bytes.
# Usage: packaging/build-deb.sh BUILD-DIR OUT-DIR [CMAKE-OPTION]...
set -euo pipefail
# CPack packs the modes it finds: the folders it makes and the members of the
# archive itself follow the umask. Debian's are 0755 and 0644, whoever builds.
umask 0022
build=$1
out=$2
shift 2
cd "$(dirname "$0")/.."

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  # Outside a git checkout, the changelog's date, as Debian's tools take it.
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null ||
    dpkg-parsechangelog -l packaging/changelog -S Timestamp)
fi
export SOURCE_DATE_EPOCH
# Qt's resource compiler writes that time into the program, and a build
# folder keeps what it wrote: a new time, a new build.
stamp=$build/source-date-epoch
[ "$(cat "$stamp" 2>/dev/null)" = "$SOURCE_DATE_EPOCH" ] || rm -rf "$build"
# Every hardening feature; no debugging information, as the program is
# stripped anyway. The flags map this folder to "." (-ffile-prefix-map).
# bookworm's dpkg-buildflags leaves out two that GCC 12 has: stack clash
# protection and control-flow protection (Intel CET); trixie's gives both, and
# twice they are the same.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CFLAGS_MAINT_STRIP=-g DEB_CXXFLAGS_MAINT_STRIP=-g
export DEB_CXXFLAGS_MAINT_APPEND="-fstack-clash-protection -fcf-protection"
export DEB_CFLAGS_MAINT_APPEND=$DEB_CXXFLAGS_MAINT_APPEND
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
# The C of the Wayland protocol's client code (made by wayland-scanner).
cflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

# Debian 13's lintian (and that of later releases, testing and unstable,
# which name no version) runs AppStream 1.0's validator, which fails
# AppStream data without a homepage: the package says why it has none.
release=$(. /etc/os-release && echo "${VERSION_ID:-99}")
lintian_no_homepage=OFF
[ "${release%%.*}" -ge 13 ] && lintian_no_homepage=ON

# Configured afresh: a build folder keeps every -D it was once given, and the
# package would go on naming a web address a later build did not give.
cmake --fresh -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVELUNARI_BENCHMARKS=OFF \
  -DVELUNARI_LINTIAN_NO_HOMEPAGE="$lintian_no_homepage" \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_C_FLAGS="$cflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" "$@" >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
echo "$SOURCE_DATE_EPOCH" >"$stamp"
rm -f "$out"/velunari_*.deb
cpack --config "$build/CPackConfig.cmake" -B "$out" >/dev/null
ls "$out"/velunari_*.deb
