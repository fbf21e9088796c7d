#!/usr/bin/env bash
# Copying under real X input (Xvfb, xdotool): cells copied in the window reach another program,
# xclip, which reads both forms from the clipboard the window holds. The program runs as
# scripts/xvfb_program.sh starts it, against the e2e peers on loopback, and shows their default
# document (tests/fixtures/daily_default_cp1251.xml).
# Usage: clipboard_test.sh PATH_TO_KURSY PATH_TO_GUARD
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source-path=SCRIPTDIR/../../scripts source=xvfb_program.sh
source "$root/scripts/xvfb_program.sh"

fail() {
    echo "clipboard: $*" >&2
    exit 1
}

meta='<meta http-equiv="content-type" content="text/html; charset=utf-8">'

# Reads one form of the clipboard; the window answers while its event loop runs.
clip() {
    timeout 10 xclip -o -selection clipboard -t "$1"
}

# Compares what a form holds with what it should hold, trailing line ends aside.
expect_clip() {
    local what=$1 form=$2 expected=$3 got
    got=$(clip "$form") || fail "$what: xclip could not read $form"
    [ "$got" = "$expected" ] || fail "$what: $form holds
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

    # Below the four rows: the grid takes the focus; the keys then pick a block of two rates by
    # four columns from the first cell.
    xdotool mousemove --window "$window" 300 450 click 1
    sleep 0.3
    xdotool key ctrl+Home shift+Right shift+Right shift+Right shift+Down
    sleep 0.3
    xdotool key ctrl+c
    sleep 0.5
    expect_clip "Ctrl+C on a block" text/plain "$(printf '840\tUSD\t1\tДоллар США\n978\tEUR\t1\tЕвро')"
    expect_clip "Ctrl+C on a block" text/html "$meta<table>
<tr><td>840</td><td>USD</td><td>1</td><td>Доллар США</td></tr>
<tr><td>978</td><td>EUR</td><td>1</td><td>Евро</td></tr>
</table>"

    # The menu from the right button; its second item copies the table under its headline,
    # which names today's day.
    xdotool mousemove --window "$window" 300 450 click 3
    sleep 0.5
    xdotool key Down Down Return
    sleep 0.5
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
