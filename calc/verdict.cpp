// SPDX-License-Identifier: Apache-2.0
#include "calc/verdict.h"

#include "calc/groupednumber.h"
#include "calc/pressrecord.h"
#include "calc/ratiofigure.h"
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

bool compliesWith(double eirp, double threshold) {
    return eirp < shownThreshold(threshold);
}

ExposureVerdict judgeEirp(double eirp, double threshold) {
    const double shown = shownThreshold(threshold);
    ExposureVerdict verdict;
    verdict.compliant = compliesWith(eirp, threshold);
    verdict.eirp = eirp;
    verdict.shown = shown;
    if (shown != 0.0) {
        verdict.ratio = eirp / shown;
    }
    return verdict;
}

std::optional<double> readEirp(std::string_view text, const RegionalSymbols& symbols) {
    const std::optional<double> eirp = readRegionalNumber(text, symbols);
    if (!eirp || !(*eirp >= 0.0 && *eirp < kEirpLimit)) {
        return std::nullopt;
    }
    return *eirp == 0.0 ? 0.0 : *eirp; // "-0" is shown as 0 W
}

std::string verdictText(std::string_view group, const ExposureVerdict& verdict,
                        const RegionalSymbols& symbols) {
    std::string text(group);
    text += verdict.compliant ? ": compliant" : ": further assessment needed";
    // What was read, so that a misreading shows on the line that rests on it.
    text += " (" + formatReadNumber(verdict.eirp, symbols) + " W ";
    if (!verdict.ratio) {
        return text + "against a threshold shown as 0 W)";
    }
    const std::optional<std::string> percent =
        percentFigure(verdict.eirp, verdict.shown, verdict.compliant, symbols);
    return text + (percent ? "is " + *percent + " % of the threshold)"
                           : std::string("is more than 100 times the threshold)"));
}

std::array<VerdictLine, 2> siteCheckLines(std::string_view eirpText,
                                          const std::optional<ThresholdResults>& results,
                                          const RegionalSymbols& symbols) {
    if (!results || eirpText.empty()) {
        return {};
    }
    const std::optional<double> eirp = readEirp(eirpText, symbols);
    if (!eirp) {
        return {VerdictLine{"Invalid EIRP value", false}, VerdictLine{}};
    }
    const ExposureVerdict generalPublic = judgeEirp(*eirp, results->generalPublic);
    const ExposureVerdict occupational = judgeEirp(*eirp, results->occupational);
    return {
        VerdictLine{verdictText("General public", generalPublic, symbols), generalPublic.compliant},
        VerdictLine{verdictText("Occupational", occupational, symbols), occupational.compliant}};
}

} // namespace k52
