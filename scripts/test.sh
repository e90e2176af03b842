#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs what is missing, checks that the C++ sources are formatted, builds everything and
# runs every test: the ordinary build, the Debian packages and their checks, the same suite
# under AddressSanitizer and UndefinedBehaviorSanitizer, and a short run of each fuzz target
# (K52_FUZZ_SECONDS each, 30 by default).
set -euo pipefail
cd "$(dirname "$0")/.."
# Each stage reports the time so far, to keep the whole run well under 15 minutes.
stage() { echo "test.sh: $1 done after $SECONDS s" >&2; }
./scripts/deps.sh test
stage "packages installed"

# Every C++ file must be as clang-format leaves it (scripts/format.sh formats them).
./scripts/format.sh --check

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DK52_BUILD_BENCH=ON
cmake --build build -j "$jobs"
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")
stage "build and tests"

# Packages: the source and binary packages built from debian/ as a distribution would, built
# again in another folder and compared byte for byte, checked with lintian and the desktop
# validators, and both programs started from the unpacked packages.
./scripts/check-packages.sh build/tests/app/k52-window-probe build-deb
stage "package check"

# Sanitizers: the first report stops the program, so the test (or the build step) that
# triggered it fails. Leaks inside system libraries are suppressed by name, ours are not.
(
    export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp
    cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DK52_SANITIZE=ON -DK52_BUILD_BENCH=OFF
    cmake --build build-asan -j "$jobs"
    cd build-asan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs"
)
stage "sanitizer build and tests"

# Fuzzing: each target runs on a scratch copy of its seed corpus in build-fuzz/fuzz/run.
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
    -DK52_FUZZ=ON -DK52_BUILD_GUI=OFF -DK52_BUILD_BENCH=OFF \
    -DK52_FUZZ_SECONDS="${K52_FUZZ_SECONDS:-30}"
cmake --build build-fuzz -j "$jobs" --target k52-fuzzers
(cd build-fuzz && ctest -L fuzz --output-on-failure -j "$jobs")
stage "fuzzing"
