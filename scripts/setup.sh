#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need; only what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

# What the programs' build needs is the Build-Depends of debian/control, which apt installs from
# there itself (build-dep of this folder), so that the package build and this list cannot part.
# The rest is what the tests, the benchmarks, the fuzzers and the demo run besides.
packages=(
  ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev clang-format clang-tidy
  nginx-light squid iproute2
  xvfb xauth fonts-dejavu-core imagemagick x11-utils xdotool xclip python3
  locales groff-base time
  qt6-translations-l10n desktop-file-utils appstream lintian dpkg-dev file
)

# Names that installed packages provide count as installed: Debian 13's qt6-base-dev provides
# libqt6opengl6-dev, which Debian 12 ships apart (its Qt Charts needs it and does not say so).
provided=$(dpkg-query -W -f='${Status}|${Provides}\n' 2>/dev/null |
  sed -n 's/^install ok installed|//p' | tr ',' '\n' | sed 's/([^)]*)//g; s/[[:space:]]//g' | grep . || true)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' ||
    grep -qxF "$p" <<<"$provided" || missing+=("$p")
done
# dpkg-checkbuilddeps comes with dpkg-dev, which a fresh system lacks.
build_satisfied() {
  command -v dpkg-checkbuilddeps >/dev/null && dpkg-checkbuilddeps 2>/dev/null
}

if [ ${#missing[@]} -gt 0 ] || ! build_satisfied; then
  # sudo would drop an exported DEBIAN_FRONTEND.
  as_root=(env DEBIAN_FRONTEND=noninteractive)
  [ "$(id -u)" -eq 0 ] || as_root=(sudo "${as_root[@]}")
  "${as_root[@]}" apt-get update -q
  "${as_root[@]}" apt-get build-dep -y -q --no-install-recommends ./
  # The daemons of nginx and squid are never used as services: the tests start their own on loopback.
  [ ${#missing[@]} -eq 0 ] || "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
