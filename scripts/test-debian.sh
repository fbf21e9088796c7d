#!/usr/bin/env bash
# Runs the whole test (scripts/test.sh) of this checkout's committed HEAD in a clean Debian root,
# as root through chroot, so that what a fresh Debian lacks shows up. Must run as root.
#   scripts/test-debian.sh [bookworm|trixie] [COMMAND...]
#       bookworm (Debian 12) by default; COMMAND, run in the clone instead of scripts/test.sh,
#       is for a part of the test or a look around (scripts/setup.sh, bash)
# The root is made once by mmdebstrap from the mirrors this machine's apt uses and kept, with what
# scripts/setup.sh installs into it; the checkout is cloned anew into /root/kursy for every run.
set -euo pipefail
checkout=$(cd "$(dirname "$0")/.." && pwd)
started=$SECONDS

die() { echo "test-debian.sh: $*" >&2; exit 2; }

release=${1:-bookworm}
case $release in
  bookworm | trixie) ;;
  *) die "usage: scripts/test-debian.sh [bookworm|trixie] [COMMAND...]" ;;
esac
shift $(($# > 0 ? 1 : 0))
[ $# -gt 0 ] || set -- scripts/test.sh
[ "$(id -u)" -eq 0 ] || die "run as root: making the root, mounting into it and chroot need it"

# Outside the checkout: a root is a whole system of root-owned files and device nodes that a
# `git clean` or `rm -rf build` must not take along with minutes of download, and one root serves
# every checkout of the machine.
cache=/var/cache/kursy-test-debian
root=$cache/$release
partial=$root.partial
# The checkout may well belong to the user who called sudo, and git refuses another's repository
# unless told.
trust='safe.directory=*'
head=$(git -c "$trust" -C "$checkout" rev-parse --verify HEAD)

if ! command -v mmdebstrap >/dev/null; then
  apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends mmdebstrap
fi

mkdir -p "$cache"
exec 9>"$cache/$release.lock"
flock -n 9 || die "another run is using $root"

# Mount points at or below $1, deepest last mounted first.
mounts_under() {
  awk -v d="$1" '$5 == d || index($5, d "/") == 1 { print $5 }' /proc/self/mountinfo | tac
}

unmount_under() {
  local m
  while read -r m; do
    umount "$m" 2>/dev/null || umount -l "$m" || echo "test-debian.sh: cannot unmount $m" >&2
  done < <(mounts_under "$1")
}

# Only a tree with nothing mounted in it may go: rm would otherwise walk into /dev or /sys.
remove_tree() {
  unmount_under "$1"
  [ -z "$(mounts_under "$1")" ] || die "still mounted below $1; not removing it"
  rm -rf --one-file-system "$1"
}

# Whatever the run left running in the root (a daemon of the tests, an interrupted build) would
# keep its mounts busy. A process that has ended has no root any more, even while its parent has
# not reaped it yet.
processes_in() {
  find /proc -mindepth 2 -maxdepth 2 -path '/proc/[0-9]*/root' -lname "$1" 2>/dev/null |
    cut -d/ -f3
}

stop_processes_in() {
  local pids
  mapfile -t pids < <(processes_in "$1")
  [ ${#pids[@]} -gt 0 ] || return 0
  kill -TERM "${pids[@]}" 2>/dev/null || true
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    sleep 0.5
    mapfile -t pids < <(processes_in "$1")
    [ ${#pids[@]} -gt 0 ] || return 0
  done
  kill -KILL "${pids[@]}" 2>/dev/null || true
  sleep 0.5
}

child=""
cleanup() {
  local status=$?
  trap - EXIT INT TERM
  if [ -n "$child" ]; then
    kill -TERM "$child" 2>/dev/null || true
    wait "$child" 2>/dev/null || true
  fi
  stop_processes_in "$root"
  stop_processes_in "$partial"
  unmount_under "$root"
  unmount_under "$partial"
  local left
  left=$(mounts_under "$root"; mounts_under "$partial")
  [ -z "$left" ] || echo "test-debian.sh: still mounted: $left" >&2
  local t=$((SECONDS - started))
  echo "test-debian.sh: $release: exit status $status after $((t / 60)) min $((t % 60)) s" >&2
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# In the background and waited for, so that a signal reaches the trap at once instead of after
# the command; standard input stays the script's.
exec 3<&0
run() {
  "$@" <&3 3<&- &
  child=$!
  local status=0
  wait "$child" || status=$?
  child=""
  return "$status"
}

# The first Debian archive and security archive this machine's apt reads, from deb822 .sources
# files and sources.list; lines "main URI" and "security URI".
host_mirrors() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
      { types = uris = suites = ""; enabled = "yes"
        for (i = 1; i <= NF; i++) {
          if ($i ~ /^#/ || index($i, ":") == 0) continue
          k = tolower(substr($i, 1, index($i, ":") - 1)); v = substr($i, index($i, ":") + 1)
          gsub(/^[ \t]+|[ \t]+$/, "", v)
          if (k == "types") types = v; else if (k == "uris") uris = v
          else if (k == "suites") suites = v; else if (k == "enabled") enabled = tolower(v)
        }
        if (enabled == "no" || (" " types " ") !~ / deb /) next
        split(uris, u, " "); print (suites ~ /-security/ ? "security" : "main"), u[1] }' "$f"
  done
  if [ -f /etc/apt/sources.list ]; then
    awk '$1 == "deb" { i = 2; if ($2 ~ /^\[/) { while (i < NF && $i !~ /\]$/) i++; i++ }
      print ($(i + 1) ~ /-security/ ? "security" : "main"), $i }' /etc/apt/sources.list
  fi
}

if [ ! -d "$root" ]; then
  # Made under another name and renamed when complete, so an interrupted creation is never taken
  # for a root.
  stop_processes_in "$partial"
  [ ! -e "$partial" ] || remove_tree "$partial"
  mirrors=$(host_mirrors)
  mirror=$(awk '$1 == "main" { print $2; exit }' <<<"$mirrors")
  security=$(awk '$1 == "security" { print $2; exit }' <<<"$mirrors")
  mirror=${mirror:-http://deb.debian.org/debian}
  security=${security:-http://deb.debian.org/debian-security}
  echo "test-debian.sh: making the $release root in $root from $mirror" >&2
  # git: scripts/package.sh packs the tracked files when it is in a work tree.
  run mmdebstrap --variant=buildd --format=directory --include=git "$release" "$partial" \
    "deb $mirror $release main" \
    "deb $mirror $release-updates main" \
    "deb $security $release-security main"
  # Installing nginx and squid must not start their daemons: they would serve the host's ports.
  printf '#!/bin/sh\nexit 101\n' >"$partial/usr/sbin/policy-rc.d"
  chmod 755 "$partial/usr/sbin/policy-rc.d"
  mv "$partial" "$root"
fi

# Left by a run that was killed outright.
stop_processes_in "$root"
unmount_under "$root"

remove_tree "$root/root/kursy"
git -c "$trust" clone -q --no-hardlinks --no-checkout --upload-pack="git -c '$trust' upload-pack" \
  "$checkout" "$root/root/kursy"
git -C "$root/root/kursy" checkout -q --detach "$head"
echo "test-debian.sh: testing $head in $release" >&2

cp -L /etc/resolv.conf "$root/etc/resolv.conf"

mount -t proc proc "$root/proc"
mount --bind /sys "$root/sys"
mount --bind /dev "$root/dev"
# Private, so that the mounts below stay in the root and do not show up in the host's /dev.
mount --make-private "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"

run chroot "$root" /usr/bin/env -i \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" \
  /bin/sh -c 'cd /root/kursy && exec "$@"' sh "$@"
