#!/usr/bin/env bash
# kursy-cli's peak memory and time, in each format: GNU time's figures for one run per format
# against a loopback nginx that answers every day with a body of many rows; then the worst text
# within the bounds, a Name (and a series' text) of about 64 MiB of "№" behind a header of about
# 64 MiB and behind none (bench/hostile_answers.py), for the day's rates and for a series. Every
# peak must stay under 1 GiB.
# Usage: bench/cli_memory.sh [BUILD_DIR] [EMPTY_ROWS]
# (defaults: build/default, 2097100 empty rows and one real row: 18.9 MB, within the load's bounds)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../scripts/e2e/peers.sh
. "$here/../scripts/e2e/peers.sh"
peers_loopback_only "${BASH_SOURCE[0]}" "$@"

build=$(cd "${1:-$here/../build/default}" && pwd)
rows=${2:-2097100}
[ -x /usr/bin/time ] || { echo "cli_memory: /usr/bin/time is missing (scripts/setup.sh installs it)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/kursy-cli-memory.XXXXXX")
hostile=
cleanup() {
    [ -z "$hostile" ] || kill "$hostile" 2>/dev/null || true
    peers_stop || true
    rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/fixtures" "$work/cli"
"$build/bench/rates_body" "$rows" >"$work/fixtures/daily_default_cp1251.xml"
cp "$build/cli/kursy-cli" "$work/cli/"
peers_start --no-squid --fixtures "$work/fixtures"
printf '[Proxy]\nIP=127.0.0.1\nPort=%s\n' "$NGINX_PORT" >"$work/cli/proxy.ini"

printf 'body: %s bytes, %s empty rows and one real row\n' \
    "$(stat -c %s "$work/fixtures/daily_default_cp1251.xml")" "$rows"
# One run: its peak in MiB, seconds, output bytes and exit status.
measure() {
    local label=$1
    shift
    local status=0
    LC_ALL=C.UTF-8 /usr/bin/time -v -o "$work/time" "$work/cli/kursy-cli" "$@" \
        >"$work/out" 2>"$work/err" || status=$?
    kib=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$work/time")
    elapsed=$(sed -n 's/^[[:space:]]*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time")
    seconds=$(awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; printf "%.2f", s }' <<<"$elapsed")
    printf '%-22s %12.1f %10s %14s %6s\n' "$label" "$(awk "BEGIN { print $kib / 1024 }")" \
        "$seconds" "$(stat -c %s "$work/out")" "$status"
    rm -f "$work/out"
}

printf '%-22s %12s %10s %14s %6s\n' format peak_MiB seconds output_bytes status
for format in tsv csv json; do
    # A day the nginx names no document for: the generated one.
    measure "$format" --format "$format" 2012-09-02
done

printf '\na Name of about 64 MiB of "\xe2\x84\x96", and a series text of 60 MiB\n'
printf '%-22s %12s %10s %14s %6s\n' case peak_MiB seconds output_bytes status
for header in 64 0; do
    python3 "$here/hostile_answers.py" "$header" >"$work/port" &
    hostile=$!
    # Making its documents takes a while on a busy machine.
    for _ in $(seq 600); do [ -s "$work/port" ] && break; sleep 0.2; done
    [ -s "$work/port" ] || { echo "cli_memory: the hostile server did not start" >&2; exit 1; }
    printf '[Proxy]\nIP=127.0.0.1\nPort=%s\n' "$(cat "$work/port")" >"$work/cli/proxy.ini"
    for format in tsv csv json; do
        measure "day $format h${header}M" --format "$format" 2012-09-02
        measure "series $format h${header}M" --format "$format" --currency USD \
            --from 2012-09-01 --to 2012-09-04
    done
    kill "$hostile"
    wait "$hostile" 2>/dev/null || true
    hostile=
    rm -f "$work/port"
done
