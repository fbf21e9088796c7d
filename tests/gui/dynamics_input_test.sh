#!/usr/bin/env bash
# The dynamics window under real X input (Xvfb and xdotool): a left double-click on a rate row
# opens the window of that row's currency, and a click on a period button loads that period. The
# program runs as scripts/xvfb_program.sh starts it, against the e2e peers on loopback, whose
# nginx serves made-up series for the ranges of today's date; loads are counted in its access log.
# Usage: dynamics_input_test.sh PATH_TO_KURSY PATH_TO_GUARD
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source-path=SCRIPTDIR/../../scripts source=xvfb_program.sh
source "$root/scripts/xvfb_program.sh"
xvfb_test "dynamics input"

# The first day of the period of the given months ending on the ISO day: the same day months
# before, the month's last day where it has none (as the window counts).
period_start() {
    python3 - "$1" "$2" <<'PY'
import calendar, datetime, sys
end = datetime.date.fromisoformat(sys.argv[1])
index = end.year * 12 + end.month - 1 - int(sys.argv[2])
year, month = divmod(index, 12)
print(datetime.date(year, month + 1, min(end.day, calendar.monthrange(year, month + 1)[1])))
PY
}

if [ "${1:-}" = --inside-display ]; then
    work=$2 log=$3 year=$4 month=$5 today=$6
    trap xvfb_stop EXIT
    xvfb_start "$work"
    [ -n "$WINDOW" ] || fail "the window did not show"

    # shellcheck disable=SC2317 # through poll
    series() { grep -c 'XML_dynamic\.asp' "$log" || true; }
    # shellcheck disable=SC2317
    loaded() { grep -F "XML_dynamic.asp?date_req1=$1&date_req2=$2&VAL_NM_RQ=R01235 " "$log" |
        grep -q '" 200 '; }
    # shellcheck disable=SC2317
    started() { grep -q 'XML_daily\.asp' "$log"; }
    poll started || fail "no start-up load"
    sleep 1

    # The first rate row, USD in the fixture of every other day: under the calendar (163 pixels),
    # the headline and the grid's header row.
    xdotool mousemove --window "$WINDOW" 150 215 click --repeat 2 --delay 100 1
    dynamics=$(timeout 30 xdotool search --sync --onlyvisible --name '^Динамика курса: Доллар США \(USD\)$' |
        head -n 1) || true
    [ -n "$dynamics" ] || fail "no dynamics window after the double-click on the USD row"
    poll loaded "$year" "$today" || fail "the year up to today was not loaded"
    [ "$(series)" -eq 1 ] || fail "$(series) series loads on opening"
    echo "dynamics input: the window of USD opened on the year $year..$today"

    # "Месяц", the first period button at the window's top left.
    sleep 1
    xdotool mousemove --window "$dynamics" 30 24 click 1
    poll loaded "$month" "$today" || fail "a click on Месяц did not load $month..$today"
    [ "$(series)" -eq 2 ] || fail "$(series) series loads after the click"
    # Nothing else showed: no message box.
    [ "$(xdotool search --onlyvisible --pid "$PROGRAM_PID" | wc -l)" -eq 2 ] ||
        fail "a window other than the program's two is shown"
    echo "dynamics input: a click on Месяц loaded $month..$today"
    exit 0
fi

program=${1:?usage: dynamics_input_test.sh PATH_TO_KURSY PATH_TO_GUARD}
guard=${2:?usage: dynamics_input_test.sh PATH_TO_KURSY PATH_TO_GUARD}
today=$(date +%F)
year=$(period_start "$today" 12)
month=$(period_start "$today" 1)
XVFB_FIXTURES=$(mktemp -d "${TMPDIR:-/tmp}/kursy-dynamics-fixtures.XXXXXX")
trap 'xvfb_cleanup; rm -rf "$XVFB_FIXTURES"' EXIT
cp "$root"/tests/fixtures/* "$XVFB_FIXTURES/"
"$root/scripts/e2e/series_fixture.py" "$XVFB_FIXTURES" R01235 "$year" "$today"
"$root/scripts/e2e/series_fixture.py" "$XVFB_FIXTURES" R01235 "$month" "$today"
xvfb_prepare "$program" "$guard"
# The log names the days as the request does: DD/MM/YYYY.
slashed() { date -d "$1" +%d/%m/%Y; }
xvfb_display "$here/dynamics_input_test.sh" --inside-display "$XVFB_WORK" \
    "$PEERS_DIR/nginx-access.log" "$(slashed "$year")" "$(slashed "$month")" "$(slashed "$today")"
