#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Instructions of a press on the offscreen platform, from the release to the end of the flush,
# counted with valgrind --tool=callgrind over the timed presses only (the benchmark switches the
# collection on and off around each), and where they go: the slots of "Show results" and the
# core's part of them, then painting and flushing the frames. Counts per press.
#   bench/press/instructions.sh [BUILD_DIR] [PRESSES]
set -euo pipefail
build=$(realpath "${1:-build}")
presses=${2:-10}
bench=$build/bench/press/k52-press-bench
onXvfb=$(realpath "$(dirname "$0")/../../scripts/on-xvfb.sh")
[ -x "$bench" ] || { echo "missing $bench: build first (cmake --build $build)" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is missing (package valgrind)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$build/app" # the window reads its sketches from the working directory
"$onXvfb" $((300 + 30 * presses)) env QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind \
    --collect-atstart=no --callgrind-out-file="$work/cg.out" \
    "$bench" --presses "$presses" --warmup 2 --timeout 60 >/dev/null 2>"$work/log" ||
    { cat "$work/log" >&2; echo "instructions.sh: the benchmark failed under valgrind" >&2; exit 1; }

callgrind_annotate --inclusive=yes --threshold=100 "$work/cg.out" | awk -v presses="$presses" '
    BEGIN {
        n = split("QAbstractButton::mouseReleaseEvent(|Form1::button1_Click()|" \
                  "WindowResultsView::setResultTexts(|k52::evaluatePress(|k52::formatThreshold|" \
                  "Form1::updateSiteCheck()|k52::siteCheckLines(|VerdictLabel::setVerdict(|" \
                  "QWidgetRepaintManager::sync()|VerdictLabel::paintEvent(|" \
                  "QLineEdit::paintEvent(|QGroupBox::paintEvent(|QPushButton::paintEvent(|" \
                  "QTabWidget::paintEvent(", names, "|");
        split("the release: the button, its own frame, every slot|" \
              "  Form1::button1_Click|    the result boxes set, their font fitted|" \
              "    evaluatePress (read, check, compute)|    formatThreshold, both results|" \
              "    updateSiteCheck, the verdict lines|      siteCheckLines|" \
              "      the verdict labels set|painting and flush, both frames|" \
              "  the verdict labels|  the line edits|  the site check group|" \
              "  the push buttons|  the tab widget", labels, "|");
    }
    /PROGRAM TOTALS/ { gsub(",", "", $1); total = $1; }
    {
        for (i = 1; i <= n; i++) {
            if (!(i in count) && index($0, ":" names[i]) > 0) {
                value = $1;
                gsub(",", "", value);
                count[i] = value;
            }
        }
    }
    END {
        if (total == 0) {
            print "instructions.sh: no instructions counted" > "/dev/stderr";
            exit 1;
        }
        printf "%-52s %12s %7s\n", "instructions a press (offscreen)", "count", "share";
        printf "%-52s %12d %6.1f%%\n", "release to the end of the flush", total / presses, 100;
        for (i = 1; i <= n; i++) {
            printf "%-52s %12d %6.1f%%\n", labels[i], count[i] / presses, 100 * count[i] / total;
        }
        print "(the button paints its released look, a frame of its own, inside its release,";
        print "before the slots; the frame with the results follows, so the two groups overlap)";
    }'
