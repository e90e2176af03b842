#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs what is missing, checks that the C++ sources are formatted, builds everything and
# runs every test: the ordinary build; the core and k52-screen cross-built for Windows and
# tested under Wine; the Debian packages and their checks; the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer; and a short run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
# Each stage prints its own time and the time so far, to keep the whole run well under 15 minutes
# on a 2-core machine (768 s measured).
stage() {
    echo "test.sh: $1 took $(($SECONDS - $2)) s, $SECONDS s in all" >&2
}
began=$SECONDS
./scripts/deps.sh test
./scripts/deps.sh windows
stage "installing packages" "$began"

# Every C++ file must be as clang-format leaves it (scripts/format.sh formats them).
./scripts/format.sh --check

# A suite that finds no test (a tree configured without them, as scripts/run.sh leaves build/)
# fails instead of passing empty.
jobs=$(nproc)
suite() { ctest --no-tests=error --output-on-failure -j "$jobs" "$@"; }

# The sanitizer tree and the fuzzing depend on nothing else: they run beside the other stages,
# whose configuring, linking, packaging and lintian leave cores idle much of the time. Their
# output goes to build-asan/test.log: their stage times are shown at the end, and on a failure
# the end of the log.
#
# Sanitizers: the suite built with clang's AddressSanitizer and UndefinedBehaviorSanitizer
# (line tables only, unoptimised but for the core and k52-screen, which the fuzz targets need
# fast; each GoogleTest program one test of all its cases), the fuzz targets in the same tree
# so that the core and k52-screen are compiled once for both. The first report stops the program, so the test (or the build step) that
# triggered it fails. Leaks inside system libraries are suppressed by name, ours are not.
# Fuzzing: 30 s on every core, shared by the targets (each at least 10 s, at most 30 s, so 10 s
# on 2 cores and 30 s from 6 cores on; K52_FUZZ_SECONDS sets each target's time instead), each
# on a scratch copy of its seed corpus in build-asan/fuzz/run.
targets=$(grep -c '^ *k52_add_fuzzer(' fuzz/CMakeLists.txt)
fuzz_seconds=$((30 * (jobs < targets ? jobs : targets) / targets))
fuzz_seconds=${K52_FUZZ_SECONDS:-$((fuzz_seconds < 10 ? 10 : fuzz_seconds))}
sanitized() {
    local began=$SECONDS
    export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp
    cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O0 -gline-tables-only" -DK52_SANITIZE=ON \
        -DK52_TESTS_PER_PROGRAM=ON -DK52_BUILD_BENCH=OFF -DK52_FUZZ=ON \
        -DK52_FUZZ_SECONDS="$fuzz_seconds" -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld
    cmake --build build-asan -j "$jobs"
    (cd build-asan && QT_QPA_PLATFORM=offscreen suite -LE fuzz)
    stage "sanitizer build and tests" "$began"
    began=$SECONDS
    (cd build-asan && suite -L fuzz)
    stage "fuzzing, $fuzz_seconds s a target" "$began"
}
# A process group of its own, so that a failure here stops it with everything it started.
set -m
mkdir -p build-asan
sanitized >build-asan/test.log 2>&1 &
sanitizer_lane=$!
set +m
trap 'kill -- "-$sanitizer_lane" 2>/dev/null || true' EXIT

# The ordinary build: first the two programs the stages below need (k52-screen to compare the
# Windows program with, the window probe to check the unpacked window with), the rest and its
# tests at the end, where its compiling keeps both lanes' cores busy. The test programs' own
# files at -O1, compiled in two thirds of the time; what they test as Release builds it.
began=$SECONDS
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DK52_BUILD_BENCH=ON \
    -DK52_TEST_COMPILE_OPTIONS=-O1
cmake --build build -j "$jobs" --target k52-screen k52-window-probe
stage "building k52-screen and the window probe" "$began"

# Windows: the core and k52-screen cross-built with MinGW-w64, their test suites run under
# Wine, and the README's screening examples compared byte for byte with the Linux program's.
began=$SECONDS
./scripts/check-windows.sh build-windows build/cli/k52-screen
stage "Windows build and tests under Wine" "$began"

# Packages: the source and binary packages built from debian/ as a distribution would (the
# core's and k52-screen's tests run in the build), built again in another folder and compared
# byte for byte, checked with lintian and the desktop validators, the source package of this
# very tree compared with a clean copy's, the autopkgtests and both programs run from the
# unpacked packages; and the Windows zip, with the k52-screen.exe tested above.
began=$SECONDS
K52_WINDOWS_BUILD=build-windows ./scripts/check-packages.sh build/tests/app/k52-window-probe build-deb
stage "package check" "$began"

began=$SECONDS
cmake --build build -j "$jobs"
(cd build && QT_QPA_PLATFORM=offscreen suite)
stage "build and tests" "$began"

status=0
wait "$sanitizer_lane" || status=$?
trap - EXIT
if [ "$status" -ne 0 ]; then
    tail -n 200 build-asan/test.log >&2
    echo "test.sh: the sanitizer build, its tests or the fuzzing failed (all of it in build-asan/test.log)" >&2
    exit 1
fi
grep '^test.sh: ' build-asan/test.log >&2
echo "test.sh: everything passed in $SECONDS s" >&2
