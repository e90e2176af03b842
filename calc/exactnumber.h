// SPDX-License-Identifier: Apache-2.0
#pragma once

// Numbers exactly as written. A double holds every decimal of up to 15 significant digits (its
// shortest form reads back as those digits), so the doubles decide for most texts; a text with
// more digits ("2513.2699999999999999") is decided by its exact value, a rational.

#include "calc/rational.h"

#include <optional>
#include <string>
#include <string_view>

namespace k52 {

// A number text's digits: the value is `digits` x 10^power, `digits` without leading zeros
// ("" for zero).
struct WrittenDecimal {
    bool negative = false;
    std::string digits;
    long long power = 0;
};

// The digits of a text in the form readFieldValue reads: optional ASCII white space around it,
// an optional '+' or '-', digits with at most one '.' or ',' as the decimal point, an optional
// exponent. Empty for any other text.
std::optional<WrittenDecimal> writtenDecimal(std::string_view text);

// Whether `value`, the double a number text reads as, is exactly the text's number: the text
// has at most 15 significant digits and the value is zero or well inside the double's normal
// range. The text's '.' and ',' are skipped, so a text with group marks is judged as well.
bool doubleHoldsDecimal(std::string_view text, double value);
// The same for the texts of 15 characters or fewer that hold a value well inside the range,
// which is nearly every one: inline, so that a screened row spends no call on its EIRP.
inline bool doubleHoldsShortDecimal(std::string_view text, double value) {
    const double magnitude = value < 0.0 ? -value : value;
    return text.size() <= 15 && magnitude >= 1e-290 && magnitude <= 1e290;
}

// The exact value of a text as writtenDecimal reads it; a magnitude far below any double
// (below 1e-400) reads as zero, as readFieldValue reads it, and one far above as none.
std::optional<Rational> exactDecimal(std::string_view text);

// A finite double as the shortest decimal that reads back as it, exactly: a number typed with
// up to 15 significant digits, or a threshold as shown.
Rational exactShortest(double value);

// A number text in plain positional digits with '.' as the decimal point and no exponent:
// "2513.2699999999999999" for "2.5132699999999999999e3"; empty for a text writtenDecimal
// refuses.
std::string positionalDigits(std::string_view text);

} // namespace k52
