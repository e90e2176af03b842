// SPDX-License-Identifier: Apache-2.0
#include "calc/resultformat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace k52 {
namespace {

constexpr int kSignificantDigits = 15;

// Decimal digits d1 d2 ... of a non-negative value, which is 0.d1d2... x 10^scale.
struct DecimalDigits {
    std::string digits;
    int scale = 0;
};

DecimalDigits fromScientific(std::string_view text) {
    const std::size_t e = text.find('e');
    DecimalDigits result;
    result.digits.push_back(text[0]);
    if (e > 2) {
        result.digits.append(text.substr(2, e - 2));
    }
    int exponent = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(),
                    exponent);
    result.scale = exponent + 1;
    return result;
}

// The digits of `magnitude` in scientific notation with `significant` digits, correctly
// rounded (exact halves to even).
DecimalDigits scientificDigits(double magnitude, int significant) {
    std::array<char, 800> buffer; // 780 digits, point, exponent
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                   std::chars_format::scientific, significant - 1)
                         .ptr;
    return fromScientific({buffer.data(), static_cast<std::size_t>(end - buffer.data())});
}

void incrementLastDigit(DecimalDigits& number) {
    auto i = static_cast<int>(number.digits.size()) - 1;
    while (i >= 0 && number.digits[static_cast<std::size_t>(i)] == '9') {
        number.digits[static_cast<std::size_t>(i)] = '0';
        --i;
    }
    if (i < 0) {
        number.digits.insert(number.digits.begin(), '1');
        ++number.scale;
    } else {
        ++number.digits[static_cast<std::size_t>(i)];
    }
}

// The exact value's digits rounded to 15 significant digits, halves away from zero. The
// standard conversion rounds exact halves to even, so an exact half is found and rounded up.
DecimalDigits significantDigits(double magnitude) {
    if (magnitude == 0.0) {
        return {"0", 1};
    }
    // When the shortest text that reads back as a normal value has at most 15 digits, it is
    // also the nearest 15-digit decimal: the spacing of normal doubles is finer than half a
    // 15-digit step. Subnormals are spaced too coarsely for that.
    std::array<char, 32> shortest;
    const auto end = std::to_chars(shortest.data(), shortest.data() + shortest.size(), magnitude,
                                   std::chars_format::scientific)
                         .ptr;
    DecimalDigits quick =
        fromScientific({shortest.data(), static_cast<std::size_t>(end - shortest.data())});
    if (magnitude >= std::numeric_limits<double>::min() &&
        quick.digits.size() <= kSignificantDigits) {
        return quick;
    }
    const DecimalDigits sixteen = scientificDigits(magnitude, kSignificantDigits + 1);
    if (sixteen.digits.back() == '5') {
        // The exact expansion never has more than 767 significant digits.
        DecimalDigits exact = scientificDigits(magnitude, 780);
        const bool exactHalf =
            exact.digits.find_first_not_of('0', kSignificantDigits + 1) == std::string::npos;
        if (exactHalf && exact.digits[kSignificantDigits] == '5') {
            exact.digits.resize(kSignificantDigits);
            incrementLastDigit(exact);
            exact.digits.resize(kSignificantDigits);
            return exact;
        }
    }
    return scientificDigits(magnitude, kSignificantDigits);
}

// Rounds the digit string to `decimals` places after the point, halves away from zero.
void roundToDecimals(DecimalDigits& number, int decimals) {
    const int keep = number.scale + decimals;
    if (keep < 0) {
        number = {"0", 1};
        return;
    }
    if (keep >= static_cast<int>(number.digits.size())) {
        return;
    }
    const bool up = number.digits[static_cast<std::size_t>(keep)] >= '5';
    number.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        incrementLastDigit(number);
    }
    if (number.digits.empty()) {
        number = {"0", 1};
    }
}

// The digits rounded to 15 significant digits, then to `decimals` places (halves away from
// zero), without trailing zeros in the fraction.
std::string formatDecimal(double value, const RegionalSymbols& symbols, int decimals) {
    if (std::isnan(value)) {
        return symbols.notANumber;
    }
    if (std::isinf(value)) {
        return value < 0 ? symbols.minusSign + symbols.infinity : symbols.infinity;
    }
    DecimalDigits number = significantDigits(std::fabs(value));
    roundToDecimals(number, decimals);

    // number.digits has no leading zero, and only "0" itself is zero.
    const std::string& digits = number.digits;
    const auto count = static_cast<int>(digits.size());
    std::string integerPart = "0";
    std::string fraction;
    if (number.scale > 0) {
        integerPart = digits.substr(0, static_cast<std::size_t>(std::min(count, number.scale)));
        integerPart.append(static_cast<std::size_t>(std::max(0, number.scale - count)), '0');
        if (number.scale < count) {
            fraction = digits.substr(static_cast<std::size_t>(number.scale));
        }
    } else if (digits != "0") {
        fraction.assign(static_cast<std::size_t>(-number.scale), '0');
        fraction += digits;
    }
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }

    std::string out;
    if (std::signbit(value) && (integerPart != "0" || !fraction.empty())) {
        out = symbols.minusSign;
    }
    out += groupIntegerDigits(integerPart, symbols);
    if (!fraction.empty()) {
        out += symbols.decimalSeparator;
        out += fraction;
    }
    return out;
}

