// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "calc/choice.h"
#include "calc/resultformat.h"
#include "calc/thresholds.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace k52 {

struct FieldState {
    std::string text; // as typed, UTF-8
    bool enabled = true;
};
using FieldStates = std::array<FieldState, kFieldCount>;

// A field as the flow reads it, its text held elsewhere: the batch program hands over its cells
// where they lie in the read buffer instead of copying each row's texts.
struct FieldView {
    std::string_view text;
    bool enabled = true;
    // The text's number as readFieldValue reads it (none: not a number), when the caller has
    // read it already: the batch program does, to weigh the file's decimal marks, and each
    // number is then read once.
    std::optional<std::optional<double>> number;
};
using FieldViews = std::array<FieldView, kFieldCount>;

struct Message {
    std::string text;
    std::optional<Field> field; // the field the message is about, if any
};

struct ThresholdResults {
    double generalPublic = 0.0; // rounded to two decimals, watts
    double occupational = 0.0;
};

// What one press of "Show results" produces: the messages in the order they are shown, and
// results only when no message was shown.
struct PressOutcome {
    std::vector<Message> messages;
    std::optional<ThresholdResults> results;
};

// What a press read and computed on its way, for a record of it: each field's value as read (in
// the unit on the screen; none where the field was not read or did not convert), the values in
// the formulas' units, and the two candidates whenever a formula cell was evaluated.
struct PressDetails {
    std::array<std::optional<double>, kFieldCount> values;
    ThresholdInputs inputs;
    std::optional<ThresholdCandidates> candidates;
};

// Whether candidate2 rather than candidate1 is the general-public threshold: when candidate1 is
// greater, or when the two do not compare (one is not a number).
bool candidate2SetsThreshold(const ThresholdCandidates& candidates);

// The occupational threshold is this many times the general-public one.
inline constexpr double kOccupationalFactor = 5.0;

// The two thresholds a press shows for a formula cell's candidates, rounded to cents; none when
// either is not finite, which would read as "no limit".
std::optional<ThresholdResults> thresholdsOf(const ThresholdCandidates& candidates);

// A field's value as read, in the unit on the screen, in the unit of the formulas: the side-lobe
// amplitude from dB to a power ratio, angles from degrees to radians, the rest as they are.
double formulaValueOf(Field field, double entered);

// Fills `details` when given; the batch program, which needs none, is spared the work.
PressOutcome evaluatePress(const choice& selection, const FieldStates& fields,
                           PressDetails* details = nullptr);
PressOutcome evaluatePress(const choice& selection, const FieldViews& fields,
                           PressDetails* details = nullptr);

// The two things the flow needs of a window.
class ResultsView {
public:
    virtual ~ResultsView() = default;
    virtual FieldState field(Field which) const = 0;
    // Shows one error message and returns when the user has dismissed it.
    virtual void showMessage(const std::string& text) = 0;
    virtual void setResultTexts(const std::string& generalPublic,
                                const std::string& occupational) = 0;
};

// One press of "Show results": reads the fields, shows every problem in order, and writes both
// formatted results only when there was none. Returns what the press found.
PressOutcome showResults(const choice& selection, ResultsView& view, const RegionalSymbols& symbols,
                         PressDetails* details = nullptr);

} // namespace k52
