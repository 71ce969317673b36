#!/usr/bin/env bash
# What velunari.exe is built with and Debian has no Windows build of, built
# once with Debian's mingw-w64 from Debian's own source packages: Qt's
# qtbase (Core, Gui, Widgets, Test, the Windows and offscreen platforms) and
# ICU, at the versions the host's Qt tools and ICU have, and GoogleTest from
# the source libgtest-dev installs, for the tests. Qt's Japanese
# translations (the platform-independent .qm files of qt6-translations-l10n)
# go beside Qt's own files.
#
# Kept outside the tree, in a folder named by the sources' versions and a
# hash of them, the compiler's and the configure lines, so that a later
# build, from any clone, finds it ready. Prints that folder, whose
# toolchain.cmake the Windows build takes (scripts/windows/build.sh);
# everything else goes to standard error. The cache is
# ${XDG_CACHE_HOME:-$HOME/.cache}/velunari/windows, or VELUNARI_WINDOWS_CACHE.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD

scripts/install-deps.sh --windows >&2

target=x86_64-w64-mingw32
toolchain=$root/cmake/windows/mingw-w64.cmake
jobs=$(nproc)

version_of() { dpkg-query -W -f='${source:Version}' "$1"; }
qt_version=$(version_of qt6-base-dev)
icu_version=$(version_of libicu-dev)
gtest_version=$(version_of libgtest-dev)
translations_version=$(version_of qt6-translations-l10n)
compiler_version="$(version_of g++-mingw-w64-x86-64-posix) $(version_of mingw-w64-x86-64-dev)"

# As small as a Widgets program and its tests need (Network for a test's
# local server, without TLS). The dfsg source has no wintab (tablet
# events); Qt's own copies of the libraries it would otherwise look for on
# the system, which mingw has none of. (Without Direct2D the Windows
# platform does not link: it takes DirectWrite's font database from Gui.)
qt_configure=(-release -xplatform win32-g++ -qt-host-path /usr -nomake examples -nomake tests
  -no-opengl -no-dbus -no-icu -no-ssl -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz
  -qt-pcre -qt-doubleconversion -no-feature-sql -no-feature-printsupport -no-feature-concurrent
  -no-feature-xml -no-feature-tabletevent)
# ICU's build tools run on the host, from a native build of the same source.
icu_configure=(--host=$target --disable-tests --disable-samples --disable-extras --disable-tools)
icu_parts="native: stubdata common i18n tools; cross: stubdata common data"
gtest_configure=(-DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON -DCMAKE_BUILD_TYPE=Release)

recipe=$(
  cat <<EOF
qt6-base $qt_version: ${qt_configure[*]}
icu $icu_version: ${icu_configure[*]}; $icu_parts
googletest $gtest_version: ${gtest_configure[*]}
qt6-translations-l10n $translations_version
compiler: $compiler_version
toolchain: $(sha256sum <"$toolchain" | cut -c1-64)
EOF
)
hash=$(sha256sum <<<"$recipe" | cut -c1-12)
cache=${VELUNARI_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velunari/windows}
deps=$cache/qt-${qt_version}_icu-${icu_version}_$hash
mkdir -p "$cache"

# One build at a time for a folder; a second caller waits for the first.
exec 9>"$deps.lock"
flock 9
if [ -e "$deps/complete" ]; then
  echo "$deps"
  exit 0
fi
echo "Building Qt ${qt_version%%+*} and ICU ${icu_version%%-*} for Windows into $deps (once)" >&2
rm -rf "$deps" "$deps.work"
work=$deps.work
mkdir -p "$deps" "$work/src"
cp "$toolchain" "$deps/mingw-w64.cmake"
printf '%s\n' "$recipe" >"$deps/recipe.txt"
started=$SECONDS
elapsed() { echo "$1 in $((SECONDS - $2)) s" >&2; }

