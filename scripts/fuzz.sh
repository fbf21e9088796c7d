#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each for SECONDS (default 600) on inputs of up to MAX_LEN
# bytes (default 262144: room for a document past every small bound), starting from the seeds
# in fuzz/corpus/<target>/, and for the rates document and the series also from the documents of
# tests/fixtures/.
# What a run finds is left in build/fuzz/findings/<target>/ and fails the script. The seeds in the
# repo are never written: each run grows a scratch copy.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
max_len=${2:-262144}
for number in "$seconds" "$max_len"; do
  case $number in '' | *[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS [MAX_LEN]]" >&2; exit 2 ;; esac
done

scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

work=build/fuzz/runs
findings=build/fuzz/findings
failed=()
for source in fuzz/*_fuzz.cpp; do
  target=$(basename "$source" .cpp)
  corpus="$work/$target"
  rm -rf "$corpus" "${findings:?}/$target"
  mkdir -p "$corpus" "$findings/$target"
  [ -d "fuzz/corpus/$target" ] && cp -r "fuzz/corpus/$target/." "$corpus/"
  # The fixtures are real and made answers of the service: kept once, in tests/fixtures/.
  if [ "$target" = rates_document_fuzz ]; then
    find tests/fixtures -maxdepth 1 -type f ! -name '*.md' -exec cp {} "$corpus/" \;
  fi
  if [ "$target" = series_document_fuzz ]; then
    find tests/fixtures -maxdepth 1 -type f \( -name 'dynamic_*' -o -name 'valfull_*' \) \
      -exec cp {} "$corpus/" \;
  fi
  dict=()
  [ -f "fuzz/${target%_fuzz}.dict" ] && dict=(-dict="fuzz/${target%_fuzz}.dict")

  echo "== $target: ${seconds} s" >&2
  # A slow input is a finding too: reading stays linear in the size of what came.
  if ! "build/fuzz/fuzz/$target" "$corpus" "${dict[@]}" -max_total_time="$seconds" \
      -max_len="$max_len" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$findings/$target/" 2> "$findings/$target/log"; then
    failed+=("$target")
    tail -n 40 "$findings/$target/log" >&2
  fi
  grep -E '^stat::(number_of_executed_units|peak_rss_mb)|^#[0-9]+ +DONE' "$findings/$target/log" >&2 || true
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz findings in: ${failed[*]} (see $findings/)" >&2
  exit 1
fi
