#!/usr/bin/env bash
# The desktop program end to end: a copy of kursy beside a proxy.ini naming a squid (which forwards
# to the nginx of scripts/e2e/) starts on the offscreen platform; its start-up must ask for today's
# rates and get the document. The program then keeps running until it is stopped here.
#   run_gui_startup.sh --kursy PATH --guard PATH_TO_KURSY_GUARDED_RUN [--locale NAME]
# --locale: runs in that locale (en_US.UTF-8, say), compiled for the run, instead of C.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source-path=SCRIPTDIR/../../scripts/e2e source=peers.sh
source "$here/../../scripts/e2e/peers.sh"

# On a root shell the case runs in a network namespace with loopback only, like the CLI cases.
peers_loopback_only "${BASH_SOURCE[0]}" "$@"

[ "${1:-}" = --kursy ] && [ -x "${2:-}" ] && [ "${3:-}" = --guard ] && [ -x "${4:-}" ] &&
    { [ $# -eq 4 ] || { [ $# -eq 6 ] && [ "$5" = --locale ]; }; } ||
    { echo "usage: $0 --kursy PATH --guard PATH [--locale NAME]" >&2; exit 2; }
kursy=$2 guard=$4 locale=${6:-}

work=$(mktemp -d "${TMPDIR:-/tmp}/kursy-e2e-gui.XXXXXX") || exit 1
app_pid=''
finish() {
    local status=$?
    [ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null
    [ -z "$app_pid" ] || wait "$app_pid" 2>/dev/null
    peers_stop || status=1
    rm -rf "$work"
    exit $status
}
trap finish EXIT
trap 'exit 130' INT TERM

peers_start || { echo "FAIL: the peers did not start" >&2; exit 1; }
mkdir -p "$work/bin"
run_locale=(LC_ALL=C)
if [ -n "$locale" ]; then
    # shellcheck source-path=SCRIPTDIR source=compiled_locale.sh
    source "$here/compiled_locale.sh"
    words=$(compiled_locale "$locale" "$work/locale") ||
        { echo "FAIL: $locale cannot be compiled (scripts/setup.sh installs locales)" >&2; exit 1; }
    read -r -a run_locale <<<"$words"
fi
cp "$kursy" "$work/bin/kursy"
printf '[Proxy]\nIP=127.0.0.1\nPort=%s\n' "$SQUID_PORT" >"$work/bin/proxy.ini"

today=$(LC_ALL=C date +%d.%m.%Y)
(cd "$work" && exec env -u LANG -u LANGUAGE -u LC_TIME "${run_locale[@]}" QT_QPA_PLATFORM=offscreen \
    "$guard" "$work/bin/kursy" >"$work/out.txt" 2>&1) &
app_pid=$!

asked=0
for _ in $(seq 1 100); do
    if grep -Eq "date_req=$today HTTP/1\.[01]\" .* 200 [0-9]+\$" "$PEERS_DIR/nginx-access.log" 2>/dev/null; then
        asked=1
        break
    fi
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.2
done

status=0
if [ $asked -ne 1 ]; then
    echo "FAIL: no answered request for date_req=$today reached the nginx" >&2
    status=1
fi
sleep 1  # a crash after the load would show here
if ! kill -0 "$app_pid" 2>/dev/null; then
    echo "FAIL: kursy ended by itself" >&2
    status=1
fi
if [ $status -ne 0 ]; then
    echo "--- kursy output" >&2; cat "$work/out.txt" >&2
    echo "--- nginx access log" >&2; cat "$PEERS_DIR/nginx-access.log" >&2
fi
exit $status
