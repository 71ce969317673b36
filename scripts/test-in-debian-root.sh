#!/usr/bin/env bash
# Runs the test command's Linux part (scripts/test.sh --linux) in a minimal
# root of another Debian release (debootstrap --variant=minbase), from the
# archive this machine's apt uses: the release's own compilers, Qt and desktops build and test this
# source as they would on a machine that runs it. The root is kept between
# runs in CACHE-DIR/RELEASE (and brought up to date with the release's
# updates); the source is copied in afresh each time, without build folders
# or git. The screenshots the tests take come back to
# build/RELEASE/test-artifacts. Needs root (debootstrap, chroot, mounts).
# Usage: scripts/test-in-debian-root.sh RELEASE [CACHE-DIR]
#   (CACHE-DIR: VELUNARI_ROOT_CACHE, otherwise /var/cache/velunari/roots)
set -euo pipefail
release=$1
cache=${2:-${VELUNARI_ROOT_CACHE:-/var/cache/velunari/roots}}
cd "$(dirname "$0")/.."
source=$PWD
root=$cache/$release

[ "$(id -u)" -eq 0 ] || { echo "debootstrap, chroot and mounts need root"; exit 1; }
PATH=$PATH:/usr/sbin:/sbin
scripts/install-deps.sh --program debootstrap
for tool in debootstrap unshare chroot; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 1; }
done

# The archive as apt has it, the deb822 sources or the one-line form; the
# root gets the same archives for its own release (its updates and security
# archives too).
if [ -e /etc/apt/sources.list.d/debian.sources ]; then
  sources=$(</etc/apt/sources.list.d/debian.sources)
  mirror=$(awk '$1 == "URIs:" { print $2; exit }' <<<"$sources")
else
  sources=$(grep -E '^deb ' /etc/apt/sources.list)
  mirror=$(awk '$1 == "deb" { print $2; exit }' <<<"$sources")
fi
[ -n "$mirror" ] || { echo "no Debian archive named in /etc/apt"; exit 1; }
here=$(. /etc/os-release && echo "$VERSION_CODENAME")
sources=$(sed -E "s/\\b$here(-updates|-security)?\\b/$release\\1/g" <<<"$sources")

started=$(date +%s)
# A root whose making was cut short has no mark and is made again.
if [ ! -e "$root/.velunari-root" ]; then
  rm -rf "$root"
  mkdir -p "$cache"
  # In a mount namespace of its own: the /proc and /sys debootstrap mounts
  # in the root go with it, even if it is interrupted.
  if ! unshare --mount --propagation private \
    debootstrap --variant=minbase "$release" "$root" "$mirror" >"$cache/$release.log" 2>&1; then
    tail -n 20 "$cache/$release.log"
    echo "debootstrap $release from $mirror failed"
    exit 1
  fi
  rm -f "$root/etc/apt/sources.list"
  printf '%s\n' "$sources" >"$root/etc/apt/sources.list.d/debian.sources"
  touch "$root/.velunari-root"
  echo "made a minimal $release root in $root in $(($(date +%s) - started)) s"
else
  printf '%s\n' "$sources" >"$root/etc/apt/sources.list.d/debian.sources"
  echo "a minimal $release root kept in $root, made $(date -r "$root/.velunari-root" +%F)"
fi

rm -rf "$root/src"
mkdir "$root/src"
tar -C "$source" --exclude=./build --exclude=./.git -cf - . | tar -C "$root/src" -xf -
# The package's time stamps, which the build takes from git, from the
# commit here.
epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || true)}

# In namespaces of their own: the mounts go when the run ends, and every
# process the tests leave behind with them (the namespace's first process
# ends them all as it ends). The root's own /proc shows the root's
# processes alone.
status=0
unshare --mount --pid --fork --propagation private /bin/sh -euc '
  root=$1
  shift
  # The root a mount of its own, as / is on a machine: unshare in the root
  # (the minimal-root check) changes its propagation.
  mount --bind "$root" "$root"
  mount -t proc proc "$root/proc"
  mount --rbind /sys "$root/sys"
  mount --rbind /dev "$root/dev"
  mount -t tmpfs tmpfs "$root/tmp"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  exec chroot "$root" "$@"
' sh "$root" /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin HOME=/root \
  LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive CI="${CI:-}" SOURCE_DATE_EPOCH="$epoch" \
  /bin/sh -ec 'apt-get update -q >/dev/null && apt-get upgrade -y -q >/dev/null &&
               cd /src && ./scripts/test.sh --linux' || status=$?

rm -rf "build/$release/test-artifacts"
if [ -d "$root/src/build/default/test-artifacts" ]; then
  mkdir -p "build/$release"
  cp -r "$root/src/build/default/test-artifacts" "build/$release/"
fi
echo "the test command in the $release root: status $status, $(($(date +%s) - started)) s in all"
exit "$status"
