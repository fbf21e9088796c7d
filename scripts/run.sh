#!/usr/bin/env bash
# Sets everything up, builds, and runs the desktop program.
#   scripts/run.sh                    talks to the bank (directly, or through proxy.ini beside it)
#   scripts/run.sh --demo             against a local nginx serving sample rates: no network needed
#   scripts/run.sh [--demo] --cli [ARGS]   kursy-cli instead of the window, with ARGS (a DATE, or
#                                          --currency USD --from 2013-01-01 --to 2016-12-31)
# With no display it says so and prints today's rates with kursy-cli instead.
set -euo pipefail
cd "$(dirname "$0")/.."
given=("$@")

demo=0
cli_only=0
cli_args=()
while [ $# -gt 0 ]; do
    case $1 in
        --demo) demo=1 ;;
        --cli)
            cli_only=1
            shift
            cli_args=("$@")
            break
            ;;
        *)
            echo "usage: scripts/run.sh [--demo] [--cli [ARGS...]]" >&2
            exit 2
            ;;
    esac
    shift
done

# Root is needed only to install packages: setup.sh asks sudo for apt-get when it is not root.
# Started as root through sudo, the rest (build, demo, program) runs as the user who called it:
# the build tree stays theirs, and a desktop program does not get root's rights over their
# display and files. A root login with no calling user (a container, say) runs it all as root.
if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
    scripts/setup.sh >&2
    # A build tree an earlier root run left in the user's checkout goes back to its owner.
    if [ -d build ] && [ "$(stat -c %U build)" = root ] && [ "$(stat -c %U .)" = "$SUDO_USER" ]; then
        chown -R "$SUDO_USER:" build
    fi
    exec runuser -u "$SUDO_USER" -- "$PWD/scripts/run.sh" "${given[@]}"
fi

# Set-up and build talk on standard error, so that kursy-cli's output stands alone.
{
    scripts/setup.sh
    cmake --preset default
    cmake --build --preset default -j "$(nproc)" --target kursy kursy-cli
} >&2

bin=build/default/app
cli=build/default/cli/kursy-cli
if [ "$demo" = 1 ]; then
    # The program reads proxy.ini beside itself: give the demo a folder of its own so the
    # built program keeps talking to the bank when run without --demo.
    demo_dir=build/demo
    mkdir -p "$demo_dir"
    cp "$bin/kursy" "$cli" "$demo_dir/"
    peers=$(scripts/e2e/start_peers.sh --no-squid --watch $$) || { echo "The demo's nginx did not start." >&2; exit 1; }
    eval "$peers"
    printf '[Proxy]\nIP=127.0.0.1\nPort=%s\n' "$NGINX_PORT" >"$demo_dir/proxy.ini"
    echo "Demo: sample rates served by nginx at 127.0.0.1:$NGINX_PORT (see $demo_dir/proxy.ini)." >&2
    bin=$demo_dir
    cli=$demo_dir/kursy-cli
fi

if [ "$cli_only" = 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display (DISPLAY is not set): printing today's rates with kursy-cli instead." >&2
    cli_only=1
fi
if [ "$cli_only" = 1 ]; then
    exec "$cli" "${cli_args[@]}"
fi
exec "$bin/kursy"
