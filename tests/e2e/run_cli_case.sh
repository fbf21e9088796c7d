#!/usr/bin/env bash
# One end-to-end case of kursy-cli: starts the peers (scripts/e2e/peers.sh), puts a copy of the
# program into a temporary folder beside a proxy.ini naming the squid (or the nginx itself), runs it
# for a day (or a currency's series) in the C locale (or another), and compares what it prints and
# how it ends; then stops the peers.
#
#   run_cli_case.sh --cli PATH --guard PATH [--via squid|nginx] [--format F] [--date TEXT]
#                   [--currency CODE [--from TEXT] [--to TEXT]]
#                   [--convert FILE [--date-column COL]] [--status N] [--stderr TEXT]
#                   [--requests N]
#                   [--locale NAME] [--requested DAY] (--expect FILE | --fail) [--keepalive-check]
#                   [--in-place ROOT]
# --guard: kursy-guarded-run of tests/support, which runs the copy only beside a loopback proxy.
# --date: the program's argument; none means today. --expect: the whole standard output, UTF-8;
# @TODAY@ in it stands for today's date text. --fail: the load fails (message, exit 1).
# --locale: runs in that locale (en_US.UTF-8, say), compiled for the run, instead of C.
# --currency, --from, --to: the program's options for a series, passed on as they are.
# --convert, --date-column: the program's options for a table of payments, passed on as they are.
# --status: the exit status expected with --expect (0 by default); --stderr: the whole standard
# error expected then (none by default). --requests: how many requests the nginx must have got
# from the program.
# --requested: the nginx must have been asked for date_req=DAY (with --currency: for the series
# query DAY, "date_req1=...&date_req2=...&VAL_NM_RQ=...").
# --keepalive-check: first shows that the squid keeps a kept-alive client connection open, so that
# the run proves the program ends without waiting for the squid to close it.
# --in-place: runs PATH where it is, inside the unpacked tree ROOT (through its links, as a user
# starts an installed program), and writes the settings into the file that the proxy.ini beside
# the program leads to, which must lie inside ROOT.
# KURSY_E2E_TIMEOUT (s, default 20) bounds the run; reaching it fails the case.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source-path=SCRIPTDIR/../../scripts/e2e source=peers.sh
source "$here/../../scripts/e2e/peers.sh"

# On a root shell, the whole case runs in a network namespace of its own.
peers_loopback_only "${BASH_SOURCE[0]}" "$@"

cli='' guard='' via=squid format='' date='' expect='' fail=0 keepalive_check=0 locale=''
requested='' root='' series_args=() convert_args=() expected_status=0 expected_stderr=''
expected_requests=''
while [ $# -gt 0 ]; do
    case $1 in
        --cli) cli=$2; shift ;;
        --guard) guard=$2; shift ;;
        --format) format=$2; shift ;;
        --via) via=$2; shift ;;
        --date) date=$2; shift ;;
        --locale) locale=$2; shift ;;
        --requested) requested=$2; shift ;;
        --expect) expect=$2; shift ;;
        --fail) fail=1 ;;
        --keepalive-check) keepalive_check=1 ;;
        --in-place) root=$2; shift ;;
        --currency | --from | --to) series_args+=("$1" "$2"); shift ;;
        --convert | --date-column) convert_args+=("$1" "$2"); shift ;;
        --status) expected_status=$2; shift ;;
        --stderr) expected_stderr=$2; shift ;;
        --requests) expected_requests=$2; shift ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
    shift
done
[ -x "$cli" ] || { echo "no program at '$cli'" >&2; exit 2; }
[ -x "$guard" ] || { echo "no kursy-guarded-run at '$guard'" >&2; exit 2; }
[ $fail -eq 1 ] || [ -f "$expect" ] || { echo "no expected output '$expect'" >&2; exit 2; }

failures=0
problem() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

work=$(mktemp -d "${TMPDIR:-/tmp}/kursy-e2e.XXXXXX") || exit 1
finish() {
    local status=$?
    peers_stop || status=1
    rm -rf "$work"
    exit $status
}
trap finish EXIT
trap 'exit 130' INT TERM

peers_failed() {
    echo "FAIL: the peers did not start" >&2
    tail -n 20 "$PEERS_DIR/nginx-error.log" "$PEERS_DIR/squid/squid-cache.log" >&2 2>/dev/null
    exit 1
}
if [ "$via" = nginx ]; then
    peers_start --no-squid || peers_failed
    proxy_port=$NGINX_PORT
else
    peers_start || peers_failed
    proxy_port=$SQUID_PORT
fi

mkdir -p "$work/bin" "$work/cwd"
run_locale=(LC_ALL=C)
if [ -n "$locale" ]; then
    # shellcheck source-path=SCRIPTDIR source=compiled_locale.sh
    source "$here/compiled_locale.sh"
    words=$(compiled_locale "$locale" "$work/locale") || {
        echo "FAIL: $locale cannot be compiled (scripts/setup.sh installs locales)" >&2
        exit 1
    }
    read -r -a run_locale <<<"$words"
