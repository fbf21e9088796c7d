#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need; only what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

# What the programs' build needs is the Build-Depends of debian/control, read from there so that
# the package build and this list cannot part: names only, without versions, architectures and
# build profiles; debhelper-compat is debhelper's.
build_depends() {
  sed -n '/^Build-Depends:/,/^[^ ]/{ s/^Build-Depends://; /^[^ ]/d; p }' debian/control |
    tr ',' '\n' | sed 's/([^)]*)//g; s/\[[^]]*\]//g; s/<[^>]*>//g; s/|.*//; s/[[:space:]]//g' |
    sed 's/^debhelper-compat$/debhelper/' | grep .
}
mapfile -t build_packages < <(build_depends)

packages=(
  "${build_packages[@]}"
  build-essential ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev clang-format clang-tidy
  nginx-light squid iproute2
  xvfb xauth fonts-dejavu-core imagemagick x11-utils xdotool xclip python3
  locales groff-base time
  qt6-translations-l10n desktop-file-utils appstream lintian dpkg-dev file
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  # The daemons of nginx and squid are never used as services: the tests start their own on loopback.
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
