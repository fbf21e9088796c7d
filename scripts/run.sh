#!/usr/bin/env bash
# Sets everything up, builds, and runs the desktop program.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)" --target kursy kursy-cli
exec build/default/app/kursy
