// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace k52 {

// The regional symbols that a result is shown with; the caller resolves them from the user's
// settings, the core never reads the process locale. Texts are UTF-8.
struct RegionalSymbols {
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    // Sizes of the digit groups from the decimal separator leftwards; the last size repeats,
    // and a last size of 0 leaves the remaining digits ungrouped. {3, 2} is the Indian pattern.
    std::vector<int> groupSizes = {3};
    std::string minusSign = "-";
    std::string infinity = "\u221E";
    std::string notANumber = "NaN";
};

// Rounds to two decimals with ties to even after the multiplication by 100; magnitudes of
// 1e16 and over, infinities and not-a-number are returned unchanged.
double roundToCents(double value);

// Formats with the pattern "#,0.##": the value's digits rounded to 15 significant digits, then
// at most two decimals (halves away from zero), no trailing zeros, at least one integer digit,
// grouped integer digits. A value that shows as zero carries no minus sign.
// A value already rounded to cents below 1e13 takes a short path (its cents printed as an
// integer) that gives the same text as the general one.
std::string formatThreshold(double value, const RegionalSymbols& symbols);

// formatThreshold by the general path alone, for every value: the shortest-form digits rounded
// as above. What the short path must agree with; tests and fuzzing compare the two.
std::string formatThresholdDigitByDigit(double value, const RegionalSymbols& symbols);

// Integer digits with the regional group separator at the region's group positions.
std::string groupIntegerDigits(std::string_view digits, const RegionalSymbols& symbols);

} // namespace k52
