#!/usr/bin/env bash
# Builds the program alone as a packager meets it: in a minimal root of this
# machine's Debian release (debootstrap --variant=minbase) from the archive
# its apt uses, by the README's own commands for it, as written (their apt-get
# installs all there is besides the base system); then runs the installed
# program's --version there. Needs root (debootstrap, chroot) or sudo
# without a password. Nothing is kept between runs.
# Usage: packaging/check-minimal-root.sh SOURCE-DIR WORK-DIR
set -euo pipefail
source=$(cd "$1" && pwd)
work=$2
root=$work/root

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  sudo -n true 2>/dev/null ||
    { echo "debootstrap and chroot need root: run as root, or where sudo asks no password"; exit 1; }
  as_root=(sudo -n)
fi
PATH=$PATH:/usr/sbin:/sbin
release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$release" ] || { echo "/etc/os-release names no Debian release"; exit 1; }
for tool in debootstrap unshare chroot; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 1; }
done

# The archive as apt has it: the deb822 sources first, then the one-line form.
mirror=$(awk '$1 == "URIs:" { print $2; exit }' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
[ -n "$mirror" ] ||
  mirror=$(awk -v release="$release" '$1 == "deb" && $3 == release { print $2; exit }' \
    /etc/apt/sources.list 2>/dev/null || true)
[ -n "$mirror" ] || { echo "no Debian archive named in /etc/apt"; exit 1; }

# The README's block of commands that builds and installs the program alone.
commands=$(awk '
  /^```sh$/ { inside = 1; block = ""; next }
  /^```$/ { if (inside && block ~ /cmake -S \. -B build\/program/) { printf "%s", block; exit } inside = 0; next }
  inside { block = block $0 "\n" }' "$source/README.md")
grep -q '^apt-get install ' <<<"$commands" ||
  { echo "the README has no block that installs the packages and builds the program alone"; exit 1; }

in_root() {
  "${as_root[@]}" chroot "$root" /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin \
    HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}
cleanup() { "${as_root[@]}" rm -rf "$work"; }
trap cleanup EXIT
cleanup
mkdir -p "$work"

started=$(date +%s)
# In a mount namespace of its own: the /proc and /sys debootstrap mounts in
# the root go with it, even if it is interrupted.
if ! "${as_root[@]}" unshare --mount --propagation private \
  debootstrap --variant=minbase "$release" "$root" "$mirror" >"$work/debootstrap.log" 2>&1; then
  tail -n 20 "$work/debootstrap.log"
  echo "debootstrap from $mirror failed"
  exit 1
fi
bootstrapped=$(date +%s)

# apt as on this machine: its Debian sources (with the updates and security
# archives), and a yes to the README's apt-get, which asks.
if [ -e /etc/apt/sources.list.d/debian.sources ]; then
  "${as_root[@]}" cp /etc/apt/sources.list.d/debian.sources "$root/etc/apt/sources.list.d/"
  "${as_root[@]}" rm -f "$root/etc/apt/sources.list"
else
  "${as_root[@]}" cp /etc/apt/sources.list "$root/etc/apt/sources.list"
fi
echo 'APT::Get::Assume-Yes "true";' | "${as_root[@]}" tee "$root/etc/apt/apt.conf.d/90yes" >/dev/null
in_root apt-get update -q >"$work/apt-update.log" 2>&1 || { cat "$work/apt-update.log"; exit 1; }

# The source as a packager unpacks it, without build folders or git.
"${as_root[@]}" mkdir "$root/src"
tar -C "$source" --exclude=./build --exclude=./.git -cf - . | "${as_root[@]}" tar -C "$root/src" -xf -
echo "in a minimal $release root from $mirror, in /src:"
echo "$commands"
if ! in_root sh -exc "cd /src && $commands" >"$work/build.log" 2>&1; then
  tail -n 40 "$work/build.log"
  echo "the README's commands failed in a minimal $release root"
  exit 1
fi
version=$(in_root velunari --version)
[[ "$version" == "velunari "* ]] || { echo "the installed program says: $version"; exit 1; }
finished=$(date +%s)
echo "$version built and installed; debootstrap $((bootstrapped - started)) s," \
  "packages, build and install $((finished - bootstrapped)) s"
