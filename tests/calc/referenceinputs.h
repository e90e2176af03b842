// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "calc/thresholds.h"

#include <cmath>
#include <vector>

namespace k52::testing {

inline constexpr double kPi = 3.141592653589793;

// h = 20, h' = 15, a = 7, d = 30, f = 900 MHz, A_sl = -10 dB, tilt 5 deg, beamwidth 10 deg: every
// quantity of every formula cell non-zero and distinct.
inline ThresholdInputs referenceInputs() {
    ThresholdInputs in;
    in.h = 20.0;
    in.h2 = 15.0;
    in.a = 7.0;
    in.d = 30.0;
    in.f = 900.0;
    in.sideLobe = std::pow(10.0, -10.0 / 10.0);
    in.tilt = (kPi * 5.0) / 180.0;
    in.beamwidth = (kPi * 10.0) / 180.0;
    return in;
}

// Every selection, each choice made or not (0): range by range, then category, then directivity.
inline std::vector<choice> allSelections() {
    std::vector<choice> selections;
    for (int range = 0; range <= kFrequencyRanges; ++range) {
        for (int acc = 0; acc <= kAccessibilityCategories; ++acc) {
            for (int dir = 0; dir <= kDirectivityCategories; ++dir) {
                selections.push_back({range, acc, dir});
            }
        }
    }
    return selections;
}

inline bool allChosen(const choice& s) {
    return s.frequencyRange != 0 && s.accessibilityCategory != 0 && s.directivityCategory != 0;
}

} // namespace k52::testing
