#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Retakes the window screenshots of this folder under Xvfb: the Frequency page, the
# Accessibility and Directivity pages with category 3 and the broad coverage antenna chosen, and
# the Result page with the worked example (900 MHz, h 20, h' 15, d 30, -10 dB) shown in the
# English regional format and checked against a site's EIRP of 10 000 W; the first page of that
# example's assessment report, with its report details filled in, goes to ../report.png; site.png
# is the site window with the three transmitters of examples/roof-12.k52site, and the first page of
# that site's report goes to ../site-report.png; comply.png is "What would make it comply" for the
# worked example against 50 000 W, over its general-public threshold. Needs a built
# program (build/app/k52-calculator, or the path given) and the packages xvfb, xdotool,
# imagemagick, locales and poppler-utils.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../../build/app/k52-calculator}")

if [ -z "${K52_SHOT_INSIDE:-}" ]; then
    K52_SHOT_INSIDE=1 exec "$here/../../scripts/on-xvfb.sh" 180 "$0" "$program"
fi

# The program shows results in the regional format of its environment. Where the system has no
# English locale, one is compiled for these shots only.
locales=""
if ! locale -a 2>/dev/null | grep -qix 'en_US\.utf-\?8'; then
    if [ ! -e /usr/share/i18n/charmaps/UTF-8.gz ] && [ ! -e /usr/share/i18n/charmaps/UTF-8 ]; then
        echo "take.sh: compiling en_US.UTF-8 needs the package locales (apt-get install locales)" >&2
        exit 1
    fi
    locales=$(mktemp -d)
    localedef -i en_US -f UTF-8 "$locales/en_US.UTF-8"
fi

# Points in window coordinates: the tabs, the choices, the fields and the button.
accessibility_tab="118 12"
directivity_tab="195 12"
result_tab="259 12"
range2="70 385"
frequency="346 386"
category3="100 270"
h="150 449"
h2="150 475"
d="150 525"
broad_coverage="100 210"
side_lobe="300 480"
show_results="379 279"
site="490 360"
eirp="320 392"
comply="570 279"
save_report="390 505"
report_details="257 505"

# The report is saved into a scratch home folder's documents, under the name the dialog offers.
home=$(mktemp -d)
trap 'rm -rf "$home" ${locales:+"$locales"}' EXIT
mkdir "$home/Documents"

shoot() { # output file, then in order the points to click and the texts (type:...) to type
    local out=$1 window pid dialog
    shift
    env -u LC_ALL -u LC_NUMERIC ${locales:+LOCPATH="$locales"} LANG=en_US.UTF-8 HOME="$home" \
        QT_QPA_PLATFORM=xcb "$program" &
    pid=$!
    for _ in $(seq 100); do
        window=$(xdotool search --name '^ITU-T K.52 calculator v 1.0$' 2>/dev/null | head -1) && break
        sleep 0.1
    done
    sleep 0.5
    for step in "$@"; do
        if [[ $step == type:* ]]; then
            xdotool type --delay 50 -- "${step#type:}"
        elif [[ $step == key:* ]]; then
            xdotool key -- "${step#key:}"
            sleep 1
        else
            # shellcheck disable=SC2086
            xdotool mousemove --window "$window" $step click 1
        fi
        sleep 0.3
    done
    sleep 0.3
    # A window the steps opened is shot instead of the calculator's.
    dialog=$(xdotool search --name '^What would make it comply$' 2>/dev/null | head -1) || true
    if [ "$out" != - ]; then
        import -window "${dialog:-$window}" png:- |
            convert - +dither -colors 256 -strip "PNG8:$here/$out"
    fi
    kill "$pid"
    wait "$pid" || true
}

shoot frequency.png
shoot accessibility.png "$accessibility_tab" "$category3" "$directivity_tab" "$broad_coverage" \
    "$accessibility_tab"
shoot directivity.png "$accessibility_tab" "$category3" "$directivity_tab" "$broad_coverage"
shoot result.png "$range2" "$frequency" type:900 "$accessibility_tab" "$category3" "$h" type:20 \
    "$h2" type:15 "$d" type:30 "$directivity_tab" "$broad_coverage" "$side_lobe" type:-10 \
    "$result_tab" "$show_results" "$site" "type:Mast 12 North" "$eirp" type:10000
shoot comply.png "$range2" "$frequency" type:900 "$accessibility_tab" "$category3" "$h" type:20 \
    "$h2" type:15 "$d" type:30 "$directivity_tab" "$broad_coverage" "$side_lobe" type:-10 \
    "$result_tab" "$show_results" "$site" "type:Mast 12 North" "$eirp" type:50000 "$comply"

# The worked example's report with its details, typed into "Report details…" field by field
# (the date of issue left at today), saved through the window's dialog; its first page as an
# image.
shoot - "$range2" "$frequency" type:900 "$accessibility_tab" "$category3" "$h" type:20 \
    "$h2" type:15 "$d" type:30 "$directivity_tab" "$broad_coverage" "$side_lobe" type:-10 \
    "$result_tab" "$show_results" "$site" "type:Mast 12 North" "$eirp" type:10000 \
    "$report_details" type:RF-2026-017 key:Tab type:A key:Tab key:Tab "type:Ana Horvat" key:Tab \
    "type:Radio Survey Ltd" key:Tab "type:Northwind Mobile" key:Tab "type:12 Harbour Road" \
    key:Tab type:50.7989 key:Tab type:-1.0912 key:Tab "type:Roof access by the east stair." \
    key:Tab key:Return "$save_report" key:Return
report=$(find "$home/Documents" -name 'k52-assessment-Mast-12-North-*.pdf' | head -1)
pdftoppm -png -r 72 -f 1 -l 1 -singlefile "$report" "$home/report"
convert "$home/report.png" +dither -colors 256 -strip "PNG8:$here/../report.png"

# The site window with the three transmitters of the example site file, opened from a copy so
# that its report is saved beside the copy.
cp "$here/../../examples/roof-12.k52site" "$home/"
env -u LC_ALL -u LC_NUMERIC ${locales:+LOCPATH="$locales"} LANG=en_US.UTF-8 HOME="$home" \
    QT_QPA_PLATFORM=xcb "$program" "$home/roof-12.k52site" &
pid=$!
for _ in $(seq 100); do
    window=$(xdotool search --name '^Site assessment$' 2>/dev/null | head -1) && break
    sleep 0.1
done
sleep 1
import -window "$window" png:- | convert - +dither -colors 256 -strip "PNG8:$here/site.png"
# Its report, saved through "Save site report…" under the name the dialog offers; the first page
# as an image.
xdotool mousemove --window "$window" 457 457 click 1
sleep 1
xdotool key Return
sleep 2
kill "$pid"
wait "$pid" || true
site_report=$(find "$home" -maxdepth 1 -name 'k52-site-roof-12-*.pdf' | head -1)
pdftoppm -png -r 72 -f 1 -l 1 -singlefile "$site_report" "$home/site-report"
convert "$home/site-report.png" +dither -colors 256 -strip "PNG8:$here/../site-report.png"
