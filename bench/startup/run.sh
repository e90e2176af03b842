#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Start-up benchmark: the calculator against a bare Qt window of the same size with four tab
# pages, alternating, under a private Xvfb. Reports medians and the ratios of ours to bare.
#   bench/startup/run.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-15}
probe=$build/bench/startup/k52-startup-probe
bare=$build/bench/startup/k52-bare-window
app=$build/app/k52-calculator
for f in "$probe" "$bare" "$app"; do
    [ -x "$f" ] || { echo "missing $f: build first (cmake --build $build)" >&2; exit 1; }
done

export probe bare app runs
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    set -euo pipefail
    cd "$(dirname "$app")"  # the calculator reads its sketches from the working directory
    "$probe" "$bare" >/dev/null; "$probe" "$app" >/dev/null  # warm the file cache
    for ((i = 0; i < runs; i++)); do
        if ((i % 2)); then order="bare app"; else order="app bare"; fi
        for which in $order; do
            if [ "$which" = bare ]; then program=$bare; else program=$app; fi
            echo "$which $("$probe" "$program")"
        done
    done' 2>/dev/null | awk '
    {
        split($2, t, "="); split($3, m, "=");
        time[$1, ++n[$1]] = t[2]; mem[$1, n[$1]] = m[2];
    }
    function median(arr, who, count,    i, j, v, tmp) {
        for (i = 1; i <= count; i++) v[i] = arr[who, i];
        for (i = 1; i <= count; i++) for (j = i + 1; j <= count; j++)
            if (v[j] < v[i]) { tmp = v[i]; v[i] = v[j]; v[j] = tmp; }
        return count % 2 ? v[(count + 1) / 2] : (v[count / 2] + v[count / 2 + 1]) / 2;
    }
    END {
        tb = median(time, "bare", n["bare"]); ta = median(time, "app", n["app"]);
        mb = median(mem, "bare", n["bare"]); ma = median(mem, "app", n["app"]);
        printf "runs each: %d\n", n["app"];
        printf "%-12s %18s %18s\n", "", "first frame (ms)", "peak RSS (KiB)";
        printf "%-12s %18.1f %18d\n", "bare Qt", tb, mb;
        printf "%-12s %18.1f %18d\n", "calculator", ta, ma;
        printf "%-12s %18.2f %18.2f\n", "ratio", ta / tb, ma / mb;
    }'
