#!/usr/bin/env bash
# Runs the desktop program under Xvfb against the e2e peers on loopback (squid forwarding to an
# nginx that answers from tests/fixtures) and saves two pictures of its window:
#   docs/window.png            after start-up (today's rates)
#   docs/window-other-day.png  after a left double-click on the day before
# The program runs as a copy in a temporary folder, beside a proxy.ini written here that names the
# loopback squid, so nothing leaves the machine. BUILD_DIR (default build/default) holds the
# built program; it is built there first when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

if [ "${1:-}" = --inside-display ]; then
    # Second half, run by xvfb-run with DISPLAY set: $2 is the work folder, $3 the docs folder.
    work=$2 docs=$3
    export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb
    "$work/kursy" >"$work/kursy.out" 2>&1 &
    program=$!
    trap 'kill "$program" 2>/dev/null || true; wait "$program" 2>/dev/null || true' EXIT

    window=$(timeout 60 xdotool search --sync --onlyvisible --name 'Курсы валют ЦБ' | head -n 1)
    [ -n "$window" ] || { echo "screenshot: the window did not show" >&2; exit 1; }
    sleep 1
    import -window "$window" "$docs/window.png"
    import -window "$window" -depth 8 "$work/window.ppm"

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
    xdotool mousemove --window "$window" "$x" "$y" click --repeat 2 --delay 100 1
    sleep 2
    import -window "$window" "$docs/window-other-day.png"
    exit 0
fi

build=${BUILD_DIR:-build/default}
if [ ! -x "$build/app/kursy" ]; then
    cmake --preset default
    cmake --build "$build" -j "$(nproc)" --target kursy
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/kursy-screenshot.XXXXXX")
peers_dir=''
cleanup() {
    [ -z "$peers_dir" ] || scripts/e2e/stop_peers.sh "$peers_dir"
    rm -rf "$work"
}
trap cleanup EXIT

eval "$(scripts/e2e/start_peers.sh --watch $$)"
peers_dir=$PEERS_DIR

cp "$build/app/kursy" "$work/kursy"
printf '[Proxy]\r\nIP=127.0.0.1\r\nPort=%s\r\n' "$SQUID_PORT" >"$work/proxy.ini"

mkdir -p docs
xvfb-run -a -s '-screen 0 1280x1024x24 -nolisten tcp' \
    "$root/scripts/screenshot.sh" --inside-display "$work" "$root/docs"
echo "screenshot: docs/window.png docs/window-other-day.png"
