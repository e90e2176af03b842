// SPDX-License-Identifier: Apache-2.0
#include "calc/verdict.h"

#include "calc/exactnumber.h"
#include "calc/groupednumber.h"
#include "calc/pressrecord.h"
#include "calc/ratiofigure.h"
#include "calc/resultformat.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace k52 {

// Compares a transmitter's EIRP with a threshold as it is printed, and words the outcome for
// display. Typed text passes through readEirp, which refuses ambiguous or out-of-range entries,
// then judgeEirp, which fills an ExposureVerdict; siteCheckLines turns one verdict per exposure
// group into a line. Doubles serve as long as they hold the typed decimal. Otherwise eirpWritten
// keeps the digits, and a non-empty eirpWritten switches the ratio, percentage and text functions
// to exact rational arithmetic.
double shownThreshold(double threshold) {
    // Below 1e13 a value rounded to cents has at most 15 significant digits, all of which are
    // printed, so the shown text reads back as the same double.
    if (std::fabs(threshold) < 1e13) {
        return threshold;
    }
    // A point as decimal mark and no grouping, because from_chars below understands no regional
    // symbols and would stop at a separator.
    static const RegionalSymbols plain{".", "", {}, "-"};
    const std::string printed = formatThreshold(threshold, plain);
    // Starts as the threshold because from_chars leaves its target untouched when it cannot
    // convert the text.
    double shown = threshold;
    std::from_chars(printed.data(), printed.data() + printed.size(), shown);
    return shown;
}

bool compliesWith(double eirp, double threshold) {
    // Strictly below: an EIRP equal to the shown threshold does not comply, and neither does a
    // comparison with a not-a-number.
    return eirp < shownThreshold(threshold);
}

ExposureVerdict judgeEirp(double eirp, double threshold) {
    const double shown = shownThreshold(threshold);
    ExposureVerdict verdict;
    verdict.compliant = compliesWith(eirp, threshold);
    verdict.eirp = eirp;
    verdict.shown = shown;
    // A threshold that rounds to 0.00 leaves the ratio empty; later functions take the empty ratio
    // as the sign that there is nothing to divide by.
    if (shown != 0.0) {
        verdict.ratio = eirp / shown;
    }
    return verdict;
}

ExposureVerdict judgeEirp(std::string_view written, double eirp, double threshold) {
    // A text that reads as zero is zero, as the reader has it; one that is no number here (which
    // its reader refused already) keeps the double's verdict.
    if (eirp == 0.0 || doubleHoldsDecimal(written, eirp)) {
        return judgeEirp(eirp, threshold);
    }
    const std::optional<Rational> exact = exactDecimal(written);
    ExposureVerdict verdict = judgeEirp(eirp, threshold);
    if (exact) {
        verdict.eirpWritten = positionalDigits(written);
        // Replaces the double's verdict: a text just under the threshold can round to the same
        // double as the threshold, which would wrongly fail the strict comparison.
        verdict.compliant = *exact < exactShortest(verdict.shown);
    }
    return verdict;
}

// The shown threshold must be finite and not zero, since a rational has no infinity to return.
// Callers check verdict.ratio first, as verdictText does.
Rational exactRatio(const ExposureVerdict& verdict) {
    const Rational eirp = verdict.eirpWritten.empty()
                              ? exactShortest(verdict.eirp)
                              : exactDecimal(verdict.eirpWritten).value_or(Rational(0));
    return eirp / exactShortest(verdict.shown);
}

std::optional<std::string> percentFigure(const ExposureVerdict& verdict,
                                         const RegionalSymbols& symbols) {
    if (verdict.eirpWritten.empty()) {
        return percentFigure(verdict.eirp, verdict.shown, verdict.compliant, symbols);
    }
    return percentFigure(exactRatio(verdict), verdict.compliant, symbols);
}

std::string ratioFigure(const ExposureVerdict& verdict, char decimalSeparator) {
    if (verdict.eirpWritten.empty()) {
        return ratioFigure(verdict.eirp, verdict.shown, verdict.compliant, decimalSeparator);
    }
    return ratioFigure(exactRatio(verdict), verdict.compliant, decimalSeparator);
}

