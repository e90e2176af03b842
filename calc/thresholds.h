// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "calc/choice.h"
#include "calc/field.h"

#include <bitset>
#include <optional>
#include <string_view>
#include <vector>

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

// Whether the selection names a cell of the formula table: every choice made and within its
// bounds, and not accessibility category 2 with the high-gain antenna, which has no formula.
bool namesFormulaCell(const choice& selection);

// The fields whose values the selected formula cell uses; none for a selection that names no
// cell. As a set, one bit per field, for readers that go through every field anyway.
using FieldSet = std::bitset<kFieldCount>;
FieldSet fieldSetUsed(const choice& selection);
// The same fields as a list, in reading order.
std::vector<Field> fieldsUsed(const choice& selection);

// Whether the selection names one of the two range-2 high-gain cells (categories 1 and 3) whose
// candidate2 was corrected to follow the f / 400 scaling of every other cell.
bool usesCorrectedCell(const choice& selection);
// What a result of such a cell says of it where it is shown without the report.
inline constexpr std::string_view kCorrectedCellNote =
    "Corrected formula: the published cell overstates its candidate 2";

// The two candidate EIRP thresholds in watts of the formula cell that the selection names.
// Empty when the selection names no cell. Zero, negative and extreme inputs follow IEEE-754
// arithmetic and may give infinite or not-a-number candidates.
std::optional<ThresholdCandidates> computeThresholdCandidates(const choice& selection,
                                                              const ThresholdInputs& in);

} // namespace k52
