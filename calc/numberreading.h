// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <optional>
#include <string_view>

namespace k52 {

// Reads a field's text as a number, whatever the user's regional settings: every ',' counts as
// the decimal point, and the text must be a plain decimal number in the neutral format:
// optional ASCII white space around it, an optional leading '+' or '-', ASCII digits with at
// most one decimal point (at least one digit), and an optional exponent ('e' or 'E', an
// optional sign, at least one digit). Words for infinity or not-a-number and magnitudes too
// large for a double are refused; magnitudes too small for one read as zero.
std::optional<double> readFieldValue(std::string_view text);

// A text's number as readFieldValue reads it, and the decimal point the text was read with.
struct FieldNumber {
    std::optional<double> value;
    char point = '\0'; // '.' or ',' when the number has a point; '\0' without one or a value
};
FieldNumber readFieldNumber(std::string_view text);

// Removes the white space that readFieldValue allows around a number (ASCII white space), so
// that a check of the text's first character sees what the reader sees.
std::string_view trimNumberSpace(std::string_view text);

// Removes the white space at both ends of a UTF-8 text, as the user sees it: ASCII white space
// and the Unicode space separators.
std::string_view trimWhiteSpace(std::string_view text);

} // namespace k52
