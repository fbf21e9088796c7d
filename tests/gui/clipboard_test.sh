#!/usr/bin/env bash
# Copying under real X input (Xvfb, xdotool): cells copied in the window reach another program,
# xclip, which reads both forms from the clipboard the window holds. The program runs as
# scripts/xvfb_program.sh starts it, against the e2e peers on loopback, and shows their default
# document (tests/fixtures/daily_default_cp1251.xml).
# Usage: clipboard_test.sh PATH_TO_KURSY PATH_TO_GUARD
# shellcheck source-path=SCRIPTDIR/../../scripts source=xvfb_program.sh
source "$(dirname "$0")/../../scripts/xvfb_program.sh" || exit 1
xvfb_test "clipboard"

meta='<meta http-equiv="content-type" content="text/html; charset=utf-8">'

# Reads one form of the clipboard; the window answers while its event loop runs.
clip() {
    timeout 10 xclip -o -selection clipboard -t "$1"
}

# Waits for a form to hold what it should, trailing line ends aside: the copy lands once the
# window has handled the input before it.
expect_clip() {
    local what=$1 form=$2 expected=$3 got
    # shellcheck disable=SC2317 # through poll
    holds() { got=$(clip "$form") && [ "$got" = "$expected" ]; }
    poll holds || fail "$what: $form holds
$got
expected
$expected"
    echo "clipboard: $what: $form as expected"
}

if [ "${1:-}" = --inside-display ]; then
    work=$2
    trap xvfb_stop EXIT
    xvfb_start "$work"
    window=$WINDOW
    [ -n "$window" ] || fail "the window did not show"
    # shellcheck disable=SC2317 # through poll
    menu_open() { [ "$(xdotool search --onlyvisible --pid "$PROGRAM_PID" | wc -l)" -gt 1 ]; }

    # Below the four rows: the grid takes the focus; the keys then pick a block of two rates by
    # four columns from the first cell.
    # The window handles its input in order, so the keys follow the click.
    xdotool mousemove --window "$window" 300 450 click 1
    xdotool key ctrl+Home shift+Right shift+Right shift+Right shift+Down ctrl+c
    expect_clip "Ctrl+C on a block" text/plain "$(printf '840\tUSD\t1\tДоллар США\n978\tEUR\t1\tЕвро')"
    expect_clip "Ctrl+C on a block" text/html "$meta<table>
<tr><td>840</td><td>USD</td><td>1</td><td>Доллар США</td></tr>
<tr><td>978</td><td>EUR</td><td>1</td><td>Евро</td></tr>
</table>"

    # The menu from the right button; its second item copies the table under its headline,
    # which names today's day.
    xdotool mousemove --window "$window" 300 450 click 3
    poll menu_open || fail "no menu after the right click"
    xdotool key Down Down Return
    headline="Курсы конвертируемых валют, установленные ЦБ на $(date +%d.%m.%Y) г."
    expect_clip "Копировать таблицу" text/plain "$(printf '%s\n' \
        "$headline" \
        $'Цифр. код\tБукв. код\tЕдиниц\tВалюта\tКурс' \
        $'840\tUSD\t1\tДоллар США\t101,6797' \
        $'978\tEUR\t1\tЕвро\t104,3195' \
        $'156\tCNY\t1\tКитайский юань\t13,8302' \
        $'398\tKZT\t100\tКазахстанских тенге\t19,2644')"
    html=$(clip text/html) || fail "the table: xclip could not read text/html"
    case $html in
    "$meta<table>"$'\n'"<caption>$headline</caption>"$'\n'"<tr><th>Цифр. код</th><th>Букв. код</th>"*"<td>19,2644</td></tr>"$'\n'"</table>") ;;
    *) fail "the table: text/html holds $html" ;;
    esac
    echo "clipboard: Копировать таблицу: text/html as expected"
    exit 0
fi

program=${1:?usage: clipboard_test.sh PATH_TO_KURSY PATH_TO_GUARD}
guard=${2:?usage: clipboard_test.sh PATH_TO_KURSY PATH_TO_GUARD}
trap xvfb_cleanup EXIT
xvfb_prepare "$program" "$guard"
xvfb_display "$here/clipboard_test.sh" --inside-display "$XVFB_WORK"
