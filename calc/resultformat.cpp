#include "resultformat.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace k52 {
namespace {

constexpr int kSignificantDigits = 15;

// Decimal digits d1 d2 ... of a non-negative value, which is 0.d1d2... x 10^scale.
struct DecimalDigits {
    std::string digits;
    int scale = 0;
};

// The digits of `magnitude` in scientific notation with `significant` digits, correctly
// rounded (exact halves to even).
DecimalDigits scientificDigits(double magnitude, int significant) {
    std::array<char, 800> buffer; // 780 digits, point, exponent
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                   std::chars_format::scientific, significant - 1)
                         .ptr;
    const std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    const std::size_t e = text.find('e');
    DecimalDigits result;
    result.digits.push_back(text[0]);
    if (significant > 1) {
        result.digits.append(text.substr(2, e - 2));
    }
    int exponent = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
    result.scale = exponent + 1;
    return result;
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
    const DecimalDigits sixteen = scientificDigits(magnitude, kSignificantDigits + 1);
    if (sixteen.digits.back() == '5') {
        // The exact expansion never has more than 767 significant digits.
        DecimalDigits exact = scientificDigits(magnitude, 780);
        const bool exactHalf = exact.digits.find_first_not_of('0', kSignificantDigits + 1) ==
                               std::string::npos;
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

std::string groupIntegerDigits(const std::string& digits, const RegionalSymbols& symbols) {
    std::vector<std::size_t> breaks; // counts of digits from the right before each separator
    std::size_t position = 0;
    std::size_t sizeIndex = 0;
    while (!symbols.groupSizes.empty()) {
        const int size = symbols.groupSizes[sizeIndex];
        if (size <= 0) {
            break;
        }
        position += static_cast<std::size_t>(size);
        if (position >= digits.size()) {
            break;
        }
        breaks.push_back(position);
        if (sizeIndex + 1 < symbols.groupSizes.size()) {
            ++sizeIndex;
        }
    }
    std::string out;
    out.reserve(digits.size() + breaks.size() * symbols.groupSeparator.size());
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const std::size_t fromRight = digits.size() - i;
        if (i > 0) {
            for (std::size_t b : breaks) {
                if (b == fromRight) {
                    out += symbols.groupSeparator;
                    break;
                }
            }
        }
        out.push_back(digits[i]);
    }
    return out;
}

} // namespace

double roundToCents(double value) {
    if (!(std::fabs(value) < 1e16)) {
        return value;
    }
    // The default floating-point environment rounds to nearest with ties to even.
    return std::nearbyint(value * 100.0) / 100.0;
}

std::string formatThreshold(double value, const RegionalSymbols& symbols) {
    if (std::isnan(value)) {
        return symbols.notANumber;
    }
    if (std::isinf(value)) {
        return value < 0 ? symbols.minusSign + symbols.infinity : symbols.infinity;
    }
    DecimalDigits number = significantDigits(std::fabs(value));
    roundToDecimals(number, 2);

    std::string integerPart;
    std::string fraction;
    const int count = static_cast<int>(number.digits.size());
    for (int i = 0; i < std::max(count, number.scale); ++i) {
        const char digit = i < count ? number.digits[static_cast<std::size_t>(i)] : '0';
        if (i < number.scale) {
            integerPart.push_back(digit);
        } else {
            fraction.push_back(digit);
        }
    }
    if (number.scale < 0) {
        fraction.insert(0, static_cast<std::size_t>(-number.scale), '0');
    }
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    const std::size_t firstNonZero = integerPart.find_first_not_of('0');
    integerPart = firstNonZero == std::string::npos ? "0" : integerPart.substr(firstNonZero);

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

} // namespace k52
