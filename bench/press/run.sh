#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Press benchmark: "Show results" clicked on the calculator's window with the worked example
# entered, h alternating between two values so that every press paints other figures. First on
# X11 under a private Xvfb, from the click (the release, sent with XTest) to the X server's
# report of the new figures' pixels; then on the offscreen platform, to the end of the flush.
# Prints the machine's load before and after, and for each platform the median and range over
# the presses after five to warm up, split into the release's way to the button, the slots of
# the click, and painting up to the pixels.
#   bench/press/run.sh [BUILD_DIR] [PRESSES]
set -euo pipefail
build=$(realpath "${1:-build}")
presses=${2:-31}
bench=$build/bench/press/k52-press-bench
onXvfb=$(realpath "$(dirname "$0")/../../scripts/on-xvfb.sh")
[ -x "$bench" ] || { echo "missing $bench: build first (cmake --build $build)" >&2; exit 1; }

load() { echo "load average $1: $(cut -d ' ' -f 1-3 /proc/loadavg) on $(nproc) cores"; }
cd "$build/app" # the window reads its sketches from the working directory
load before
# Each wait inside the benchmark is bounded by its --timeout; the whole run by on-xvfb.sh.
for platform in xcb offscreen; do
    "$onXvfb" $((60 + 2 * presses)) env QT_QPA_PLATFORM=$platform "$bench" --presses "$presses"
done
load after
