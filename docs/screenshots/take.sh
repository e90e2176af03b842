#!/usr/bin/env bash
# Retakes the window screenshots of this folder under Xvfb: the Frequency page, and the
# Accessibility and Directivity pages with category 3 and the broad coverage antenna chosen.
# Needs a built program (build/app/k52-calculator, or the path given) and the packages xvfb,
# xdotool and imagemagick.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../../build/app/k52-calculator}")

if [ -z "${K52_SHOT_INSIDE:-}" ]; then
    K52_SHOT_INSIDE=1 exec timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$program"
fi

# Points in window coordinates: the tabs, category 3, the broad coverage antenna.
accessibility_tab="118 12"
directivity_tab="195 12"
category3="100 270"
broad_coverage="100 210"

shoot() { # output file, then the points to click in order
    local out=$1 window pid
    shift
    QT_QPA_PLATFORM=xcb "$program" &
    pid=$!
    for _ in $(seq 100); do
        window=$(xdotool search --name '^ITU-T K.52 calculator v 1.0$' 2>/dev/null | head -1) && break
        sleep 0.1
    done
    sleep 0.5
    for point in "$@"; do
        # shellcheck disable=SC2086
        xdotool mousemove --window "$window" $point click 1
        sleep 0.3
    done
    sleep 0.3
    import -window "$window" png:- | convert - +dither -colors 256 -strip "PNG8:$here/$out"
    kill "$pid"
    wait "$pid" || true
}

shoot frequency.png
shoot accessibility.png "$accessibility_tab" "$category3" "$directivity_tab" "$broad_coverage" \
    "$accessibility_tab"
shoot directivity.png "$accessibility_tab" "$category3" "$directivity_tab" "$broad_coverage"
