# shellcheck shell=bash
# The e2e peers: an nginx that answers as the bank's daily-rates service from fixture files, and a
# squid that forwards everything to it as its parent. Both listen on 127.0.0.1 only, on ports
# found free at start, and write only into their own temporary folder.
#
# Source this file, then:
#   peers_start [--no-squid] [--fixtures DIR]   sets PEERS_DIR, NGINX_PORT, SQUID_PORT (empty
#                                               with --no-squid), PEERS_NGINX_PID, PEERS_SQUID_PID
#   peers_stop                                  stops both, waits until they are gone, removes
#                                               PEERS_DIR (kept when PEERS_KEEP=1)
#   peers_exchange PORT REQUEST [SECONDS]       one exchange with 127.0.0.1:PORT (see below)
#   peers_loopback_only SCRIPT ARG...           first thing in a test script (see below)
# The servers are children of the sourcing shell, so that its `wait` reaps them.
# NGINX and SQUID in the environment name the programs when they are not on PATH or in /usr/sbin.

peers_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

peers_program() {
    local name=$1 given=$2
    if [ -n "$given" ]; then
        echo "$given"
    elif command -v "$name" 2>/dev/null; then
        :
    elif [ -x "/usr/sbin/$name" ]; then
        echo "/usr/sbin/$name"
    else
        echo "peers: $name not found (scripts/setup.sh installs it)" >&2
        return 1
    fi
}

# A zombie counts as gone: the process has ended, only its parent has not collected it yet.
peers_alive() {
    local state
    state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1) || return 1
    [ -n "$state" ] && [ "$state" != Z ]
}

