#!/usr/bin/env bash
# Starts the e2e peers (see peers.sh) for use by hand or by another script, and prints
#   PEERS_DIR=... NGINX_PORT=... SQUID_PORT=...
# as shell assignments: eval "$(scripts/e2e/start_peers.sh)". scripts/e2e/stop_peers.sh "$PEERS_DIR"
# stops them. Options: --no-squid, --fixtures DIR, and --watch PID: stop the peers by themselves
# once that process has ended (pass your shell's $$ so that nothing outlives you).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR
source "$here/peers.sh"

watch=''
args=()
while [ $# -gt 0 ]; do
    case $1 in
        --watch)
            watch=$2
            shift
            ;;
        --fixtures)
            args+=("$1" "$2")
            shift
            ;;
        *) args+=("$1") ;;
    esac
    shift
done

peers_start "${args[@]}"
printf '%s\n' "$PEERS_NGINX_PID" >"$PEERS_DIR/nginx.id"
[ -z "$PEERS_SQUID_PID" ] || printf '%s\n' "$PEERS_SQUID_PID" >"$PEERS_DIR/squid.id"

if [ -n "$watch" ]; then
    (
        trap 'kill "$tail_pid" 2>/dev/null; exit 0' TERM
        tail --pid="$watch" -f /dev/null &
        tail_pid=$!
        wait "$tail_pid"
        "$here/stop_peers.sh" "$PEERS_DIR"
    ) </dev/null >/dev/null 2>&1 &
    printf '%s\n' "$!" >"$PEERS_DIR/watch.id"
fi

printf 'PEERS_DIR=%q\nNGINX_PORT=%s\nSQUID_PORT=%s\n' "$PEERS_DIR" "$NGINX_PORT" "$SQUID_PORT"
