#!/usr/bin/env bash
# Installs, through apt-get, whichever of the Debian packages that building and
# testing need are missing. With --program first, only those that building
# and running the program need; with --windows, those that building it for
# Windows needs. Extra package names may be given as arguments.
set -euo pipefail

program=(
  build-essential cmake pkg-config
  libicu-dev qt6-base-dev libxcb1-dev libxcb-xfixes0-dev
  # fontconfig's header: the window's program loads the fonts while Qt starts.
  libfontconfig-dev
  # Qt's Japanese texts for its dialogs; the faces the window's fonts stand
  # for (IPA Gothic) and the Symbol face that draws the heart.
  qt6-translations-l10n fonts-ipafont-gothic fonts-urw-base35
  # Native Wayland next to X11; the copy from the shell through the
  # compositor's data control (Wayland's client library and its scanner).
  qt6-wayland libwayland-dev libwayland-bin
)
# Windows: Debian's mingw-w64 with posix threads (Qt needs them), Ninja for
# Qt's build, dpkg-source to unpack Debian's source packages of Qt and ICU,
# GoogleTest's source (libgtest-dev), wixl for the installer (msitools to
# read it) and ImageMagick for its icon. The host's Qt tools and
# translations come with the program's packages.
windows=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix ninja-build dpkg-dev libgtest-dev
  wixl msitools imagemagick
)
tests=(
  "${windows[@]}"
  # The Windows build's tests run under Wine (Debian's is 64-bit only, which
  # is all the program needs), with Wine's own fonts (Tahoma).
  wine wine64 fonts-wine
  libgtest-dev
  # Benchmarks (built with the tests, run on their own); the window's
  # benchmark clicks through XTest.
  libbenchmark-dev libxcb-xtest0-dev
  # An X server of its own where there is no display; the end-to-end tests
  # drive the window with xdotool, read the clipboard with xclip and the
  # window's properties with xprop, and take screenshots with ImageMagick.
  xvfb xauth xdotool xclip x11-utils imagemagick
  # Japanese typed through fcitx5 and through IBus, each with Mozc, in a
  # D-Bus session of the tests' own.
  dbus-daemon fcitx5 fcitx5-frontend-qt6 fcitx5-mozc ibus ibus-mozc mozc-server
  # Wayland: a headless sway, text typed with wtype, the clipboard read with
  # wl-paste, screenshots with grim. Assistive technology: the AT-SPI bus and
  # its Python client.
  sway wtype wl-clipboard grim at-spi2-core python3-pyatspi
  # The same in a headless GNOME (mutter, and gnome-shell with XWayland and
  # GNOME's X settings daemon) and KDE (kwin_wayland with its Breeze frame),
  # keys and the pointer sent by the tests' own client of each one's input
  # interface (KDE's protocol files; xkbcommon turns key names into keys).
  mutter gnome-shell xwayland kwin-wayland kwin-style-breeze
  plasma-wayland-protocols libxkbcommon-dev
  # Checks of the installed desktop entry, AppStream data, icons (looked up
  # and drawn by GTK's icon theme, the SVG through librsvg) and manual pages
  # (the Japanese one shown under a Japanese locale, built from locales);
  # the .deb (CPack finds its library dependencies with file and
  # dpkg-shlibdeps) and Debian's judges of it, lintian and hardening-check
  # (devscripts).
  desktop-file-utils appstream libxml2-utils python3-gi gir1.2-gtk-3.0 librsvg2-common
  man-db locales file dpkg-dev lintian devscripts
  # The program alone built in a minimal root of the machine's release.
  debootstrap
)

if [ "${1:-}" = --program ]; then
  shift
  packages=("${program[@]}" "$@")
elif [ "${1:-}" = --windows ]; then
  shift
  packages=("${program[@]}" "${windows[@]}" "$@")
else
  packages=("${program[@]}" "${tests[@]}" "$@")
fi

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
