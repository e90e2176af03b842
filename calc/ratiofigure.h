// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "calc/resultformat.h"

#include "calc/rational.h"

#include <optional>
#include <string>

namespace k52 {

// How an exposure ratio is shown: the EIRP over the threshold as shown, or a site's sum of
// ratios over 1. Each of the two doubles (numerator finite and not negative, denominator finite
// and positive) stands for the shortest decimal that reads back as it, which is the number as
// typed (up to 15 significant digits) or the threshold as shown; the figure is their exact
// quotient rounded up, never the rounded result of a division, so that no figure understates
// and exact figures stay exact (22,902.21 W against 45,804.42 W is 50.0 %). It is below 1
// (100 %) exactly when `compliant` is set and the quotient is below 1: a compliant figure takes
// as many more decimals as it needs to stay below 1, and one that is not compliant is at least
// 1, so that a figure never contradicts its verdict. An EIRP below the shown threshold (both
// doubles) is below it as decimals too, so the verdict of judgeEirp and its figure agree.

// The ratio as a percentage with one decimal (more as said above), in the regional format:
// "99.96" for 45782 against 45804.42, "100.0" for 45804.42. Empty when the ratio is above 100,
// which the caller states in words instead: such a figure would not fit its line. Empty too for
// numbers outside the ranges above.
std::optional<std::string> percentFigure(double numerator, double denominator, bool compliant,
                                         const RegionalSymbols& symbols);

// The ratio with four significant digits (more as said above), in plain notation with
// `decimalSeparator`, without grouping or trailing zeros: "0.8733", "1.002", "6367000". Empty
// for numbers outside the ranges above.
std::string ratioFigure(double numerator, double denominator, bool compliant,
                        char decimalSeparator);

// The same two figures of an exact ratio (not negative): an EIRP written with more digits than a
// double holds over its threshold as shown, or a site's exact sum of ratios.
std::optional<std::string> percentFigure(const Rational& ratio, bool compliant,
                                         const RegionalSymbols& symbols);
std::string ratioFigure(const Rational& ratio, bool compliant, char decimalSeparator);

// A figure in plain form ('.' as the decimal point, no grouping) in the regional format.
std::string regionalFigure(std::string_view plain, const RegionalSymbols& symbols);

} // namespace k52
