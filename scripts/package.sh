#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the Debian packages k52-calculator and k52-screen the way a distribution would: with its
# compiler and linker flags (dpkg-buildflags, every hardening feature), for /usr, without tests or
# benchmarks, binaries stripped. Usage: scripts/package.sh [BUILD_FOLDER] (build-deb by default);
# the packages are written into the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-deb}
umask 022

eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
# CMake reads no CPPFLAGS: the preprocessor's flags (fortify) go with the compiler's.
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
    -DBUILD_TESTING=OFF -DK52_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS"
cmake --build "$dir" -j "${K52_JOBS:-$(nproc)}"
rm -f "$dir"/*.deb
(cd "$dir" && cpack -G DEB)
