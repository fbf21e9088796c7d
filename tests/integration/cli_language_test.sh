#!/usr/bin/env bash
# kursy-cli's own messages in the user's language: Russian under ru_RU and under C, English under
# en_US and de_DE (which has no catalogue); the failed load is the program's own text in every
# locale. Each case also checks the exit status.
# Usage: cli_language_test.sh KURSY_CLI (built, with its locale/ folder beside it)
set -euo pipefail
cli=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../e2e/compiled_locale.sh
source "$here/../e2e/compiled_locale.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/kursy-language.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
cp "$cli" "$work/bin/kursy-cli"
cp -r "$(dirname "$cli")/locale" "$work/bin/"
# Nothing listens on the discard port of loopback: the load fails at once, on this machine.
printf '[Proxy]\nIP=127.0.0.1\nPort=9\n' >"$work/bin/proxy.ini"

declare -A locale_env=([C]="LC_ALL=C")
for name in ru_RU.UTF-8 en_US.UTF-8 de_DE.UTF-8; do
    locale_env[$name]=$(compiled_locale "$name" "$work/locales") || {
        echo "could not compile $name" >&2
        exit 1
    }
done

# The sanitizer build's settings reach the program through the bare environment.
sanitizer_env=()
for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    [ -z "${!name:-}" ] || sanitizer_env+=("$name=${!name}")
done

# Tables of payments: one without a date column, one whose USD row needs the bank (refused on
# port 9), one of rubles alone, which asks nothing and has a day that does not exist.
printf 'when;currency;amount\n' >"$work/nodate.csv"
printf 'date;currency;amount\n2018-09-03;USD;1\n' >"$work/usd.csv"
printf 'date;currency;amount\n2018-09-03;RUB;1\n31.02.2018;RUB;1\n' >"$work/rub.csv"

failures=0
# case LOCALE STATUS STREAM EXPECTED-FIRST-LINE [ARGS...]: STREAM is out or err; standard output
# goes to /dev/full for the case named "full".
case_() {
    local locale=$1 status=$2 stream=$3 expected=$4
    shift 4
    local out=$work/out err=$work/err got=0
    if [ "$stream" = full ]; then out=/dev/full stream=err; fi
    # shellcheck disable=SC2086 # the locale's VAR=VALUE words
    env -i "${sanitizer_env[@]}" ${locale_env[$locale]} "$work/bin/kursy-cli" "$@" >"$out" 2>"$work/err" </dev/null || got=$?
    local first
    first=$(head -n 1 "$([ "$stream" = out ] && echo "$work/out" || echo "$err")")
    if [ "$got" != "$status" ] || [ "$first" != "$expected" ]; then
        echo "FAIL $locale $*: status $got (expected $status), first line: $first" >&2
        echo "     expected: $expected" >&2
        failures=$((failures + 1))
    else
        echo "ok   $locale $*: $first"
    fi
}

for locale in ru_RU.UTF-8 C; do
    case_ "$locale" 0 out "Использование: kursy-cli [--format tsv|csv|json] [ДАТА]" --help
    case_ "$locale" 2 err "kursy-cli: неизвестный параметр «--proxy»" --proxy
    case_ "$locale" 2 err "kursy-cli: «1990-01-01» вне диапазона с 1992-07-01 по $(date -d tomorrow +%F)" 1990-01-01
    case_ "$locale" 3 full "kursy-cli: вывод не удалось записать: На устройстве не осталось свободного места" --version
    case_ "$locale" 1 err "Курсы валют не загружены!" 2012-09-01
    case_ "$locale" 2 err "kursy-cli: --from и --to нужны только с --currency" --from 2018-09-01
    case_ "$locale" 1 err "Динамика курса не загружена!" --currency USD
    case_ "$locale" 2 err "kursy-cli: в шапке нет столбца date, дата: назовите его через --date-column" --convert "$work/nodate.csv"
    case_ "$locale" 2 err "kursy-cli: не удаётся прочитать «$work/none.csv»: Нет такого файла или каталога" --convert "$work/none.csv"
    case_ "$locale" 1 err "Курсы валют не загружены!" --convert "$work/usd.csv"
    case_ "$locale" 4 err "Не пересчитано строк: 1 из 2" --convert "$work/rub.csv"
    case_ "$locale" 4 out $'date\tcurrency\tamount\tКурс на\tЕдиниц\tКурс\tСумма, руб.\tПримечание' --format tsv --convert "$work/rub.csv"
done
locale=en_US.UTF-8
case_ "$locale" 0 out "Usage: kursy-cli [--format tsv|csv|json] [DATE]" --help
case_ "$locale" 2 err "kursy-cli: unknown option '--proxy'" --proxy
case_ "$locale" 2 err "kursy-cli: '1990-01-01' is outside the range 1992-07-01 to $(date -d tomorrow +%F)" 1990-01-01
case_ "$locale" 3 full "kursy-cli: the output could not be written: No space left on device" --version
case_ "$locale" 1 err "Курсы валют не загружены!" 2012-09-01
case_ "$locale" 2 err "kursy-cli: --from and --to need --currency" --from 2018-09-01
case_ "$locale" 1 err "Динамика курса не загружена!" --currency USD
case_ "$locale" 2 err "kursy-cli: the header row has no column date, дата: name it with --date-column" --convert "$work/nodate.csv"
case_ "$locale" 1 err "Курсы валют не загружены!" --convert "$work/usd.csv"
case_ "$locale" 4 err "Rows not converted: 1 of 2" --convert "$work/rub.csv"
# No catalogue for German: the messages are English, and so is the system's reason inside one,
# though the system speaks German there.
locale=de_DE.UTF-8
case_ "$locale" 0 out "Usage: kursy-cli [--format tsv|csv|json] [DATE]" --help
case_ "$locale" 3 full "kursy-cli: the output could not be written: No space left on device" --version

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed" >&2; exit 1; }