// Catches a lone group mark followed by exactly three digits, which could equally be a decimal
// mark. With "." as group and "," as decimal separator, "1.500" gives "1.500: 1500 W or 1,5 W?
// Type 1500 or 1,5". Empty means no such doubt, not that the text is valid.
std::optional<std::string> eirpAmbiguity(std::string_view text, const RegionalSymbols& symbols) {
    const std::string& group = symbols.groupSeparator;
    if ((group != "," && group != ".") || symbols.decimalSeparator.empty() ||
        text.find(symbols.decimalSeparator) != std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t mark = text.find(group[0]);
    // A second group mark settles the matter, as a number has only one decimal mark.
    if (mark == std::string_view::npos || text.find(group[0], mark + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t end = mark + 1;
    while (end < text.size() && isDigit(text[end])) {
        ++end;
    }
    // A text that no reading makes an EIRP is simply invalid.
    const std::optional<double> grouped = readRegionalNumber(text, symbols);
    // signbit also turns away "-0", which a comparison with zero would let through.
    if (end - mark - 1 != 3 || !grouped || std::signbit(*grouped)) {
        return std::nullopt;
    }
    const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::size_t first = 0;
    // Needs no bounds check: the group mark found above is not a space, so this loop and the one
    // from the end both stop at it at the latest.
    while (isSpace(text[first])) {
        ++first;
    }
    std::size_t last = text.size();
    while (isSpace(text[last - 1])) {
        --last;
    }
    const std::string_view lead = text.substr(first, mark - first);
    std::string_view digits = text.substr(mark + 1, 3);
    const std::string_view rest = text.substr(end, last - end);
    const std::string whole = std::string(lead) + std::string(digits) + std::string(rest);
    // Trailing zeros go from the decimal reading only. "1.000" loses all three, so the separator
    // is dropped too and the choice reads 1000 or 1.
    while (!digits.empty() && digits.back() == '0') {
        digits.remove_suffix(1);
    }
    const std::string decimal =
        std::string(lead) + (digits.empty() ? "" : symbols.decimalSeparator + std::string(digits)) +
        std::string(rest);
    return std::string(text.substr(first, last - first)) + ": " + whole + " W or " + decimal +
           " W? Type " + whole + " or " + decimal;
}

std::optional<double> readEirp(std::string_view text, const RegionalSymbols& symbols) {
    // Asked before the number is read, since readRegionalNumber accepts the grouped reading and
    // would silently settle the doubt.
    if (eirpAmbiguity(text, symbols)) {
        return std::nullopt;
    }
    const std::optional<double> eirp = readRegionalNumber(text, symbols);
    // Written as a negated range so that a not-a-number, which fails both comparisons, is refused
    // as well.
    if (!eirp || !(*eirp >= 0.0 && *eirp < kEirpLimit)) {
        return std::nullopt;
    }
    return *eirp == 0.0 ? 0.0 : *eirp; // "-0" is shown as 0 W
}

std::optional<EirpAsWritten> readEirpAsWritten(std::string_view text,
                                               const RegionalSymbols& symbols) {
    const std::optional<double> eirp = readEirp(text, symbols);
    if (!eirp) {
        return std::nullopt;
    }
    return EirpAsWritten{*eirp, neutralRegionalText(text, symbols).value_or(std::string())};
}

std::string verdictText(std::string_view group, const ExposureVerdict& verdict,
                        const RegionalSymbols& symbols) {
    std::string text(group);
    text += verdict.compliant ? ": compliant" : ": further assessment needed";
    // What was read, so that a misreading shows on the line that rests on it.
    text += " (" +
            (verdict.eirpWritten.empty() ? formatReadNumber(verdict.eirp, symbols)
                                         : regionalFigure(verdict.eirpWritten, symbols)) +
            " W ";
    // Must return before percentFigure, whose exact path divides by the shown threshold.
    if (!verdict.ratio) {
        return text + "against a threshold shown as 0 W)";
    }
    const std::optional<std::string> percent = percentFigure(verdict, symbols);
    return text + (percent ? "is " + *percent + " % of the threshold)"
                           : std::string("is more than 100 times the threshold)"));
}

std::array<VerdictLine, 2> siteCheckLines(std::string_view eirpText,
                                          const std::optional<ThresholdResults>& results,
                                          const RegionalSymbols& symbols) {
    if (!results || eirpText.empty()) {
        return {};
    }
    const std::optional<EirpAsWritten> eirp = readEirpAsWritten(eirpText, symbols);
    if (!eirp) {
        // The ambiguity question takes precedence over the general error; either way it fills the
        // first line and leaves the second empty.
        return {VerdictLine{eirpAmbiguity(eirpText, symbols).value_or("Invalid EIRP value"), false},
                VerdictLine{}};
    }
    const ExposureVerdict generalPublic =
        judgeEirp(eirp->written, eirp->watts, results->generalPublic);
    const ExposureVerdict occupational =
        judgeEirp(eirp->written, eirp->watts, results->occupational);
    return {
        VerdictLine{verdictText("General public", generalPublic, symbols), generalPublic.compliant},
        VerdictLine{verdictText("Occupational", occupational, symbols), occupational.compliant}};
}

} // namespace k52
