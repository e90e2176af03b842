// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <string_view>

namespace k52 {

// How many of each choice there are; each is numbered from 1.
inline constexpr std::int32_t kFrequencyRanges = 3;
inline constexpr std::int32_t kAccessibilityCategories = 4;
inline constexpr std::int32_t kDirectivityCategories = 3;

// The user's three selections; 0 in a field means nothing has been chosen yet.
struct choice {
    std::int32_t frequencyRange = 0; // 1: 100-400 MHz, 2: 400-2 000 MHz, 3: 2 000-300 000 MHz
    std::int32_t accessibilityCategory = 0; // 1 to 4
    std::int32_t directivityCategory = 0;   // 1: half-wave dipole, 2: broad coverage, 3: high gain

    bool operator==(const choice&) const = default;
};

// The range a frequency in MHz belongs to: 100 to below 400 is range 1, 400 to 2 000 range 2,
// above 2 000 to 300 000 range 3; 0 outside them all.
constexpr std::int32_t frequencyRangeOf(double mhz) {
    if (mhz >= 100.0 && mhz < 400.0) {
        return 1;
    }
    if (mhz >= 400.0 && mhz <= 2000.0) {
        return 2;
    }
    if (mhz > 2000.0 && mhz <= 300000.0) {
        return 3;
    }
    return 0;
}

// A frequency range's caption as the window's choice shows it ("400 - 2 000 MHz"), the name
// exports give the range; empty for a number that is no range.
constexpr std::string_view frequencyRangeCaption(std::int32_t range) {
    switch (range) {
    case 1:
        return "100 - 400 MHz";
    case 2:
        return "400 - 2 000 MHz";
    case 3:
        return "2 000 - 300 000 MHz";
    default:
        return {};
    }
}

} // namespace k52
