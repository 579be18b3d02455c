#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's commands on the Debian releases players run today, each in a
# minimal root of its own (debootstrap --variant=minbase): the test command in
# Debian 13 (trixie), and in Debian unstable (sid) the release build with its
# tests and the package's checks; then on each the package built there is
# installed with apt. The roots are made once and kept, untouched, in
# build/debian-roots; each run works in a fresh copy, so it starts as a new
# machine does. The commit checked out is what is tested (a clone of it:
# uncommitted changes are not). Prints a line per release; the whole output
# of each is in build/debian-roots/<release>.log.
#   debian-releases.sh [trixie] [sid]
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ]; then
  # debootstrap, chroot and mounts are root's.
  command -v sudo >/dev/null || { echo "$0 makes and enters root file systems: run it as root" >&2; exit 1; }
  exec sudo "$0" "$@"
fi
scripts/install-deps.sh releases
repository=$PWD
roots=$PWD/build/debian-roots
mirror=http://deb.debian.org/debian
mkdir -p "$roots"
releases=("$@")
((${#releases[@]})) || releases=(trixie sid)

# What runs inside a release's root, as root in a clone of the commit.
test_command='scripts/test.sh'
build_with_tests='scripts/install-deps.sh test && cmake --preset release && cmake --build --preset release &&
  ctest --preset release && tests/package/package_test.sh'
install_package='apt-get install -y ./build/release/quaderfeld_*.deb &&
  dpkg-deb -f build/release/quaderfeld_*.deb Depends'

fresh_root() {  # fresh_root <release>: the untouched root, made the first time
  local fresh=$roots/$1.fresh
  if [ ! -d "$fresh" ]; then
    rm -rf "$fresh.part"
    debootstrap --variant=minbase "$1" "$fresh.part" "$mirror" >"$roots/$1.debootstrap.log" 2>&1 ||
      { echo "debootstrap $1 failed: $roots/$1.debootstrap.log" >&2; return 1; }
    # Unstable's release file may be older than apt would accept from a mirror's copy.
    [ "$1" = sid ] && echo 'Acquire::Check-Valid-Until "false";' >"$fresh.part/etc/apt/apt.conf.d/99valid-until"
    mv "$fresh.part" "$fresh"
  fi
  echo "$fresh"
}

unmount_all() {  # unmount_all <root>: whatever is mounted below it
  local mounted
  mounted=$(findmnt -rn -o TARGET | grep -F "$1/" | sort -r || true)
  [ -z "$mounted" ] || umount -l $mounted
}

make_devices() {  # make_devices <dev>: a /dev of the root's own
  # Not the machine's /dev bound in: removing a root left mounted would
  # then remove the machine's devices.
  mount -t tmpfs -o mode=755,nosuid dev "$1"
  local device name major minor
  for device in null:1:3 zero:1:5 full:1:7 random:1:8 urandom:1:9 tty:5:0; do
    IFS=: read -r name major minor <<<"$device"
    mknod -m 666 "$1/$name" c "$major" "$minor"
  done
  mkdir "$1/pts" "$1/shm"
  mount -t devpts -o newinstance,ptmxmode=0666,mode=620 devpts "$1/pts"
  ln -s pts/ptmx "$1/ptmx"
  mount -t tmpfs -o mode=1777,nosuid,nodev shm "$1/shm"
  ln -s /proc/self/fd "$1/fd"
  ln -s /proc/self/fd/0 "$1/stdin"; ln -s /proc/self/fd/1 "$1/stdout"; ln -s /proc/self/fd/2 "$1/stderr"
}

in_root() {  # in_root <root> <command>: as root in the clone, with a plain environment
  chroot "$1" env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    bash -c "cd /root/quaderfeld && $2"
}

check_release() {  # check_release <release> <command>: prints its one line
  local release=$1 command=$2 fresh work log started
  work=$roots/$release log=$roots/$release.log
  fresh=$(fresh_root "$release") || { echo "$release: no root could be made"; return 1; }
  unmount_all "$work"
  rm -rf --one-file-system "$work"
  cp -a "$fresh" "$work"
  cp /etc/resolv.conf "$work/etc/resolv.conf"
  # The packages downloaded are kept between runs, beside the roots.
  mkdir -p "$roots/$release.archives"
  mount --bind "$roots/$release.archives" "$work/var/cache/apt/archives"
  mount -t proc proc "$work/proc"
  mount -t sysfs sysfs "$work/sys"
  make_devices "$work/dev"
  entered=$work
  git clone --quiet "$repository" "$work/root/quaderfeld"
  started=$SECONDS
  if ! in_root "$work" "$command" >"$log" 2>&1; then
    echo "$release: FAILED after $((SECONDS - started)) s: $(tail -n 1 "$log") (whole log: $log)"
    return 1
  fi
  local tested=$((SECONDS - started))
  if ! in_root "$work" "$install_package" >>"$log" 2>&1; then
    echo "$release: passed in $tested s, but its package did not install (whole log: $log)"
    return 1
  fi
  echo "$release ($(in_root "$work" '. /etc/os-release; echo "$PRETTY_NAME"'), Qt $(in_root "$work" \
    "dpkg-query -W -f '\${Version}' qt6-base-dev")): passed in $tested s; the package installed, depending on" \
    "$(tail -n 1 "$log")"
  unmount_all "$work"
  entered=
}

entered=
trap '[ -z "$entered" ] || unmount_all "$entered"' EXIT
failed=0
for release in "${releases[@]}"; do
  case $release in
    trixie) check_release trixie "$test_command" || failed=1 ;;
    sid) check_release sid "$build_with_tests" || failed=1 ;;
    *) echo "usage: $0 [trixie] [sid]" >&2; exit 2 ;;
  esac
done
exit "$failed"
