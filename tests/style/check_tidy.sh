#!/usr/bin/env bash
# Runs clang-tidy, with the checks of the project's .clang-tidy, over every translation unit of
# one folder in the build's compile_commands.json; any finding fails.
#   check_tidy.sh SOURCE_DIR BUILD_DIR FOLDER CLANG_TIDY
set -euo pipefail
source_dir=$1 build_dir=$2 folder=$3 clang_tidy=$4

# The build's own list, so each file is checked with the flags it is compiled with; files the
# build makes (moc, resources) lie outside the source folder and are left out.
mapfile -d '' files < <(python3 - "$build_dir/compile_commands.json" "$source_dir/$folder/" <<'PY'
import json, os, sys
db, prefix = sys.argv[1], os.path.realpath(sys.argv[2]) + os.sep
seen = set()
for entry in json.load(open(db)):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    if path.startswith(prefix) and path not in seen:
        seen.add(path)
        sys.stdout.write(path + "\0")
PY
)
[ ${#files[@]} -gt 0 ] || { echo "check_tidy.sh: nothing of $folder/ in $build_dir" >&2; exit 2; }
"$clang_tidy" -p "$build_dir" --quiet --warnings-as-errors='*' "${files[@]}"
