// SPDX-License-Identifier: Apache-2.0
#include "calc/verdict.h"

#include "calc/resultformat.h"

#include <charconv>
#include <cmath>
#include <string>

namespace k52 {

double shownThreshold(double threshold) {
    // Below 1e13 a value rounded to cents has at most 15 significant digits, all of which are
    // printed, so the shown text reads back as the same double.
    if (std::fabs(threshold) < 1e13) {
        return threshold;
    }
    static const RegionalSymbols plain{".", "", {}, "-"};
    const std::string printed = formatThreshold(threshold, plain);
    double shown = threshold;
    std::from_chars(printed.data(), printed.data() + printed.size(), shown);
    return shown;
}

ExposureVerdict judgeEirp(double eirp, double threshold) {
    const double shown = shownThreshold(threshold);
    ExposureVerdict verdict;
    verdict.compliant = eirp < shown;
    if (shown != 0.0) {
        verdict.ratio = eirp / shown;
    }
    return verdict;
}

} // namespace k52
