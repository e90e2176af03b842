#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Instructions to the first painted frame, counted by callgrind: the bare Qt window, the floor
# (what the first frame shows and nothing more) and the calculator, on the X11 platform under a
# private Xvfb and on the offscreen platform. The count stops where the first frame reaches the
# screen: the end of the first QBackingStore::flush. Unlike wall time, the counts repeat to a
# fraction of a per cent, so they show small changes.
#   bench/startup/instructions.sh [BUILD_DIR]
set -euo pipefail
build=$(realpath "${1:-build}")
bare=$build/bench/startup/k52-bare-window
floor=$build/bench/startup/k52-floor-window
app=$build/app/k52-calculator
for f in "$bare" "$floor" "$app"; do
    [ -x "$f" ] || { echo "missing $f: build first (cmake --build $build)" >&2; exit 1; }
done
command -v valgrind >/dev/null || { echo "valgrind is missing (package valgrind)" >&2; exit 1; }

if [ -z "${K52_COUNT_INSIDE:-}" ]; then
    K52_COUNT_INSIDE=1 exec "$(dirname "$0")/../../scripts/on-xvfb.sh" 1800 "$0" "$build"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$(dirname "$app")" # the calculator reads its sketches from the working directory

# Prints the instruction count of PROGRAM on PLATFORM up to the end of its first flush.
count() {
    local platform=$1 program=$2 out=$work/$RANDOM pid
    QT_QPA_PLATFORM=$platform valgrind --tool=callgrind --callgrind-out-file="$out" \
        --dump-after='QBackingStore::flush*' "$program" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 1200); do
        if grep -qs '^totals:' "$out.1"; then
            break
        fi
        sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    grep -s '^totals:' "$out.1" | awk '{ print $2 }'
}

declare -A ir
for platform in xcb offscreen; do
    for which in bare floor app; do
        case $which in bare) program=$bare ;; floor) program=$floor ;; app) program=$app ;; esac
        ir[$which, $platform]=$(count "$platform" "$program")
        [ -n "${ir[$which, $platform]}" ] || { echo "no frame from $program ($platform)" >&2; exit 1; }
    done
done

mi() { awk -v n="$1" 'BEGIN { printf "%.1f", n / 1e6 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
printf '%-12s %14s %10s %14s %10s\n' "instructions" "X11 (M)" "/ bare" "offscreen (M)" "/ bare"
for which in bare floor app; do
    case $which in bare) name="bare Qt" ;; floor) name=floor ;; app) name=calculator ;; esac
    printf '%-12s %14s %10s %14s %10s\n' "$name" \
        "$(mi "${ir[$which, xcb]}")" "$(ratio "${ir[$which, xcb]}" "${ir[bare, xcb]}")" \
        "$(mi "${ir[$which, offscreen]}")" \
        "$(ratio "${ir[$which, offscreen]}" "${ir[bare, offscreen]}")"
done
printf '%-12s %14s %10s %14s %10s\n' "app / floor" \
    "$(ratio "${ir[app, xcb]}" "${ir[floor, xcb]}")" "" \
    "$(ratio "${ir[app, offscreen]}" "${ir[floor, offscreen]}")" ""
