#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Start-up benchmark under a private Xvfb: the calculator, the floor program (what the first
# frame shows and nothing more) and a bare Qt window of the same size with four tab pages, run
# in turn with the order rotated every round. Reports each program's medians of the time to
# the map and to the first painted frame and of its peak memory, and the paired ratios: the
# median over the rounds of one program's frame time over another's in the same round.
#   bench/startup/run.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-31}
probe=$build/bench/startup/k52-startup-probe
bare=$build/bench/startup/k52-bare-window
floor=$build/bench/startup/k52-floor-window
app=$build/app/k52-calculator
for f in "$probe" "$bare" "$floor" "$app"; do
    [ -x "$f" ] || { echo "missing $f: build first (cmake --build $build)" >&2; exit 1; }
done

export probe bare floor app runs
# Every probe run is bounded by the probe itself; the whole series gets ten seconds a round.
"$(dirname "$0")/../../scripts/on-xvfb.sh" $((60 + 10 * runs)) bash -c '
    set -euo pipefail
    exec 3>&2 2>/dev/null
    cd "$(dirname "$app")"  # the calculator reads its sketches from the working directory
    # A failed probe stops the run with its message on the terminal (descriptor 3).
    measure() { "$probe" "$1" 2>&3 || { echo "run.sh: no measurement of $1" >&3; exit 1; }; }
    for program in "$bare" "$floor" "$app"; do measure "$program" >/dev/null; done  # warm the caches
    orders=("bare floor app" "floor app bare" "app bare floor")
    for ((i = 0; i < runs; i++)); do
        for which in ${orders[i % 3]}; do
            case $which in bare) program=$bare ;; floor) program=$floor ;; app) program=$app ;; esac
            result=$(measure "$program")
            echo "$i $which $result"
        done
    done' | awk '
    {
        for (f = 3; f <= NF; f++) { split($f, kv, "="); value[$2, kv[1], $1] = kv[2]; }
        rounds = $1 + 1;
    }
    function median(v, count,    i, j, tmp) {
        for (i = 1; i <= count; i++) for (j = i + 1; j <= count; j++)
            if (v[j] < v[i]) { tmp = v[i]; v[i] = v[j]; v[j] = tmp; }
        return count % 2 ? v[(count + 1) / 2] : (v[count / 2] + v[count / 2 + 1]) / 2;
    }
    function medianOf(who, key,    v, r) {
        for (r = 0; r < rounds; r++) v[r + 1] = value[who, key, r];
        return median(v, rounds);
    }
    function pairedRatio(a, b, key,    v, r) {
        for (r = 0; r < rounds; r++) v[r + 1] = value[a, key, r] / value[b, key, r];
        return median(v, rounds);
    }
    END {
        if (rounds == 0) {
            print "run.sh: no round measured" > "/dev/stderr";
            exit 1;
        }
        printf "rounds: %d\n", rounds;
        printf "%-12s %10s %10s %16s\n", "", "map (ms)", "frame (ms)", "peak RSS (KiB)";
        split("bare floor app", who, " ");
        split("bare Qt|floor|calculator", name, "|");
        for (k = 1; k <= 3; k++)
            printf "%-12s %10.1f %10.1f %16d\n", name[k], medianOf(who[k], "map_ms"),
                medianOf(who[k], "frame_ms"), medianOf(who[k], "peak_rss_kib");
        printf "paired ratios %8s %10s %16s\n", "map", "frame", "peak RSS";
        split("floor bare|app bare|app floor", pair, "|");
        split("floor / bare|calc / bare|calc / floor", pairName, "|");
        for (k = 1; k <= 3; k++) {
            split(pair[k], ab, " ");
            printf "%-12s %10.3f %10.3f %16.3f\n", pairName[k], pairedRatio(ab[1], ab[2], "map_ms"),
                pairedRatio(ab[1], ab[2], "frame_ms"), pairedRatio(ab[1], ab[2], "peak_rss_kib");
        }
    }'
