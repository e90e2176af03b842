#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The calculator's first frame with a site file of N transmitters named on the command line,
# against its first frame without one: the two started in turn under a private Xvfb, the order
# swapped every round. Reports the medians of the time to the first painted frame and the
# paired ratio (the median over the rounds of the one with the file over the one without).
#   bench/site/firstframe.sh [BUILD_DIR] [RUNS] [TRANSMITTERS]
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-21}
count=${3:-10000}
probe=$build/bench/startup/k52-startup-probe
bench=$build/bench/site/k52-site-bench
app=$build/app/k52-calculator
for f in "$probe" "$bench" "$app"; do
    [ -x "$f" ] || { echo "missing $f: build first (cmake --build $build)" >&2; exit 1; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
site=$scratch/bench.k52site
QT_QPA_PLATFORM=offscreen "$bench" --write-site "$site" "$count" 2>/dev/null

export probe app runs site
"$(dirname "$0")/../../scripts/on-xvfb.sh" $((60 + 10 * runs)) bash -c '
    set -euo pipefail
    exec 3>&2 2>/dev/null
    cd "$(dirname "$app")"  # the calculator reads its sketches from the working directory
    measure() { "$probe" "$@" 2>&3 || { echo "firstframe.sh: no measurement of $*" >&3; exit 1; }; }
    measure "$app" >/dev/null; measure "$app" "$site" >/dev/null  # warm the caches
    for ((i = 0; i < runs; i++)); do
        if ((i % 2 == 0)); then order="without with"; else order="with without"; fi
        for which in $order; do
            if [ "$which" = with ]; then result=$(measure "$app" "$site"); else result=$(measure "$app"); fi
            echo "$i $which $result"
        done
    done' | awk -v count="$count" '
    {
        for (f = 3; f <= NF; f++) { split($f, kv, "="); value[$2, kv[1], $1] = kv[2]; }
        rounds = $1 + 1;
    }
    function median(v, n,    i, j, tmp) {
        for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++)
            if (v[j] < v[i]) { tmp = v[i]; v[i] = v[j]; v[j] = tmp; }
        return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2;
    }
    function low(v, n,    i, m) { m = v[1]; for (i = 2; i <= n; i++) if (v[i] < m) m = v[i]; return m; }
    function high(v, n,    i, m) { m = v[1]; for (i = 2; i <= n; i++) if (v[i] > m) m = v[i]; return m; }
    END {
        if (rounds == 0) { print "firstframe.sh: no round measured" > "/dev/stderr"; exit 1; }
        for (r = 0; r < rounds; r++) {
            a[r + 1] = value["without", "frame_ms", r];
            b[r + 1] = value["with", "frame_ms", r];
            q[r + 1] = b[r + 1] / a[r + 1];
        }
        printf "rounds: %d\n", rounds;
        printf "first frame without a site file: %8.1f ms (median; %.1f-%.1f)\n", median(a, rounds),
            low(a, rounds), high(a, rounds);
        printf "first frame with %d transmitters: %8.1f ms (median; %.1f-%.1f)\n", count,
            median(b, rounds), low(b, rounds), high(b, rounds);
        printf "paired ratio with / without:      %8.3f (%.3f-%.3f)\n", median(q, rounds),
            low(q, rounds), high(q, rounds);
    }'
