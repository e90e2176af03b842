// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "calc/resultformat.h"

#include <array>
#include <cstddef>

namespace fuzzing {

// Regional settings that differ in every symbol the formatter writes: separators of one and of
// several bytes, three-digit and Indian grouping, and a minus sign outside ASCII.
inline const std::array<k52::RegionalSymbols, 6>& regionalSets() {
    static const std::array<k52::RegionalSymbols, 6> sets = {{
        {".", ",", {3}, "-", "\u221E", "NaN"},           // en-US
        {",", ".", {3}, "-", "\u221E", "NaN"},           // de-DE
        {",", "\u202F", {3}, "-", "\u221E", "NaN"},      // fr-FR
        {".", "\u2019", {3}, "-", "\u221E", "NaN"},      // de-CH
        {".", ",", {3, 2}, "-", "\u221E", "NaN"},        // hi-IN
        {",", "\u00A0", {3}, "\u2212", "\u221E", "NaN"}, // sv-SE
    }};
    return sets;
}

inline const k52::RegionalSymbols& regionalSet(unsigned char selector) {
    return regionalSets()[selector % regionalSets().size()];
}

} // namespace fuzzing
