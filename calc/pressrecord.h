// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "calc/choice.h"
#include "calc/resultformat.h"
#include "calc/showresults.h"
#include "calc/thresholds.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace k52 {

// How a quantity is named and measured: on the screen, and in the formulas where they differ.
struct Quantity {
    std::string_view symbol;      // UTF-8: "h′", "α", ...
    std::string_view description; // "height of the antenna's centre of radiation"
    std::string_view unit;        // as typed: "m", "MHz", "dB", "deg"
    std::string_view formulaUnit; // as the formula uses it: "ratio", "rad"; empty when the same
};

Quantity quantityOf(Field field);

// The input of the formulas that a field's value becomes.
double& formulaInput(ThresholdInputs& in, Field field);
double formulaInput(const ThresholdInputs& in, Field field);

struct UsedValue {
    Field field;
    // As read, in the unit on the screen; none when the field was not read (the window always
    // enables the fields a cell uses, and the formula then took 0).
    std::optional<double> entered;
    double inFormula = 0.0; // converted: A as a power ratio, angles in radians
};

enum class ThresholdSetter { candidate1, candidate2, both };

// What produced the results of one successful press.
struct PressRecord {
    choice selection;
    std::vector<UsedValue> values; // those the formula cell uses, in reading order
    ThresholdCandidates candidates;
    ThresholdResults results;
    ThresholdSetter setBy = ThresholdSetter::candidate1;
    bool correctedCell = false;
};

// The record of a press, or nothing when the press produced no results.
std::optional<PressRecord> recordPress(const choice& selection, const PressOutcome& outcome,
                                       const PressDetails& details);

// A value as the report writes it: the shortest digits that read back as the same double, with
// the regional decimal separator and minus sign and no grouping; in positional notation from
// 1e-4 to below 1e15, in scientific notation outside.
std::string formatExactValue(double value, const RegionalSymbols& symbols);

// A number as read from a text in the regional format, shown back in it so that the reading can
// be checked: formatExactValue with the integer digits grouped as results are, "50,000" for
// 50000 and "1,234.5" for 1234.5 in English.
std::string formatReadNumber(double value, const RegionalSymbols& symbols);

} // namespace k52