// The cents of a value that is already rounded to cents and below 1e13; nothing otherwise.
// Such a value is the double nearest to cents / 100, a decimal of at most 15 significant
// digits, and no other decimal of at most 15 digits reads as the same double: so its shortest
// form is exactly those cents, which the general path prints unchanged.
std::optional<std::uint64_t> wholeCents(double magnitude) {
    if (!(magnitude < 1e13)) {
        return std::nullopt;
    }
    const double cents = std::nearbyint(magnitude * 100.0);
    if (cents / 100.0 != magnitude) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(cents);
}

std::string formatCents(std::uint64_t cents, bool negative, const RegionalSymbols& symbols) {
    // At most two decimals, without trailing zeros.
    const auto fraction = static_cast<unsigned>(cents % 100);
    const std::array<char, 2> decimals = {static_cast<char>('0' + fraction / 10),
                                          static_cast<char>('0' + fraction % 10)};
    const std::size_t decimalCount = fraction == 0 ? 0 : fraction % 10 == 0 ? 1 : 2;
    const bool minus = negative && cents != 0;
    const bool ungrouped = symbols.groupSizes.empty() || symbols.groupSizes.front() <= 0;
    if (ungrouped && !minus && symbols.decimalSeparator.size() == 1) {
        // The batch program's case, two per row: the text is written from its right end.
        std::array<char, 24> text;
        char* const end = text.data() + text.size();
        char* p = end - decimalCount;
        std::copy_n(decimals.data(), decimalCount, p);
        if (decimalCount != 0) {
            *--p = symbols.decimalSeparator[0];
        }
        std::uint64_t units = cents / 100;
        do {
            *--p = static_cast<char>('0' + units % 10);
            units /= 10;
        } while (units != 0);
        return std::string(p, end);
    }
    std::array<char, 24> text;
    const char* digitsEnd = std::to_chars(text.data(), text.data() + text.size(), cents / 100).ptr;
    const std::string_view digits(text.data(), static_cast<std::size_t>(digitsEnd - text.data()));
    std::string result = minus ? symbols.minusSign : std::string();
    result += ungrouped ? std::string(digits) : groupIntegerDigits(digits, symbols);
    if (decimalCount != 0) {
        result += symbols.decimalSeparator;
        result.append(decimals.data(), decimalCount);
    }
    return result;
}

} // namespace

// Built from the right, where the groups start; separators go in reversed so that the final
// reversal restores them.
std::string groupIntegerDigits(std::string_view digits, const RegionalSymbols& symbols) {
    if (symbols.groupSizes.empty() || symbols.groupSizes.front() <= 0) {
        return std::string(digits); // ungrouped, as k52-screen writes its thresholds
    }
    std::string out;
    out.reserve(digits.size() * (1 + symbols.groupSeparator.size()));
    std::size_t sizeIndex = 0;
    int groupSize = symbols.groupSizes.empty() ? 0 : symbols.groupSizes.front();
    int inGroup = 0;
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (groupSize > 0 && inGroup == groupSize) {
            out.append(symbols.groupSeparator.rbegin(), symbols.groupSeparator.rend());
            inGroup = 0;
            if (sizeIndex + 1 < symbols.groupSizes.size()) {
                groupSize = symbols.groupSizes[++sizeIndex];
            }
        }
        out.push_back(digits[i]);
        ++inGroup;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

double roundToCents(double value) {
    if (!(std::fabs(value) < 1e16)) {
        return value;
    }
    // The default floating-point environment rounds to nearest with ties to even.
    return std::nearbyint(value * 100.0) / 100.0;
}

std::string formatThreshold(double value, const RegionalSymbols& symbols) {
    if (const std::optional<std::uint64_t> cents = wholeCents(std::fabs(value))) {
        return formatCents(*cents, std::signbit(value), symbols);
    }
    return formatDecimal(value, symbols, 2);
}

std::string formatThresholdDigitByDigit(double value, const RegionalSymbols& symbols) {
    return formatDecimal(value, symbols, 2);
}

} // namespace k52
