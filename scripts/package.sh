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
#
# Without dpkg-buildpackage options, and where the MinGW-w64 cross compiler is installed
# (scripts/deps.sh windows), it also writes BUILD_FOLDER/k52-screen-<version>-windows-x86_64.zip:
# k52-screen.exe cross-built from the same copy (one file, the C and C++ runtimes linked in), its
# manual page as HTML, the licence and the example CSV files, with the same bytes every time.
# K52_WINDOWS_BUILD names a Windows build of the same sources to take k52-screen.exe from
# instead (the test command's, whose program passed its tests under Wine).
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

[ $# -eq 0 ] && command -v x86_64-w64-mingw32-g++-posix >/dev/null || exit 0
windows=${K52_WINDOWS_BUILD:-$dir/windows-build}
zipped=k52-screen-$version-windows-x86_64
if [ -z "${K52_WINDOWS_BUILD:-}" ]; then
    cmake -S "$src" -B "$windows" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DK52_BUILD_GUI=OFF -DK52_BUILD_BENCH=OFF -DBUILD_TESTING=OFF \
        >"$windows.log"
    cmake --build "$windows" -j "${K52_JOBS:-$(nproc)}" --target k52-screen >>"$windows.log"
fi
staging=$dir/windows-zip
rm -rf "$staging" "$dir/$zipped.zip"
mkdir -p "$staging/$zipped/examples"
x86_64-w64-mingw32-strip -o "$staging/$zipped/k52-screen.exe" "$windows/cli/k52-screen.exe"
mandoc -Thtml "$src/cli/k52-screen.1" >"$staging/$zipped/k52-screen.html"
cp "$src/LICENSE" "$staging/$zipped/LICENSE.txt"
cp "$src/examples/"*.csv "$staging/$zipped/examples/"
# zip keeps local times: the same moment in UTC, the entries in a fixed order, no extra fields.
find "$staging" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
(cd "$staging" && find "$zipped" -type f | LC_ALL=C sort | TZ=UTC zip -X -D -q "../$zipped.zip" -@)
echo "package.sh: $dir/$zipped.zip"
