#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the Debian source package and the binary packages k52-calculator and k52-screen from
# debian/ with dpkg-buildpackage, the way a distribution does: the distribution's compiler and
# linker flags (every hardening feature), for /usr, without tests or benchmarks, binaries
# stripped. It builds in a clean copy of the source (the files git knows, committed or not)
# named BUILD_FOLDER/k52-calculator-<version>, and writes the .dsc, .tar.xz, .debs, .buildinfo
# and .changes into BUILD_FOLDER.
#
# The packages are reproducible: every time stamp is SOURCE_DATE_EPOCH, the time of the last
# commit when it is unset (the changelog's date outside a git checkout), and the
# distribution's flags map the source folder, and so the build folder inside it, out of the
# debug info; two builds in different folders give the same bytes.
# Usage: scripts/package.sh [BUILD_FOLDER [DPKG_BUILDPACKAGE_OPTION]...] (build-deb by default;
# -b builds the binary packages only)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-deb}
shift || true
umask 022

version=$(dpkg-parsechangelog -S Version)
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
    else
        SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -S Timestamp)
    fi
fi
export SOURCE_DATE_EPOCH
case " ${DEB_BUILD_OPTIONS:-} " in
*" parallel="*) ;;
*) export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=${K52_JOBS:-$(nproc)}" ;;
esac

src=$dir/k52-calculator-$version
mkdir -p "$dir"
rm -rf "$src"
rm -f "$dir"/k52-calculator_"$version"* "$dir"/k52-screen_"$version"*
mkdir "$src"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
        tar --null -T - -cf - | tar -xf - -C "$src"
else
    tar --exclude-vcs --exclude='./build*' --exclude='./obj-*' --exclude="./$dir" -cf - . |
        tar -xf - -C "$src"
fi
# Installed files keep their source's time; a checkout's times are those of the checkout.
find "$src" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
(cd "$src" && dpkg-buildpackage -us -uc "$@")
