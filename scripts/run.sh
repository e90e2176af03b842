#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs what is missing, builds both programs (without tests and benchmarks, so that
# `cmake --install build` works next) and starts the window.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh run

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DK52_BUILD_BENCH=OFF
cmake --build build -j "$(nproc)"
exec ./build/app/k52-calculator "$@"
