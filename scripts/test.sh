#!/usr/bin/env bash
# Sets everything up and runs every test: the normal build (unit, gui, e2e), then the
# AddressSanitizer + UndefinedBehaviorSanitizer build (unit, gui), then every fuzz target for
# a short run, so a broken target fails here.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake --preset default
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs" -LE e2e

scripts/fuzz.sh 20
