// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "calc/resultformat.h"
#include "calc/showresults.h"

#include "calc/rational.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace k52 {

// The value a threshold is shown as: the digits formatThreshold prints, read back as a number.
// `threshold` is a result as the flow returns it (already rounded to cents). An engineer
// compares the installation's EIRP with the figure on the screen, so verdicts use this value.
double shownThreshold(double threshold);

struct ExposureVerdict {
    bool compliant = false;      // the EIRP is below the shown threshold
    std::optional<double> ratio; // EIRP / shown threshold; none when the threshold shows as 0
    double eirp = 0.0;           // what the ratio's figure is worked out from, exactly
    double shown = 0.0;          // the shown threshold
    // The EIRP as written, in plain digits, where `eirp` does not hold it exactly (more than 15
    // significant digits); empty where `eirp` is the number as written.
    std::string eirpWritten;
};

// Whether `eirp` is below `threshold` (as the flow returns it) as shown: judgeEirp's verdict
// without its ratio, for callers that weigh many thresholds.
bool compliesWith(double eirp, double threshold);

// The verdict on an installation of `eirp` watts (finite, not negative) against a threshold as
// the flow returns it. A threshold that shows as 0 is never complied with.
ExposureVerdict judgeEirp(double eirp, double threshold);

// judgeEirp for the EIRP as written: `written` is its text in the form readFieldValue reads and
// `eirp` the double it reads as. The verdict and ratio are those of the exact number written, so
// that 2513.2699999999999999 W is below a threshold shown as 2,513.27 W.
ExposureVerdict judgeEirp(std::string_view written, double eirp, double threshold);

// The verdict's ratio exactly: the EIRP as written over the threshold as shown; the threshold
// shows above 0.
Rational exactRatio(const ExposureVerdict& verdict);

// The verdict's ratio as percentFigure and ratioFigure show it (calc/ratiofigure.h), from the
// EIRP as written; the verdict has a ratio.
std::optional<std::string> percentFigure(const ExposureVerdict& verdict,
                                         const RegionalSymbols& symbols);
std::string ratioFigure(const ExposureVerdict& verdict, char decimalSeparator);

// EIRPs from this on are refused: no installation comes near, and the figure would not fit the
// verdict line.
inline constexpr double kEirpLimit = 1e15;

// The EIRP of an installation as typed, in the regional format results are shown in
// (readRegionalNumber): "50,000" is 50 000 W in English, "50.000" in German, and a threshold
// copied from a result box reads as itself. Empty when the text does not read that way, is
// negative, or is kEirpLimit or more.
// The design's number fields read every "," and "." as the decimal point, so a text whose one
// group mark stands before exactly three digits, with no decimal mark, reads a thousand times
// larger here than there: readEirp refuses it, and this says why, naming both readings in the
// regional marks: "1.500: 1500 W or 1,5 W? Type 1500 or 1,5" in German. Empty for any other
// text, and where the region's group mark is neither "," nor ".".
std::optional<double> readEirp(std::string_view text, const RegionalSymbols& symbols);
std::optional<std::string> eirpAmbiguity(std::string_view text, const RegionalSymbols& symbols);

// readEirp with the number as written: the EIRP and its text in the form readFieldValue reads
// (the regional marks replaced), for judgeEirp.
struct EirpAsWritten {
    double watts = 0.0;
    std::string written;
};
std::optional<EirpAsWritten> readEirpAsWritten(std::string_view text,
                                               const RegionalSymbols& symbols);

// A verdict in words, for one exposure group ("General public", "Occupational"), with the EIRP
// as read (formatReadNumber) and the ratio as percentFigure shows it, both in the regional
// format: "General public: compliant (10,000 W is 21.9 % of the threshold)", or "... further
// assessment needed (50,000 W is 109.2 % of the threshold)"; the ratio rounded up, below 100 %
// only when compliant; "(5,000,000 W is more than 100 times the threshold)" above 100 times,
// and "(10 W against a threshold shown as 0 W)" when the verdict has no ratio.
std::string verdictText(std::string_view group, const ExposureVerdict& verdict,
                        const RegionalSymbols& symbols);

struct VerdictLine {
    std::string text; // empty when there is nothing to say
    bool compliant = false;
};

// The site check's two lines, general public then occupational, for the EIRP text as typed and
// the results of the last successful press: both empty without results or without an EIRP, and
// "Invalid EIRP value" on the first line for a text that readEirp refuses with `symbols`, or its
// eirpAmbiguity where it has one.
std::array<VerdictLine, 2> siteCheckLines(std::string_view eirpText,
                                          const std::optional<ThresholdResults>& results,
                                          const RegionalSymbols& symbols);

} // namespace k52
