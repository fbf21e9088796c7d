#!/usr/bin/env bash
# The calendar under real X input (Xvfb and xdotool), where popups and focus behave as for a user
# and unlike Qt's test events: left double-clicks anywhere in the calendar's area load, other
# input does not. The program runs as scripts/xvfb_program.sh starts it, against the e2e peers on
# loopback; loads are counted in the nginx access log behind the squid.
# Usage: real_input_test.sh PATH_TO_KURSY PATH_TO_GUARD
# shellcheck source-path=SCRIPTDIR/../../scripts source=xvfb_program.sh
source "$(dirname "$0")/../../scripts/xvfb_program.sh" || exit 1
xvfb_test "real input"

# Prints the places to click (see the end) from the window's pixels (raw RGB of the
# given size): the calendar's title bar and texts, and the selected day's cell. The texts' widths
# follow the month's name and the cells the date, so they are found rather than fixed.
calendar_layout() {
    python3 - "$@" <<'EOF'
import sys

path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
with open(path, "rb") as f:
    pixels = f.read()
if len(pixels) < 3 * width * height:
    sys.exit("short picture")


def rgb(x, y):
    i = 3 * (y * width + x)
    return pixels[i], pixels[i + 1], pixels[i + 2]


def blue(x, y):
    r, _, b = rgb(x, y)
    return b > 150 and b - r > 80


def runs(flags, gap):
    """(first, last) of each run of set flags, runs closer than gap joined."""
    found = []
    for i, on in enumerate(flags):
        if not on:
            continue
        if found and i - found[-1][1] <= gap:
            found[-1][1] = i
        else:
            found.append([i, i])
    return found


# The title bar: the blue rows across the top, its arrow buttons at the ends and the month and
# year buttons' white texts between them.
bar = 0
while bar < height and sum(blue(x, bar) for x in range(width)) > width // 2:
    bar += 1
if not 8 <= bar < height // 4:
    sys.exit("no title bar")
texts = runs([any(min(rgb(x, y)) > 200 for y in range(bar)) for x in range(width)], 8)
if len(texts) < 4:
    sys.exit("no month and year in the title bar")
arrow, month, year, other_arrow = texts[0], texts[-3], texts[-2], texts[-1]

# The selected day: the first blue block under the bar, one cell of Qt's month grid, which fills
# the width with seven columns and a row of day names over six weeks.
y = bar
while y < height and not any(blue(x, y) for x in range(width)):
    y += 1
top = y
while y < height and any(blue(x, y) for x in range(width)):
    y += 1
row = y - top
cells = [x for x in range(width) if blue(x, top + row // 2)]
if not cells or row < 8:
    sys.exit("no selected day")
column = width / 7
selected_x = (cells[0] + cells[-1]) // 2
weeks = bar + row
# The today line: the first line of dark text under the selected day that runs wider than a day's
# number or name.
today_line = None
y = top
while today_line is None and y < height:
    while y < height and not any(max(rgb(x, y)) < 100 for x in range(width)):
        y += 1
    band = y
    while y < height and any(max(rgb(x, y)) < 100 for x in range(width)):
        y += 1
    dark = [any(max(rgb(x, yy)) < 100 for yy in range(band, y)) for x in range(width)]
    if any(last - first > column / 2 for first, last in runs(dark, 8)):
        today_line = (band + y - 1) // 2
if today_line is None:
    sys.exit("no today line")
# One line of places, then the x of each column and the y of each week.
print(bar // 2, (arrow[1] + month[0]) // 2, month[0] - 16, (month[0] + month[1]) // 2,
      (year[0] + year[1]) // 2, year[1] + 26, (year[1] + other_arrow[0]) // 2, selected_x,
      top + row // 2, int(selected_x // column), round((top - weeks) / row),
      today_line)
print(*(int((k + 0.5) * column) for k in range(7)))
print(*(weeks + k * row + row // 2 for k in range(6)))
EOF
}

if [ "${1:-}" = --inside-display ]; then
    work=$2 log=$3
    trap xvfb_stop EXIT
    xvfb_start "$work"
    window=$WINDOW
    [ -n "$window" ] || fail "the window did not show"

    # shellcheck disable=SC2317 # through poll
    days() { sed -n 's/.*XML_daily\.asp?date_req=\([0-9.]*\).*/\1/p' "$log"; }
    loads() { days | wc -l; }
    # shellcheck disable=SC2317
    at_least() { [ "$(loads)" -ge "$1" ]; }
    # The day was loaded after the first count loads.
    # shellcheck disable=SC2317
    loaded_since() { days | tail -n +$(($1 + 1)) | grep -xF "$2" >/dev/null; }
    # The program shows its window and nothing else: no popup, no message box.
    # shellcheck disable=SC2317
    window_alone() { [ "$(xdotool search --onlyvisible --pid "$PROGRAM_PID")" = "$window" ]; }
    dclick() { xdotool mousemove --window "$window" "$2" "$3" click --repeat 2 --delay 100 "$1"; }
    # shellcheck disable=SC2317 # through poll
    laid_out() {
        local size layout
        size=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^\(WIDTH\|HEIGHT\)=//p')
        read -r -d '' window_width window_height <<<"$size" || true
        import -window "$window" -depth 8 "rgb:$work/window.rgb" 2>/dev/null || return 1
        layout=$(calendar_layout "$work/window.rgb" "$window_width" "$window_height" \
            2>"$work/layout.err") || return 1
        {
            read -r bar_y arrow_side before_month month_x year_x after_year other_side \
                selected_x selected_y selected_column selected_week today_line_y
            read -r -a columns
            read -r -a weeks
        } <<<"$layout"
    }

    icon=$(xprop -id "$window" _NET_WM_ICON_NAME)
    [ "$icon" = '_NET_WM_ICON_NAME(UTF8_STRING) = "Курсы валют"' ] || fail "icon name: $icon"
    # The program's own icon reaches the panel: 16 x 16 and up, as ARGB words.
    # Whole output first: grep -q leaving early would kill xprop by SIGPIPE under pipefail.
    icons=$(xprop -id "$window" _NET_WM_ICON)
    [[ $icons == *'Icon (16 x 16)'* ]] || fail "no window icon"
    poll at_least 1 || fail "no start-up load"
    n=$(loads)
    [ "$n" -eq 1 ] || fail "start-up made $n loads"
    # Retried until the window has been drawn.
    poll laid_out || fail "no calendar on screen: $(cat "$work/layout.err")"

    # Two selectable days of this month: the selected one, today, and the Wednesday of the second
    # week, always this month's, when it comes before today, else tomorrow. Their dates from the
    # start-up load's and their places in the grid.
    today=$(days | head -n 1)
    today_cell="$selected_x $selected_y"
    offset=$((7 * (1 - selected_week) + 2 - selected_column))
    if [ "$offset" -lt 0 ]; then
        other_cell="${columns[2]} ${weeks[1]}"
    elif [ "$selected_column" -lt 6 ]; then
        offset=1 other_cell="${columns[selected_column + 1]} ${weeks[selected_week]}"
    else
        offset=1 other_cell="${columns[0]} ${weeks[selected_week + 1]}"
    fi
    other_day=$(date -u -d "${today:6:4}-${today:3:2}-${today:0:2} $offset days" +%d.%m.%Y)
    selected=today
    echo "real input: title bar at y=$bar_y, today $today at $today_cell, $other_day at $other_cell"

    # Waits for the count to grow by expected and for any popup to close, then checks that was
    # all: a left double-click on the day cell not selected must load its day next. Input is
    # handled in order, so a load of the input's own would come before that one.
    expect_loads() {
        local what=$1 before=$2 expected=$3 cell day
        poll at_least $((before + expected)) ||
            fail "$what: $(($(loads) - before)) loads, expected $expected"
        poll window_alone || fail "$what: a window other than the program's stayed open"
        if [ "$selected" = today ]; then
            cell=$other_cell day=$other_day selected=other
        else
            cell=$today_cell day=$today selected=today
        fi
        # shellcheck disable=SC2086 # two words: x and y
        dclick 1 $cell
        poll loaded_since "$before" "$day" ||
            fail "$what: the control double-click on $day did not load"
        if [ "$(loads)" -ne $((before + expected + 1)) ] || [ "$(days | tail -n 1)" != "$day" ]; then
            fail "$what: $(($(loads) - before - 1)) loads, expected $expected"
        fi
        echo "real input: $what: $expected load(s)"
    }

    # shellcheck disable=SC2086
    {
        n=$(loads)
        dclick 3 $other_cell
        expect_loads "right double-click on a day" "$n" 0
        n=$(loads)
        dclick 2 $other_cell
        expect_loads "middle double-click on a day" "$n" 0
        n=$(loads)
        xdotool mousemove --window "$window" $other_cell click 1
        xdotool key Return
        selected=other
        expect_loads "single click, then Return" "$n" 0
    }

    # Across the title bar: arrow side, month and year buttons (a popup menu, a spin box), the
    # other side; then the day grid and the today line.
    for x in "$arrow_side" "$before_month" "$month_x" "$year_x" "$after_year" "$other_side"; do
        n=$(loads)
        dclick 1 "$x" "$bar_y"
        poll at_least $((n + 1)) || fail "left double-click on the title bar at x=$x: no load"
        xdotool key Escape
        expect_loads "left double-click on the title bar at x=$x" "$n" 1
    done
    n=$(loads)
    dclick 1 $((window_width / 2)) "$today_line_y"
    selected=today
    expect_loads "left double-click on the today line" "$n" 1
    n=$(loads)
    dclick 1 $((window_width / 2)) $((window_height * 3 / 4))
    expect_loads "left double-click on the grid" "$n" 0
    # A message box of a load that came too late would hold the input from here on.
    n=$(loads)
    expect_loads "the program still takes input" "$n" 0
    exit 0
fi

program=${1:?usage: real_input_test.sh PATH_TO_KURSY PATH_TO_GUARD}
guard=${2:?usage: real_input_test.sh PATH_TO_KURSY PATH_TO_GUARD}
trap xvfb_cleanup EXIT
xvfb_prepare "$program" "$guard"
xvfb_display "$here/real_input_test.sh" --inside-display "$XVFB_WORK" "$PEERS_DIR/nginx-access.log"
