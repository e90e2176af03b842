// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <array>
#include <charconv>
#include <cstdint>

namespace k52 {

// The significant digits of a double's shortest decimal, the one that reads back as it (the
// number as typed, or a threshold as shown): value = digits x 10^(exponent - count + 1).
struct ShortestDigits {
    std::uint64_t digits = 0;
    int count = 0; // how many digits, at most 17
    int exponent = 0;
};

// `value` finite and not negative. Inline: it lies on the path of every figure.
inline ShortestDigits shortestDigits(double value) {
    std::array<char, 32> text;
    const char* end =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific)
            .ptr;
    ShortestDigits shortest;
    const char* p = text.data();
    for (; *p != 'e'; ++p) {
        if (*p != '.') {
            shortest.digits = shortest.digits * 10 + static_cast<std::uint64_t>(*p - '0');
            ++shortest.count;
        }
    }
    std::from_chars(p + 1 + (p[1] == '+'), end, shortest.exponent);
    return shortest;
}

} // namespace k52
