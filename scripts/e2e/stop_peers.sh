#!/usr/bin/env bash
# Stops the peers that scripts/e2e/start_peers.sh started in PEERS_DIR, waits until they are gone,
# and removes the folder (kept when PEERS_KEEP=1).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR
source "$here/peers.sh"

PEERS_DIR=${1:?usage: stop_peers.sh PEERS_DIR}
[ -d "$PEERS_DIR" ] || exit 0

read_id() { [ -f "$PEERS_DIR/$1" ] && cat "$PEERS_DIR/$1"; }

watch_pid=$(read_id watch.id)
# Called by the watcher itself, its parent is the watcher: leave it to end on its own.
if [ -n "$watch_pid" ] && [ "$watch_pid" != "$PPID" ]; then
    peers_end "$watch_pid"
fi
PEERS_SQUID_PID=$(read_id squid.id)
PEERS_NGINX_PID=$(read_id nginx.id)
peers_stop
