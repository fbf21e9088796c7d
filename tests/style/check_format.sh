#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it with the project's
# .clang-format, naming each file and line.
#   check_format.sh SOURCE_DIR CLANG_FORMAT
set -euo pipefail
source_dir=$1 clang_format=$2
cd "$source_dir"

# Tracked files only: a build folder or a stray scratch file is not the project's code.
mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
[ ${#files[@]} -gt 0 ] || { echo "check_format.sh: no C++ files tracked in $source_dir" >&2; exit 2; }
"$clang_format" --style=file --dry-run --Werror "${files[@]}"
