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

# Whatever mounts into a root (mmdebstrap, the chroot's /proc, /dev, ...) does so in a mount and
# PID namespace of its own: when its first process ends, the kernel ends every process left in it
# and, with the last of them, drops its mounts, which never reach this machine's mount table. A
# --kill-child namespace ends when its unshare does, which ignores SIGINT and SIGTERM, so the
# command is stopped with SIGKILL. A command of its own, not a function, so that run's child is
# the unshare.
isolated=(unshare --mount --pid --fork --kill-child --mount-proc)

mounted_here() { awk -v d="$cache" 'index($5, d "/") == 1 { print $5 }' /proc/self/mountinfo; }

child=""
cleanup() {
  local status=$?
  trap - EXIT INT TERM
  if [ -n "$child" ]; then
    kill -KILL "$child" 2>/dev/null || true
    wait "$child" 2>/dev/null || true
  fi
  local left
  left=$(mounted_here)
  [ -z "$left" ] || echo "test-debian.sh: mounted below $cache: $left" >&2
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

# The archive (SUITE main) or the security archive (SUITE security) that this machine's apt reads
# Debian's packages from, as apt itself lists its sources; empty before its first update.
# shellcheck disable=SC2016 # apt expands $(FIELD)
host_mirror() {
  apt-get indextargets --format '$(RELEASE) $(REPO_URI)' 'Created-By: Packages' 'Origin: Debian' |
    awk -v want="$1" '($1 ~ /-security$/ ? "security" : "main") == want { print $2; exit }'
}

if [ ! -d "$root" ]; then
  # Made under another name and renamed when complete, so an interrupted creation is never taken
  # for a root.
  [ -z "$(mounted_here)" ] || die "mounted below $cache: $(mounted_here)"
  rm -rf --one-file-system "$partial"
  mirror=$(host_mirror main)
  security=$(host_mirror security)
  mirror=${mirror:-http://deb.debian.org/debian}
  security=${security:-http://deb.debian.org/debian-security}
  echo "test-debian.sh: making the $release root in $root from $mirror" >&2
  # git: scripts/package.sh packs the tracked files when it is in a work tree.
  run "${isolated[@]}" mmdebstrap --variant=buildd --format=directory --include=git "$release" "$partial" \
    "deb $mirror $release main" \
    "deb $mirror $release-updates main" \
    "deb $security $release-security main"
  # Installing nginx and squid must not start their daemons: they would serve the host's ports.
  printf '#!/bin/sh\nexit 101\n' >"$partial/usr/sbin/policy-rc.d"
  chmod 755 "$partial/usr/sbin/policy-rc.d"
  mv "$partial" "$root"
fi

rm -rf --one-file-system "$root/root/kursy"
git -c "$trust" clone -q --no-hardlinks --no-checkout --upload-pack="git -c '$trust' upload-pack" \
  "$checkout" "$root/root/kursy"
git -C "$root/root/kursy" checkout -q --detach "$head"
echo "test-debian.sh: testing $head in $release" >&2

cp -L /etc/resolv.conf "$root/etc/resolv.conf"

# shellcheck disable=SC2016 # expanded by the inner shell
run "${isolated[@]}" /bin/sh -c '
  root=$1
  shift
  set -e
  mount -t proc proc "$root/proc"
  mount --rbind /sys "$root/sys"
  mount --rbind /dev "$root/dev"
  mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
  exec chroot "$root" /usr/bin/env -i \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" \
    /bin/sh -c "cd /root/kursy && exec \"\$@\"" sh "$@"' sh "$root" "$@"