peers_port_taken() {
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# Below the kernel's range of ephemeral ports, so that no outgoing connection holds one of ours.
peers_pick_port() {
    local port
    while :; do
        port=$((20000 + RANDOM % 12000))
        peers_port_taken "$port" || break
    done
    echo "$port"
}

# One HTTP exchange on loopback: sends the request and prints all that comes back until the peer
# closes, or SECONDS (2) pass; the status is timeout's, 124 when the peer held the connection.
peers_exchange() {
    local port=$1 request=$2 seconds=${3:-2}
    # shellcheck disable=SC2016 # expanded by the inner shell
    timeout "$seconds" bash -c 'exec 3<>"/dev/tcp/127.0.0.1/$1" && printf "%s" "$2" >&3 && cat <&3' \
        _ "$port" "$request" 2>/dev/null
}

# On a root shell, runs the calling script again in a network namespace of its own: loopback only,
# so that even a faulty program could send nothing off this machine; there, brings loopback up.
# Call it before anything else: peers_loopback_only "${BASH_SOURCE[0]}" "$@"
peers_loopback_only() {
    local script=$1
    shift
    if [ -z "${KURSY_E2E_NETNS:-}" ] && [ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null &&
        command -v ip >/dev/null && unshare -n true 2>/dev/null; then
        KURSY_E2E_NETNS=1 exec unshare -n bash "$script" "$@"
    fi
    if [ "${KURSY_E2E_NETNS:-}" = 1 ]; then
        ip link set lo up || exit 1
    fi
}

# Waits until the server answers with the token at the port, or dies, or 15 s pass.
peers_wait_ready() {
    local pid=$1 port=$2 request=$3 token=$4 i
    for ((i = 0; i < 300; i++)); do
        peers_alive "$pid" || return 1
        if peers_port_taken "$port" && peers_exchange "$port" "$request" | grep -q "$token"; then
            return 0
        fi
        sleep 0.05
    done
    return 1
}

peers_fill() {
    local template=$1 out=$2
    shift 2
    local sed_args=() pair
    for pair in "$@"; do
        sed_args+=(-e "s|@${pair%%=*}@|${pair#*=}|g")
    done
    sed "${sed_args[@]}" "$template" >"$out"
}

# Stops servers by their ids: asks them all to end, then forces those left after a grace period.
peers_end() {
    local pid pids=() i left
    for pid in "$@"; do
        if [ -n "$pid" ]; then pids+=("$pid"); fi
    done
    [ ${#pids[@]} -gt 0 ] || return 0
    kill -TERM "${pids[@]}" 2>/dev/null || true
    for ((i = 0; i < 200; i++)); do
        left=0
        for pid in "${pids[@]}"; do
            if peers_alive "$pid"; then left=1; fi
        done
        [ $left -eq 1 ] || break
        if [ $i -eq 100 ]; then
            kill -KILL "${pids[@]}" 2>/dev/null || true
        fi
        sleep 0.05
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
        if peers_alive "$pid"; then
            echo "peers: process $pid did not end" >&2
            return 1
        fi
    done
}

peers_start_nginx() {
    local nginx attempt port
    nginx=$(peers_program nginx "${NGINX:-}") || return 1
    mkdir -p "$PEERS_DIR/nginx-temp"
    for ((attempt = 0; attempt < 10; attempt++)); do
        port=$(peers_pick_port)
        peers_fill "$peers_here/nginx.conf.in" "$PEERS_DIR/nginx.conf" \
            "DIR=$PEERS_DIR" "PORT=$port" "FIXTURES=$peers_fixtures" "TOKEN=$peers_token"
        # nginx takes an NGINX variable for sockets inherited from an older master.
        env -u NGINX "$nginx" -p "$PEERS_DIR/" -c "$PEERS_DIR/nginx.conf" -e "$PEERS_DIR/nginx-error.log" \
            </dev/null >>"$PEERS_DIR/nginx.out" 2>&1 &
        PEERS_NGINX_PID=$!
        if peers_wait_ready "$PEERS_NGINX_PID" "$port" \
            $'GET /peers-ready HTTP/1.0\r\n\r\n' "$peers_token"; then
            NGINX_PORT=$port
            return 0
        fi
        peers_end "$PEERS_NGINX_PID"
        PEERS_NGINX_PID=''
    done
    echo "peers: nginx did not start; see $PEERS_DIR/nginx-error.log" >&2
    return 1
}

peers_start_squid() {
    local squid attempt port user=
    squid=$(peers_program squid "${SQUID:-}") || return 1
    mkdir -p "$PEERS_DIR/squid"
    printf '127.0.0.1 localhost www.cbr.ru\n' >"$PEERS_DIR/squid/hosts"
    # Started as root, squid works as an unprivileged user; its folder must be that user's.
    if [ "$(id -u)" -eq 0 ]; then
        user=proxy
        getent passwd "$user" >/dev/null || user=nobody
        chown "$user" "$PEERS_DIR/squid"
        user="cache_effective_user $user"
    fi
    for ((attempt = 0; attempt < 10; attempt++)); do
        port=$(peers_pick_port)
        peers_fill "$peers_here/squid.conf.in" "$PEERS_DIR/squid/squid.conf" \
            "DIR=$PEERS_DIR/squid" "PORT=$port" "NGINX_PORT=$NGINX_PORT" "USER=$user"
        "$squid" -N -f "$PEERS_DIR/squid/squid.conf" \
            </dev/null >>"$PEERS_DIR/squid/squid.out" 2>&1 &
        PEERS_SQUID_PID=$!
        if peers_wait_ready "$PEERS_SQUID_PID" "$port" \
            $'GET http://www.cbr.ru/peers-ready HTTP/1.0\r\n\r\n' "$peers_token"; then
            SQUID_PORT=$port
            return 0
        fi
        peers_end "$PEERS_SQUID_PID"
        PEERS_SQUID_PID=''
    done
    echo "peers: squid did not start; see $PEERS_DIR/squid/squid-cache.log" >&2
    return 1
}

peers_start() {
    local with_squid=1
    peers_fixtures=$(cd "$peers_here/../../tests/fixtures" && pwd)
    while [ $# -gt 0 ]; do
        case $1 in
            --no-squid) with_squid=0 ;;
            --fixtures)
                peers_fixtures=$(cd "$2" && pwd) || return 1
                shift
                ;;
            *)
                echo "peers_start: unknown option $1" >&2
                return 2
                ;;
        esac
        shift
    done
    PEERS_DIR=$(mktemp -d "${TMPDIR:-/tmp}/kursy-peers.XXXXXX") || return 1
    chmod 755 "$PEERS_DIR"
    peers_token="kursy-peers-$$-$RANDOM$RANDOM"
    # shellcheck disable=SC2034 # for the caller
    NGINX_PORT='' SQUID_PORT='' PEERS_NGINX_PID='' PEERS_SQUID_PID=''
    peers_start_nginx || { PEERS_KEEP=1 peers_stop; return 1; }
    if [ "$with_squid" -eq 1 ]; then
        peers_start_squid || { PEERS_KEEP=1 peers_stop; return 1; }
    fi
}

peers_stop() {
    local status=0
    peers_end "${PEERS_SQUID_PID:-}" "${PEERS_NGINX_PID:-}" || status=1
    PEERS_SQUID_PID='' PEERS_NGINX_PID=''
    if [ -n "${PEERS_DIR:-}" ] && [ "${PEERS_KEEP:-0}" != 1 ]; then
        rm -rf "$PEERS_DIR"
    fi
    return $status
}
