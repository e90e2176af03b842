// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "calc/resultformat.h"

#include <optional>
#include <string_view>

namespace k52 {

// Reads a number written with regional marks, the way results are shown in that region:
// optional ASCII white space around it, an optional leading '+', '-' or the region's minus sign,
// ASCII digits with at most one decimal separator (at least one digit), and an optional
// exponent ('e' or 'E', an optional sign, at least one digit). The group separator is accepted
// only between integer digits, and then at every group position and nowhere else: the groups,
// from the decimal separator leftwards, have the sizes of `symbols.groupSizes` (the last size
// repeating; a size of 0 leaves the remaining digits ungrouped), the leftmost group is one to
// that many digits and does not start with 0. So "50,000" is 50 000 and "1,5" is refused in
// English, and a text that formatThreshold writes reads back as the value it shows. Magnitudes
// too large for a double are refused, too small ones read as zero; a caller with a bound of its
// own (the site check refuses an EIRP of 1e15 W or more) compares the value read with it.
std::optional<double> readRegionalNumber(std::string_view text, const RegionalSymbols& symbols);

// The text readRegionalNumber reads, with its marks checked and replaced by the neutral ones
// ('.' and '-', no group marks), in the form readFieldValue reads; empty when the marks are
// misused.
std::optional<std::string> neutralRegionalText(std::string_view text,
                                               const RegionalSymbols& symbols);

// A number in a data file, read by its decimal mark, ',' or '.'.
struct FileNumber {
    enum class Kind {
        value,     // `value` holds the number
        invalid,   // not a number under the rule
        ambiguous, // a number only once the decimal mark is declared
    };
    Kind kind = Kind::invalid;
    double value = 0.0;
};

// Reads a number field of a data file. With a `declared` decimal mark (',' or '.'), the other
// mark is a group separator in groups of three, as readRegionalNumber accepts it. Without one,
// `usual` is the file's customary decimal mark (none when the file has no custom):
// - no mark, or only the usual mark once: read with that mark as the decimal separator;
// - only the other mark once (either mark once when there is no usual one): read as the decimal
//   separator, unless exactly three digits follow it, which could as well be a group of
//   thousands: ambiguous;
// - one mark several times: only a group separator can repeat, so ambiguous when the text is
//   validly grouped in threes, and invalid otherwise;
// - both marks: the last is the decimal separator when it occurs once and the other one groups
//   the integer digits validly in threes; invalid otherwise.
FileNumber readFileNumber(std::string_view text, std::optional<char> declared,
                          std::optional<char> usual);

} // namespace k52