fi
settings="[Proxy]\nIP=127.0.0.1\nPort=$proxy_port\n"
if [ -n "$root" ]; then
    root=$(realpath "$root")
    program=$cli
    settings_file=$(realpath -m "$(dirname "$(realpath "$cli")")/proxy.ini")
    case $settings_file in
        "$root"/*) ;;
        *) echo "FAIL: the proxy.ini of $cli leads to $settings_file, outside $root" >&2; exit 1 ;;
    esac
    [ -f "$settings_file" ] || { echo "FAIL: $settings_file is no file" >&2; exit 1; }
    # shellcheck disable=SC2059 # the settings are the format
    printf "$settings" >"$settings_file"
else
    program=$work/bin/kursy-cli
    cp "$cli" "$program"
    # shellcheck disable=SC2059
    printf "$settings" >"$work/bin/proxy.ini"
fi

if [ $keepalive_check -eq 1 ]; then
    # The request as the program sends it through a proxy; the squid must answer and then hold on.
    request=$'GET http://www.cbr.ru/scripts/XML_daily.asp?date_req=15.03.2022 HTTP/1.0\r\n'
    request+=$'Proxy-Connection: Keep-Alive\r\nHost: www.cbr.ru\r\n\r\n'
    peers_exchange "$proxy_port" "$request" 1 >"$work/keepalive.txt"
    held=$?
    grep -qi $'^Connection: keep-alive\r$' "$work/keepalive.txt" ||
        problem "the squid did not answer with Connection: keep-alive"
    [ $held -eq 124 ] || problem "the squid closed a kept-alive connection after its answer"
fi

args=("${series_args[@]}" "${convert_args[@]}")
[ -z "$format" ] || args+=(--format "$format")
[ -z "$date" ] || args+=("$date")
today_before=$(LC_ALL=C date +%d.%m.%Y)
(cd "$work/cwd" && env -u LANG -u LANGUAGE -u LC_TIME -u LC_CTYPE -u http_proxy -u HTTP_PROXY \
    "${run_locale[@]}" timeout "${KURSY_E2E_TIMEOUT:-20}" "$guard" "$program" "${args[@]}" \
    >"$work/stdout" 2>"$work/stderr")
status=$?
today_after=$(LC_ALL=C date +%d.%m.%Y)

if [ $status -eq 124 ]; then
    problem "kursy-cli did not end within ${KURSY_E2E_TIMEOUT:-20} s"
elif [ $fail -eq 1 ]; then
    [ $status -eq 1 ] || problem "exit status $status, expected 1"
    [ ! -s "$work/stdout" ] || problem "standard output not empty: $(head -c 300 "$work/stdout")"
    message=$(cat "$work/stderr")
    expected_message="Курсы валют не загружены!"
    [ ${#series_args[@]} -eq 0 ] || expected_message="Динамика курса не загружена!"
    [ "$message" = "$expected_message" ] ||
        problem "standard error is '$message', expected '$expected_message'"
else
    [ $status -eq "$expected_status" ] || problem "exit status $status, expected $expected_status"
    [ "$(cat "$work/stderr")" = "$expected_stderr" ] ||
        problem "standard error is '$(head -c 300 "$work/stderr")', expected '$expected_stderr'"
    matched=0
    for today in "$today_before" "$today_after"; do
        sed "s/@TODAY@/$today/g" "$expect" >"$work/expected"
        cmp -s "$work/expected" "$work/stdout" && matched=1
    done
    [ $matched -eq 1 ] || {
        problem "standard output differs from $(basename "$expect")"
        diff -u "$work/expected" "$work/stdout" | head -40 >&2
    }
fi

# Whatever the outcome, the peers saw it all: the nginx got the program's requests, and the squid
# sent every one of them to its parent, none straight to an origin.
asked='XML_daily.asp?date_req='
[ ${#series_args[@]} -eq 0 ] && [ ${#convert_args[@]} -eq 0 ] || asked='XML_valFull.asp?d=0'
grep -qF "\"GET http://www.cbr.ru/scripts/$asked" "$PEERS_DIR/nginx-access.log" ||
    problem "the nginx received no request for $asked"
if [ -n "$requested" ]; then
    query="XML_daily.asp?date_req=$requested"
    [ ${#series_args[@]} -eq 0 ] && [ ${#convert_args[@]} -eq 0 ] || query="XML_dynamic.asp?$requested"
    grep -qF "\"GET http://www.cbr.ru/scripts/$query HTTP/" "$PEERS_DIR/nginx-access.log" ||
        problem "the nginx was not asked for $query"
fi
if [ -n "$expected_requests" ]; then
    made=$(grep -c '"GET http://www.cbr.ru/scripts/' "$PEERS_DIR/nginx-access.log")
    [ "$made" -eq "$expected_requests" ] ||
        problem "the nginx got $made requests, expected $expected_requests"
fi
if [ "$via" = squid ]; then
    ! grep -Eq 'HIER_DIRECT|ORIGINAL_DST' "$PEERS_DIR/squid/squid-access.log" ||
        problem "the squid went to an origin itself instead of to its parent"
fi

if [ $failures -gt 0 ]; then
    echo "--- nginx access log" >&2
    cat "$PEERS_DIR/nginx-access.log" >&2
    [ "$via" = nginx ] || { echo "--- squid access log" >&2; cat "$PEERS_DIR/squid/squid-access.log" >&2; }
    echo "--- standard error of kursy-cli" >&2
    cat "$work/stderr" >&2
    exit 1
fi
echo "ok"
