# shellcheck shell=bash
# The desktop program under Xvfb against the e2e peers on loopback (squid forwarding to the nginx
# of scripts/e2e/): the one way scripts/screenshot.sh and the X tests of tests/gui/ start it and
# find its window. Source this file, then, outside a display:
#   xvfb_prepare PROGRAM GUARD
#                            starts the peers (they stop by themselves when the sourcing shell
#                            ends) and copies PROGRAM into a fresh work folder beside a proxy.ini
#                            naming the squid, with GUARD (kursy-guarded-run), which refuses to
#                            start it unless nothing can leave the machine; sets XVFB_WORK,
#                            PEERS_DIR and SQUID_PORT. xvfb_cleanup stops the peers and removes it.
#                            The nginx serves XVFB_FIXTURES when set, else tests/fixtures.
#   xvfb_display COMMAND...  runs COMMAND with DISPLAY set to a fresh Xvfb screen of 1280 x 1024
# and on the display:
#   xvfb_start WORK [ARG...] starts WORK/kursy with the arguments, in the C.UTF-8 locale unless
#                            XVFB_LOCALE names other VAR=VALUE words, and waits up to XVFB_WAIT
#                            seconds (60) for a shown window whose name matches XVFB_NAME (the
#                            main window's caption); sets PROGRAM_PID, and WINDOW, empty when
#                            none showed. xvfb_stop ends the program.
#   xvfb_russian_locale DIR  compiles ru_RU.UTF-8 into DIR, leaving the system's locales alone,
#                            and prints the VAR=VALUE words that select it
# The X tests of tests/gui/ open with it:
#   xvfb_test NAME           strict mode; sets here, the test's folder; `fail MESSAGE` then
#                            prints "NAME: MESSAGE", and the file XVFB_FAIL_SHOWS names if set,
#                            and ends the test with status 1
#   poll COMMAND...          runs COMMAND until it succeeds, for up to 30 s

xvfb_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
XVFB_WORK='' PEERS_DIR='' PROGRAM_PID='' WINDOW=''

xvfb_prepare() {
    local program=$1 guard=$2
    [ -x "$guard" ] || { echo "no kursy-guarded-run at '$guard'" >&2; return 1; }
    local peers
    local -a fixtures=()
    [ -z "${XVFB_FIXTURES:-}" ] || fixtures=(--fixtures "$XVFB_FIXTURES")
    peers=$("$xvfb_here/e2e/start_peers.sh" --watch $$ "${fixtures[@]}") || { echo "the e2e peers did not start" >&2; return 1; }
    eval "$peers"
    XVFB_WORK=$(mktemp -d "${TMPDIR:-/tmp}/kursy-xvfb.XXXXXX")
    cp "$program" "$XVFB_WORK/kursy"
    cp "$guard" "$XVFB_WORK/kursy-guarded-run"
    printf '[Proxy]\r\nIP=127.0.0.1\r\nPort=%s\r\n' "$SQUID_PORT" >"$XVFB_WORK/proxy.ini"
}

xvfb_cleanup() {
    if [ -n "$PEERS_DIR" ]; then "$xvfb_here/e2e/stop_peers.sh" "$PEERS_DIR"; fi
    if [ -n "$XVFB_WORK" ]; then rm -rf "$XVFB_WORK"; fi
}

xvfb_display() {
    xvfb-run -a -s '-screen 0 1280x1024x24 -nolisten tcp' "$@"
}

xvfb_start() {
    local work=$1
    shift
    local -a locale
    read -r -a locale <<<"${XVFB_LOCALE:-LC_ALL=C.UTF-8}"
    env -u LC_ALL -u LANG -u LANGUAGE -u LC_TIME -u LC_MESSAGES "${locale[@]}" QT_QPA_PLATFORM=xcb \
        "$work/kursy-guarded-run" "$work/kursy" "$@" >>"$work/kursy.out" 2>&1 &
    PROGRAM_PID=$!
    WINDOW=$(timeout "${XVFB_WAIT:-60}" \
        xdotool search --sync --onlyvisible --name "${XVFB_NAME:-^Курсы валют ЦБ$}" | head -n 1) ||
        true
}

xvfb_stop() {
    if [ -n "$PROGRAM_PID" ]; then
        kill "$PROGRAM_PID" 2>/dev/null || true
        wait "$PROGRAM_PID" 2>/dev/null || true
    fi
    PROGRAM_PID='' WINDOW=''
}

xvfb_russian_locale() {
    local dir=$1
    mkdir -p "$dir"
    localedef -i ru_RU -f UTF-8 "$dir/ru_RU.UTF-8" >/dev/null 2>&1 ||
        [ -d "$dir/ru_RU.UTF-8" ] || return 1
    echo "LOCPATH=$dir LANG=ru_RU.UTF-8"
}

xvfb_test() {
    set -euo pipefail
    xvfb_test_name=$1
    # shellcheck disable=SC2034 # the test's
    here=$(cd "$(dirname "$0")" && pwd)
}

fail() {
    echo "$xvfb_test_name: $*" >&2
    if [ -n "${XVFB_FAIL_SHOWS:-}" ]; then
        echo "--- $XVFB_FAIL_SHOWS" >&2
        cat "$XVFB_FAIL_SHOWS" >&2 || true
    fi
    exit 1
}

poll() {
    local i
    for ((i = 0; i < 600; i++)); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}
