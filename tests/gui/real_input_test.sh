#!/usr/bin/env bash
# The calendar under real X input (Xvfb and xdotool), where popups and focus behave as for a user
# and unlike Qt's test events: left double-clicks anywhere in the calendar's area load, other
# input does not. The program runs as scripts/xvfb_program.sh starts it, against the e2e peers on
# loopback; loads are counted in the nginx access log behind the squid.
# Usage: real_input_test.sh PATH_TO_KURSY PATH_TO_GUARD
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source-path=SCRIPTDIR/../../scripts source=xvfb_program.sh
source "$root/scripts/xvfb_program.sh"

fail() {
    echo "real input: $*" >&2
    exit 1
}

if [ "${1:-}" = --inside-display ]; then
    work=$2 log=$3
    trap xvfb_stop EXIT
    xvfb_start "$work"
    window=$WINDOW
    [ -n "$window" ] || fail "the window did not show"

    loads() { grep -c 'XML_daily.asp' "$log" || true; }
    # Waits until the count has grown by expected (0: waits a while, then looks), then checks
    # that it stays there.
    expect_loads() {
        local what=$1 before=$2 expected=$3 i
        for ((i = 0; i < 100 && expected > 0; i++)); do
            [ "$(loads)" -lt $((before + expected)) ] || break
            sleep 0.1
        done
        sleep 0.7
        [ "$(loads)" -eq $((before + expected)) ] ||
            fail "$what: $(($(loads) - before)) loads, expected $expected"
        echo "real input: $what: $expected load(s)"
    }
    dclick() { xdotool mousemove --window "$window" "$2" "$3" click --repeat 2 --delay 100 "$1"; }

    icon=$(xprop -id "$window" _NET_WM_ICON_NAME)
    [ "$icon" = '_NET_WM_ICON_NAME(UTF8_STRING) = "Курсы валют"' ] || fail "icon name: $icon"
    # The program's own icon reaches the panel: 16 x 16 and up, as ARGB words.
    # Whole output first: grep -q leaving early would kill xprop by SIGPIPE under pipefail.
    icons=$(xprop -id "$window" _NET_WM_ICON)
    [[ $icons == *'Icon (16 x 16)'* ]] || fail "no window icon"
    n=$(loads)
    [ "$n" -eq 1 ] || fail "start-up made $n loads"

    # A day cell of the second week: always this month's.
    dclick 3 282 68
    expect_loads "right double-click on a day" "$n" 0
    dclick 2 282 68
    expect_loads "middle double-click on a day" "$n" 0
    xdotool mousemove --window "$window" 282 68 click 1
    xdotool key Return
    expect_loads "single click, then Return" "$n" 0

    # Across the title bar: arrow side, month and year buttons (a popup menu, a spin box), the
    # other side; then the day grid and the today line.
    for x in 120 330 375 432 470 650; do
        n=$(loads)
        dclick 1 "$x" 11
        expect_loads "left double-click on the title bar at x=$x" "$n" 1
        xdotool key Escape
        sleep 0.3
    done
    n=$(loads)
    dclick 1 395 155
    expect_loads "left double-click on the today line" "$n" 1
    n=$(loads)
    dclick 1 300 300
    expect_loads "left double-click on the grid" "$n" 0
    exit 0
fi

program=${1:?usage: real_input_test.sh PATH_TO_KURSY PATH_TO_GUARD}
guard=${2:?usage: real_input_test.sh PATH_TO_KURSY PATH_TO_GUARD}
trap xvfb_cleanup EXIT
xvfb_prepare "$program" "$guard"
xvfb_display "$here/real_input_test.sh" --inside-display "$XVFB_WORK" "$PEERS_DIR/nginx-access.log"
