#!/usr/bin/env bash
# Pictures of the desktop program for the README, taken under Xvfb against the e2e peers on
# loopback (scripts/xvfb_program.sh), in the Russian region (ru_RU.UTF-8, compiled for the run):
#   docs/window.png            the window after start-up (today's rates)
#   docs/dynamics.png          the dynamics window of USD, opened by a double-click on its row,
#                              over a made-up series of the year up to today
#   docs/converter.png         the converter, opened by Ctrl+K on USD's row, 1 250 dollars typed
#   docs/window-other-day.png  after a left double-click on the day before
#   docs/failure.png           the message of a failed start-up load: the program's proxy.ini
#                              names a closed port on loopback
# BUILD_DIR (default build/default) holds the built program; it is built there first when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
# shellcheck source-path=SCRIPTDIR source=xvfb_program.sh
source scripts/xvfb_program.sh

fail() {
    echo "screenshot: $*" >&2
    exit 1
}

if [ "${1:-}" = --inside-display ]; then
    # Second half, run on the Xvfb display: $2 is the work folder, $3 the docs folder.
    work=$2 docs=$3
    XVFB_LOCALE=$(xvfb_russian_locale "$work/locale") ||
        fail "ru_RU.UTF-8 cannot be compiled (scripts/setup.sh installs locales)"
    trap xvfb_stop EXIT

    xvfb_start "$work"
    [ -n "$WINDOW" ] || fail "the window did not show"
    sleep 1
    import -window "$WINDOW" "$docs/window.png"
    import -window "$WINDOW" -depth 8 "$work/window.ppm"

    # USD is the first rate row: under the calendar (163 pixels), the headline and the header row.
    xdotool mousemove --window "$WINDOW" 150 215 click --repeat 2 --delay 100 1
    dynamics=$(timeout 30 xdotool search --sync --onlyvisible --name '^Динамика курса: Доллар США \(USD\)$' |
        head -n 1) || true
    [ -n "$dynamics" ] || fail "the dynamics window did not show"
    sleep 2
    import -window "$dynamics" "$docs/dynamics.png"
    # Keys through the input focus: one sent to the window itself fails once it has closed.
    xdotool windowfocus --sync "$dynamics"
    xdotool key Escape
    sleep 1

    # The converter from USD's row, the current one since the double-click: Ctrl+K, then 1 250 in
    # the dollars' field, which has the focus.
    xdotool windowfocus --sync "$WINDOW"
    xdotool key ctrl+k
    converter=$(timeout 30 xdotool search --sync --onlyvisible --name '^Пересчёт по курсу ЦБ на ' |
        head -n 1) || true
    [ -n "$converter" ] || fail "the converter did not show"
    sleep 1
    xdotool windowfocus --sync "$converter"
    xdotool type --delay 50 '1250'
    sleep 1
    import -window "$converter" "$docs/converter.png"
    xdotool key Escape
    sleep 1

    # The selected day is the only strongly blue cell under the calendar's blue title bar; the
    # day before is the cell to its left, or the one above when it starts a week.
    read -r x y < <(python3 - "$work/window.ppm" <<'EOF'
import sys
with open(sys.argv[1], "rb") as f:
    data = f.read()
fields, at = [], 0
while len(fields) < 4:
    while data[at:at + 1].isspace():
        at += 1
    if data[at:at + 1] == b"#":
        at = data.index(b"\n", at)
        continue
    end = at
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[at:end])
    at = end
at += 1
width, height = int(fields[1]), int(fields[2])
pixels = data[at:]

def blue(x, y):
    r, g, b = pixels[3 * (y * width + x):3 * (y * width + x) + 3]
    return b > 150 and b - r > 80

rows = [sum(blue(x, y) for x in range(width)) for y in range(min(height, 170))]
y = 0
while y < len(rows) and rows[y] > width // 2:  # the title bar
    y += 1
cells = [(x, yy) for yy in range(y, len(rows)) for x in range(width) if blue(x, yy)]
if not cells:
    sys.exit("screenshot: no selected day found")
left = min(c[0] for c in cells); right = max(c[0] for c in cells)
top = min(c[1] for c in cells); bottom = max(c[1] for c in cells)
cx, cy = (left + right) // 2, (top + bottom) // 2
w, h = right - left + 1, bottom - top + 1
print(*(cx - w, cy) if cx - w > 0 else (cx, cy - h))
EOF
    )
    echo "screenshot: double-click at $x,$y" >&2
    xdotool mousemove --window "$WINDOW" "$x" "$y" click --repeat 2 --delay 100 1
    sleep 2
    import -window "$WINDOW" "$docs/window-other-day.png"
    xvfb_stop

    closed=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    printf '[Proxy]\r\nIP=127.0.0.1\r\nPort=%s\r\n' "$closed" >"$work/proxy.ini"
    XVFB_NAME='^Курсы валют$' xvfb_start "$work"
    [ -n "$WINDOW" ] || fail "the message box did not show"
    sleep 1
    import -window "$WINDOW" "$docs/failure.png"
    exit 0
fi

build=${BUILD_DIR:-build/default}
guard=$build/tests/support/kursy-guarded-run
if [ ! -x "$build/app/kursy" ] || [ ! -x "$guard" ]; then
    cmake --preset default
    cmake --build "$build" -j "$(nproc)" --target kursy kursy-guarded-run
fi

XVFB_FIXTURES=$(mktemp -d "${TMPDIR:-/tmp}/kursy-screenshot-fixtures.XXXXXX")
trap 'xvfb_cleanup; rm -rf "$XVFB_FIXTURES"' EXIT
cp tests/fixtures/* "$XVFB_FIXTURES/"
# The year of USD up to today that the dynamics window asks for first, made up.
scripts/e2e/series_fixture.py "$XVFB_FIXTURES" R01235
xvfb_prepare "$build/app/kursy" "$guard"
mkdir -p docs
xvfb_display "$root/scripts/screenshot.sh" --inside-display "$XVFB_WORK" "$root/docs"
echo "screenshot: docs/window.png docs/dynamics.png docs/converter.png docs/window-other-day.png docs/failure.png"
