#!/usr/bin/env bash
# The program takes no command-line arguments, Qt's own options included: started with them
# under Xvfb (scripts/xvfb_program.sh), its window has the caption, place, size, class and every
# pixel it has when started without them.
# Usage: qt_options_test.sh PATH_TO_KURSY PATH_TO_GUARD
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source-path=SCRIPTDIR/../../scripts source=xvfb_program.sh
source "$root/scripts/xvfb_program.sh"

fail() {
    echo "Qt options: $*" >&2
    exit 1
}

if [ "${1:-}" = --inside-display ]; then
    work=$2
    trap xvfb_stop EXIT
    # What the window shows of itself: geometry, class, and a picture.
    look() {
        local name=$1
        xwininfo -id "$WINDOW" | grep -E '^ +(Absolute upper-left|Width|Height)' >"$work/$name.geometry"
        xprop -id "$WINDOW" WM_CLASS >"$work/$name.class"
        sleep 1
        import -window "$WINDOW" "$work/$name.png"
    }

    xvfb_start "$work"
    [ -n "$WINDOW" ] || fail "the window did not show without options"
    look plain
    xvfb_stop

    printf 'QWidget { background: red; color: yellow; }\n' >"$work/red.qss"
    XVFB_WAIT=20 xvfb_start "$work" -reverse -qwindowtitle Hacked -qwindowgeometry 400x300+10+10 \
        -style windows -stylesheet "$work/red.qss" -name hacked -platform offscreen
    [ -n "$WINDOW" ] || fail "no window captioned 'Курсы валют ЦБ' on the display with options"
    look options

    for what in geometry class; do
        diff "$work/plain.$what" "$work/options.$what" >&2 || fail "the options changed the $what"
    done
    differing=$(compare -metric AE "$work/plain.png" "$work/options.png" null: 2>&1) || true
    [ "$differing" = 0 ] || fail "the options changed $differing pixels of the window"
    echo "Qt options: nothing changed ($(tr -s ' \n' ' ' <"$work/plain.geometry"))"
    exit 0
fi

program=${1:?usage: qt_options_test.sh PATH_TO_KURSY PATH_TO_GUARD}
guard=${2:?usage: qt_options_test.sh PATH_TO_KURSY PATH_TO_GUARD}
trap xvfb_cleanup EXIT
xvfb_prepare "$program" "$guard"
xvfb_display "$here/qt_options_test.sh" --inside-display "$XVFB_WORK"
