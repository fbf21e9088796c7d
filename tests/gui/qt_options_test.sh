#!/usr/bin/env bash
# The program takes no command-line arguments, Qt's own options included: started with them
# under Xvfb (scripts/xvfb_program.sh), its window has the caption, place, size, class and every
# pixel it has when started without them.
# Usage: qt_options_test.sh PATH_TO_KURSY PATH_TO_GUARD
# shellcheck source-path=SCRIPTDIR/../../scripts source=xvfb_program.sh
source "$(dirname "$0")/../../scripts/xvfb_program.sh" || exit 1
xvfb_test "Qt options"

if [ "${1:-}" = --inside-display ]; then
    work=$2
    trap xvfb_stop EXIT
    # The window's picture in NAME.png once it has been drawn: more than one colour, and the same
    # in two pictures in a row.
    # shellcheck disable=SC2317 # through poll
    drawn() {
        local name=$1
        import -window "$WINDOW" "$work/$name.next.png" 2>/dev/null || return 1
        if [ "$(identify -format %k "$work/$name.next.png")" -gt 1 ] && [ -f "$work/$name.png" ] &&
            [ "$(compare -metric AE "$work/$name.png" "$work/$name.next.png" null: 2>&1)" = 0 ]; then
            return 0
        fi
        mv "$work/$name.next.png" "$work/$name.png"
        return 1
    }
    # What the window shows of itself: geometry, class, and its picture.
    look() {
        local name=$1
        xwininfo -id "$WINDOW" | grep -E '^ +(Absolute upper-left|Width|Height)' >"$work/$name.geometry"
        xprop -id "$WINDOW" WM_CLASS >"$work/$name.class"
        poll drawn "$name" || fail "the window was not drawn ($name)"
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
