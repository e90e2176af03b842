#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Cross-builds the core and k52-screen for 64-bit Windows with MinGW-w64
# (cmake/mingw-w64-x86_64.cmake; GoogleTest from the sources of Debian's package googletest),
# runs their test suites under Wine, and runs the commands of the README's batch-screening
# examples with k52-screen.exe under Wine and with the Linux program: the same bytes, and a
# file named in UTF-8 beyond any ANSI code page read and written under its name.
# Usage: scripts/check-windows.sh [BUILD_FOLDER [LINUX_K52_SCREEN]] (build-windows and
# build/cli/k52-screen by default)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-windows}
linux=$(realpath "${2:-build/cli/k52-screen}")
jobs=$(nproc)

fail() {
    echo "check-windows: $*" >&2
    exit 1
}

# A Wine configuration of the build's own, quiet, without the .NET and HTML engines it would
# offer to fetch; made before the tests run, so that no test waits for it.
mkdir -p "$dir"
export WINEPREFIX=$PWD/$dir/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
"$wine" wineboot --init >/dev/null 2>&1 || fail "Wine ($wine) could not make its configuration"

# One CTest test per GoogleTest program: Wine starts a program in about a tenth of a second,
# which a test per case would pay over a thousand times. The test programs' own files at -O1,
# compiled in two thirds of the time; the core and k52-screen.exe, which the zip takes, as
# Release builds them.
cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DK52_BUILD_GUI=OFF -DK52_BUILD_BENCH=OFF -DBUILD_TESTING=ON \
    -DK52_TESTS_PER_PROGRAM=ON -DK52_GTEST_SOURCE=/usr/src/googletest -DK52_TEST_COMPILE_OPTIONS=-O1
cmake --build "$dir" -j "$jobs"
(cd "$dir" && ctest --no-tests=error --output-on-failure -j "$jobs")

# The README's commands, run by sh in a scratch folder with the examples, once with each
# program as k52-screen.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/linux" "$scratch/windows"
ln -s "$linux" "$scratch/linux/k52-screen"
printf '#!/bin/sh\nexec "%s" "%s" "$@"\n' "$wine" "$(realpath "$dir/cli/k52-screen.exe")" \
    >"$scratch/windows/k52-screen"
chmod +x "$scratch/windows/k52-screen"
cp -r examples "$scratch/"
commands=$(awk '/^## Batch screening/ { s = 1; next } /^## / { s = 0 } s' README.md |
    awk '/^```console/ { b = 1; next } /^```/ { b = 0 } b && /^\$ / { print substr($0, 3) }')
[ -n "$commands" ] || fail "no example commands found in the README"
run() { (cd "$scratch" && PATH="$scratch/$1:$PATH" sh -c "$2"); }
while IFS= read -r command; do
    run linux "$command" >"$scratch/linux.out" 2>&1 || true
    run windows "$command" >"$scratch/windows.out" 2>&1 || true
    cmp "$scratch/linux.out" "$scratch/windows.out" ||
        fail "'$command' printed other bytes under Wine: see diff $scratch/{linux,windows}.out"
done <<<"$commands"

# A name in Latin, CJK and Cyrillic letters, which no single ANSI code page holds.
name="Größe 日本 Ж"
cp examples/sites.csv "$scratch/$name.csv"
run windows "k52-screen -o '$name screened.csv' '$name.csv'" 2>/dev/null || [ $? -eq 1 ] ||
    fail "k52-screen.exe could not screen '$name.csv'"
run linux "k52-screen '$name.csv'" >"$scratch/linux.out" 2>/dev/null || true
cmp "$scratch/linux.out" "$scratch/$name screened.csv" ||
    fail "k52-screen.exe did not write '$name screened.csv' as the Linux program does"
echo "check-windows: the Windows build passes its tests and prints the Linux program's bytes"
