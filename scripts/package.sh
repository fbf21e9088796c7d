#!/usr/bin/env bash
# Builds the Debian package from debian/ with Debian's own tools (dpkg-buildpackage, debhelper)
# and prints the path of the .deb; the build's own output goes to standard error.
#   scripts/package.sh [DIR]    DIR (default: build/deb of the checkout) receives a clean copy
#                               of the checkout, built there, and the .deb beside it
# The copy holds the checkout's tracked files as they are now, so nothing of a build folder or an
# untracked file reaches the package, and dpkg-buildpackage writes its results into DIR.
set -euo pipefail
checkout=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$checkout/build/deb}")
cd "$checkout"

version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg --print-architecture)
source=$out/kursy-$version

# Only what an earlier run left here goes: DIR may hold other things.
mkdir -p "$out"
rm -rf "$source" "$out"/kursy_"$version"_* "$out"/kursy-dbgsym_"$version"_*
mkdir "$source"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # Tracked files, with their changes; a tracked file deleted in the work tree is left out.
    git ls-files -z | while IFS= read -r -d '' file; do
        if [ -e "$file" ] || [ -L "$file" ]; then printf '%s\0' "$file"; fi
    done | tar --null -T - -cf - | tar -xf - -C "$source"
else
    tar --exclude=./build --exclude=./.git -cf - . | tar -xf - -C "$source"
fi

(cd "$source" && dpkg-buildpackage -us -uc -b -J"$(nproc)") >&2

deb=$out/kursy_${version}_$arch.deb
[ -f "$deb" ] || { echo "package.sh: dpkg-buildpackage made no $deb" >&2; exit 1; }
echo "$deb"
