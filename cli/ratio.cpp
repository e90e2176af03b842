// SPDX-License-Identifier: Apache-2.0
#include "cli/ratio.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace k52::screen {
namespace {

// The four shown digits are the integer part of the ratio scaled into [1000, 10000); rounding
// to 12 significant digits leaves 8 decimals of that, so a remainder below half of 1e-8 is
// noise.
constexpr double kNoise = 0.5e-8;

double powerOfTen(int exponent) {
    constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    return exponent >= 0 && exponent <= 22 ? kExact[exponent] : std::pow(10.0, exponent);
}

// The ratio scaled by 10^(3 - exponent): within rounding, in [1000, 10000).
double scaled(double ratio, int exponent) {
    const int shift = 3 - exponent;
    return shift >= 0 ? ratio * powerOfTen(shift) : ratio / powerOfTen(-shift);
}

} // namespace

void formatRatio(double ratio, bool belowOne, char decimalSeparator, std::string& text) {
    if (!std::isfinite(ratio)) {
        text.clear();
        return;
    }
    if (ratio <= 0.0) {
        text.assign(1, '0');
        return;
    }
    // Four significant digits `shown` times 10^(exponent - 3). The binary exponent gives the
    // decimal one to within one: 78913 / 2^18 is just below log10(2).
    const auto bits = std::bit_cast<std::uint64_t>(ratio);
    int binary = static_cast<int>(bits >> 52) - 1022; // as frexp gives it, for normal values
    if ((bits >> 52) == 0) {
        std::frexp(ratio, &binary);
    }
    int exponent = ((binary - 1) * 78913) >> 18;
    double m = scaled(ratio, exponent);
    while (m >= 10000.0) {
        m = scaled(ratio, ++exponent);
    }
    while (m < 1000.0) {
        m = scaled(ratio, --exponent);
    }
    auto shown = static_cast<int>(m); // m is positive: truncation is the floor
    if (m - shown >= kNoise) {
        ++shown;
    }
    if (shown == 10000) {
        shown = 1000;
        ++exponent;
    }
    if (belowOne && exponent >= 0) {
        shown = 9999;
        exponent = -1;
    }

    char digits[4];
    for (int i = 3; i >= 0; --i, shown /= 10) {
        digits[i] = static_cast<char>('0' + shown % 10);
    }
    // A double's decimal exponent lies within ±324.
    char out[340];
    char* p = out;
    if (exponent >= 3) {
        p = std::copy_n(digits, 4, p);
        p = std::fill_n(p, exponent - 3, '0');
    } else {
        const int integerDigits = exponent >= 0 ? exponent + 1 : 0;
        int kept = 4; // without the trailing zeros after the separator
        while (kept > integerDigits && digits[kept - 1] == '0') {
            --kept;
        }
        if (integerDigits > 0) {
            p = std::copy_n(digits, integerDigits, p);
        } else {
            *p++ = '0';
        }
        if (kept > integerDigits) {
            *p++ = decimalSeparator;
            if (exponent < 0) {
                p = std::fill_n(p, -exponent - 1, '0');
            }
            p = std::copy(digits + integerDigits, digits + kept, p);
        }
    }
    text.assign(out, static_cast<std::size_t>(p - out));
}

} // namespace k52::screen