# The sources from the release's own archive, by name and version, through
# a deb-src list of this script's own (the system's lists may have none).
fetch_sources() {
  local apt=$work/apt codename line uri suite
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/parts"
  : >"$apt/sources.list"
  # Every archive the system installs the release's main packages from:
  # the release, its updates and its security updates.
  while read -r uri suite; do
    line="deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $suite main"
    grep -qxF "$line" "$apt/sources.list" || echo "$line" >>"$apt/sources.list"
  done < <(apt-cache policy | awk -v release="$codename" \
    '$5 == "Packages" && ($3 == release "/main" || index($3, release "-") == 1 && $3 ~ /\/main$/) {
       sub(/\/main$/, "", $3); print $2, $3 }')
  local options=(-q -o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/parts"
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "APT::Sandbox::User=$(id -un)")
  apt-get "${options[@]}" update >&2
  (cd "$work/src" && apt-get "${options[@]}" source "qt6-base=$qt_version" "icu=$icu_version" >&2)
}

# Of ICU, only what the program uses: its common library and its data.
# The data's library is made by tools of a native build of the same source
# (without data of its own); the import library of the data comes with the
# stub that stands for it while the common library is linked.
build_icu() {
  local source native=$work/icu-native cross=$work/icu-cross step=$SECONDS folder
  source=$(echo "$work"/src/icu-*/source)
  mkdir -p "$native/lib" "$native/bin" "$cross/lib" "$cross/bin"
  (
    cd "$native" && "$source/runConfigureICU" Linux --disable-tests --disable-samples \
      --disable-extras || exit 1
    for folder in stubdata common i18n tools; do make -j "$jobs" -C "$folder" || exit 1; done
    make config/icucross.mk config/icucross.inc
  ) >"$work/icu-native.log" 2>&1 || {
    tail -n 40 "$work/icu-native.log" >&2
    return 1
  }
  (
    cd "$cross" && "$source/configure" "${icu_configure[@]}" --prefix="$deps/icu" \
      --with-cross-build="$native" CC=$target-gcc-posix CXX=$target-g++-posix || exit 1
    for folder in stubdata common data; do make -j "$jobs" -C "$folder" || exit 1; done
    for folder in stubdata common data; do make -C "$folder" install || exit 1; done
  ) >"$work/icu-cross.log" 2>&1 || {
    tail -n 40 "$work/icu-cross.log" >&2
    return 1
  }
  elapsed "ICU built" "$step"
}

build_qt() {
  local source build=$work/qt-build step=$SECONDS
  source=$(echo "$work"/src/qt6-base-*)
  mkdir -p "$build"
  (cd "$build" && "$source/configure" -prefix "$deps/qt" "${qt_configure[@]}" -- -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$deps/mingw-w64.cmake" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake &&
    cmake --build . --parallel "$jobs" && cmake --install .) >"$work/qt.log" 2>&1 || {
    tail -n 60 "$work/qt.log" >&2
    return 1
  }
  mkdir -p "$deps/qt/translations"
  cp /usr/share/qt6/translations/qtbase_ja.qm "$deps/qt/translations/"
  elapsed "Qt built" "$step"
}

build_gtest() {
  local step=$SECONDS
  (cmake -S /usr/src/googletest -B "$work/gtest-build" -G Ninja "${gtest_configure[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$deps/mingw-w64.cmake" -DCMAKE_INSTALL_PREFIX="$deps/gtest" &&
    cmake --build "$work/gtest-build" --parallel "$jobs" &&
    cmake --install "$work/gtest-build") >"$work/gtest.log" 2>&1 || {
    tail -n 40 "$work/gtest.log" >&2
    return 1
  }
  elapsed "GoogleTest built" "$step"
}

fetch_sources
build_icu
build_qt
build_gtest

# The project's toolchain: Qt's own, which finds packages outside the
# mingw root (ICU, GoogleTest) through QT_ADDITIONAL_PACKAGES_PREFIX_PATH.
cat >"$deps/toolchain.cmake" <<'EOF'
set(QT_ADDITIONAL_PACKAGES_PREFIX_PATH "${CMAKE_CURRENT_LIST_DIR}/icu;${CMAKE_CURRENT_LIST_DIR}/gtest"
    CACHE STRING "" FORCE)
set(ICU_ROOT "${CMAKE_CURRENT_LIST_DIR}/icu" CACHE PATH "" FORCE)
include("${CMAKE_CURRENT_LIST_DIR}/qt/lib/cmake/Qt6/qt.toolchain.cmake")
EOF
rm -rf "$work"
touch "$deps/complete"
elapsed "Qt, ICU and GoogleTest for Windows built" "$started"
echo "$deps"
