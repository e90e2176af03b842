// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "calc/choice.h"

#include <optional>

namespace k52 {

// Physical quantities in the units the formulas use: metres, MHz, radians and a power ratio.
struct ThresholdInputs {
    double h = 0.0;         // height of the antenna's centre of radiation
    double h2 = 0.0;        // height of the adjacent building (h')
    double a = 0.0;         // size of the exclusion area
    double d = 0.0;         // distance to the adjacent building
    double f = 0.0;         // precise frequency, range 2 only
    double sideLobe = 0.0;  // maximum side-lobe amplitude as a power ratio
    double tilt = 0.0;      // beam tilt
    double beamwidth = 0.0; // vertical half-power beamwidth
};

struct ThresholdCandidates {
    double candidate1 = 0.0;
    double candidate2 = 0.0;
};

// The two candidate EIRP thresholds in watts of the formula cell that the selection names.
// Empty when the selection names no cell (a zero or out-of-range value, or accessibility
// category 2 with the high-gain antenna). Zero, negative and extreme inputs follow IEEE-754
// arithmetic and may give infinite or not-a-number candidates.
std::optional<ThresholdCandidates> computeThresholdCandidates(const choice& selection,
                                                              const ThresholdInputs& in);

} // namespace k52
