// SPDX-License-Identifier: Apache-2.0
#include "cli/ratio.h"

#include <array>
#include <charconv>
#include <cmath>

namespace k52::screen {
namespace {

constexpr int kNoiseDigits = 12;
constexpr int kShownDigits = 4;

// The significant digits of a positive finite value rounded to kNoiseDigits, and the power of
// ten of the first one.
struct Decimal {
    std::array<char, kNoiseDigits> digits;
    int exponent;
};

Decimal decimalOf(double value) {
    // "d.ddddddddddde-XXX" at most.
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value,
                                      std::chars_format::scientific, kNoiseDigits - 1);
    Decimal decimal{};
    const char* p = text.data();
    for (int i = 0; i < kNoiseDigits; ++i, ++p) {
        if (*p == '.') {
            ++p;
        }
        decimal.digits[i] = *p;
    }
    ++p; // 'e'
    decimal.exponent = 0;
    std::from_chars(*p == '+' ? p + 1 : p, result.ptr, decimal.exponent);
    return decimal;
}

} // namespace

std::string formatRatio(double ratio, bool belowOne, char decimalSeparator) {
    if (!std::isfinite(ratio)) {
        return {};
    }
    if (ratio <= 0.0) {
        return "0";
    }
    const Decimal decimal = decimalOf(ratio);
    int shown = 0;
    for (int i = 0; i < kShownDigits; ++i) {
        shown = shown * 10 + (decimal.digits[i] - '0');
    }
    int exponent = decimal.exponent;
    for (int i = kShownDigits; i < kNoiseDigits; ++i) {
        if (decimal.digits[i] != '0') {
            ++shown;
            break;
        }
    }
    if (shown == 10000) {
        shown = 1000;
        ++exponent;
    }
    if (belowOne && exponent >= 0) {
        shown = 9999;
        exponent = -1;
    }

    std::string digits = std::to_string(shown);
    if (exponent >= kShownDigits - 1) {
        return digits + std::string(static_cast<std::size_t>(exponent - (kShownDigits - 1)), '0');
    }
    std::string integer = "0";
    if (exponent >= 0) {
        integer = digits.substr(0, static_cast<std::size_t>(exponent + 1));
        digits.erase(0, integer.size());
    } else {
        digits.insert(0, static_cast<std::size_t>(-exponent - 1), '0');
    }
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
    }
    return digits.empty() ? integer : integer + decimalSeparator + digits;
}

bool sumBelowOne(double sum) {
    return sum < 1.0 && (sum <= 0.0 || decimalOf(sum).exponent < 0);
}

} // namespace k52::screen
