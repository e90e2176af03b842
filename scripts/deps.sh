#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs the Debian packages a task needs, only when some are missing:
#   scripts/deps.sh run    building and running the programs (scripts/run.sh)
#   scripts/deps.sh test   that, and the tests, sanitizers, fuzzing and package checks
#   scripts/deps.sh windows  that, and the Windows cross build of k52-screen, Wine and the zip
# As root it uses apt-get; otherwise it uses sudo if it can, and else says what to install.
set -euo pipefail

# The window's build paints its pictures with Liberation Sans, which it also falls back on; it
# reads reports back (their text and attached inputs) with poppler's Qt binding. The core decides
# verdicts with GMP's exact rationals; the Windows build, for which Debian has no GMP, with
# Boost.Multiprecision's, header-only (libboost-dev, whose headers serve the cross compiler too).
packages=(cmake make g++ qt6-base-dev libgl-dev fonts-liberation pkg-config libpoppler-qt6-dev libgmp-dev)
case "${1:-}" in
run) ;;
test)
    packages+=(
        libgtest-dev libgmock-dev googletest libbenchmark-dev qt6-base-private-dev
        libx11-dev libxdamage-dev libxtst-dev xvfb xauth x11-utils xdotool fonts-dejavu-core poppler-utils
        fonts-freefont-ttf imagemagick
        clang-14 libfuzzer-14-dev libclang-rt-14-dev lld clang-format valgrind mandoc
        dpkg-dev build-essential debhelper file lintian appstream desktop-file-utils strace
    )
    ;;
windows)
    packages+=(g++-mingw-w64-x86-64 libboost-dev wine64 googletest mandoc zip)
    ;;
*)
    echo "usage: scripts/deps.sh run|test|windows" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    as_root=(sudo)
else
    echo "Missing packages: ${missing[*]}" >&2
    if command -v sudo >/dev/null; then
        echo "Install them with: sudo apt-get install ${missing[*]}" >&2
    else
        echo "Install them as root: apt-get install ${missing[*]}" >&2
    fi
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
