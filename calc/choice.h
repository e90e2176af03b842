// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>

namespace k52 {

// The user's three selections; 0 in a field means nothing has been chosen yet.
struct choice {
    std::int32_t frequencyRange = 0; // 1: 100-400 MHz, 2: 400-2 000 MHz, 3: 2 000-300 000 MHz
    std::int32_t accessibilityCategory = 0; // 1 to 4
    std::int32_t directivityCategory = 0;   // 1: half-wave dipole, 2: broad coverage, 3: high gain
};

} // namespace k52
