// SPDX-License-Identifier: Apache-2.0
#include "calc/showresults.h"

#include "calc/numberreading.h"
#include "calc/thresholds.h"

#include <cmath>
#include <string_view>

namespace k52 {
namespace {

// Turns one press of the calculation, that is the selected categories and the field texts, into
// either a list of messages or a pair of thresholds. showResults collects the fields from the view
// and hands them to evaluatePress, which reads them through a Press and gathers each complaint
// instead of stopping at the first. Only a press without messages goes on to the candidates, of
// which thresholdsOf takes one, scales and rounds it. Entered numbers pass through formulaValueOf
// where the formulas need another unit, while PressDetails keeps them as entered.
constexpr double kPi = 3.141592653589793;

enum class Sign { any, notNegative };

// Reads fields for one evaluation and collects its messages in `outcome`. It holds the field views
// by reference, so they must outlive it; a null `details` means that nothing is recorded.
class Press {
public:
    Press(const FieldViews& fields, PressDetails* details) : fields_(fields), details_(details) {}

    const FieldView& operator[](Field f) const { return fields_[static_cast<std::size_t>(f)]; }
    static bool empty(const FieldView& s) { return s.text.empty(); }

    // Without a field the message concerns a selection or the calculation as a whole.
    void report(std::string_view text, std::optional<Field> field = std::nullopt) {
        outcome.messages.push_back(Message{std::string(text), field});
    }

    // The field's value, or nothing after reporting the field as invalid. Frequencies and
    // lengths cannot be negative: such a value, which can only be pasted, would give a
    // plausible-looking threshold for a geometry that does not exist.
    std::optional<double> read(Field f, std::string_view invalidMessage, Sign sign) {
        const FieldView& field = (*this)[f];
        // A number supplied with the field takes precedence over its text, which is then not
        // parsed.
        auto value = field.number ? *field.number : readFieldValue(field.text);
        if (value && sign == Sign::notNegative && *value < 0.0) {
            value.reset();
        }
        if (!value) {
            report(invalidMessage, f);
        }
        // Recorded after the sign check and before any unit conversion: a rejected value is stored
        // as empty, and a field that is never read leaves its slot untouched.
        if (details_ != nullptr) {
            details_->values[static_cast<std::size_t>(f)] = value;
        }
        return value;
    }

    // The common rule: a non-empty enabled field is read, an empty enabled one is reported.
    std::optional<double> readEnabled(Field f, std::string_view missingMessage,
                                      std::string_view invalidMessage, Sign sign) {
        const FieldView& state = (*this)[f];
        if (!empty(state) && state.enabled) {
            return read(f, invalidMessage, sign);
        }
        if (empty(state) && state.enabled) {
            report(missingMessage, f);
        }
        // A disabled field gives nothing and no message, so it cannot block the press.
        return std::nullopt;
    }

    PressOutcome outcome;

private:
    const FieldViews& fields_;
    PressDetails* details_;
};

} // namespace

PressOutcome evaluatePress(const choice& selection, const FieldStates& fields,
                           PressDetails* details) {
    FieldViews views;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        // With no number supplied, read() parses each text itself.
        views[i] = {fields[i].text, fields[i].enabled, std::nullopt};
    }
    return evaluatePress(selection, views, details);
}

PressOutcome evaluatePress(const choice& selection, const FieldViews& fields,
                           PressDetails* details) {
    Press press(fields, details);
    ThresholdInputs in;

    const FieldView& freq = press[Field::freq];
    // Only range 2 reads the frequency, even from a disabled field. For another range a non-empty
    // text is ignored, valid or not, and in.f keeps its initial value.
    if (selection.frequencyRange == 2 && !Press::empty(freq)) {
        // The middle range's formulas scale with f and hold only inside the range: 3 500 MHz
        // under it would overstate the threshold of the range it belongs to.
        const auto f = press.read(Field::freq, "Invalid frequency value", Sign::notNegative);
        if (f && frequencyRangeOf(*f) != 2) {
            press.report("Frequency should be between 400 and 2 000 MHz", Field::freq);
        }
        in.f = f.value_or(0.0);
    } else if (Press::empty(freq) && freq.enabled) {
        press.report("Insert frequency value", Field::freq);
    }

    // The fallback 0.0 reaches the formulas only for a disabled field; a missing or invalid
    // enabled one has left a message, which ends the press before the calculation.
    in.a = press.readEnabled(Field::a_txt, "Insert a value", "Invalid a value", Sign::notNegative)
               .value_or(0.0);

    const FieldView& asl = press[Field::Asl_txt];
    if (asl.enabled) {
        if (Press::empty(asl)) {
            // The minus sign is checked on the text before the number is read, so "20" gets the
            // message about the sign and not the one about an invalid value.
            press.report("Insert maximum side-lobe amplitude value", Field::Asl_txt);
        } else if (!trimNumberSpace(asl.text).starts_with('-')) {
            press.report("Maximum side-lobe amplitude should has negative value", Field::Asl_txt);
        } else if (const auto dB = press.read(
                       Field::Asl_txt, "Invalid maximum side-lobe amplitude value", Sign::any)) {
            in.sideLobe = formulaValueOf(Field::Asl_txt, *dB);
        }
    }

    in.d = press.readEnabled(Field::d_txt, "Insert d value", "Invalid d value", Sign::notNegative)
               .value_or(0.0);

    // h is read whenever it holds text, enabled or not.
    const FieldView& h = press[Field::h_txt];
    if (!Press::empty(h)) {
        // Invalid text therefore blocks the press even while the field is disabled.
        in.h = press.read(Field::h_txt, "Invalid h value", Sign::notNegative).value_or(0.0);
    } else if (h.enabled) {
        press.report("Insert h value", Field::h_txt);
    }

    in.h2 =
        press.readEnabled(Field::h2_txt, "Insert h' value", "Invalid h' value", Sign::notNegative)
            .value_or(0.0);

    if (const auto degrees = press.readEnabled(Field::Alpha_txt, "Insert beam tilt value",
                                               "Invalid beam tilt value", Sign::any)) {
        in.tilt = formulaValueOf(Field::Alpha_txt, *degrees);
    }
    // A negative beamwidth, which can only be pasted, would raise the threshold.
    if (const auto degrees =
            press.readEnabled(Field::Obw_txt, "Insert vertical half-power beamwidth value",
                              "Invalid vertical half-power beamwidth value", Sign::notNegative)) {
        in.beamwidth = formulaValueOf(Field::Obw_txt, *degrees);
    }

    if (selection.frequencyRange == 0) {
        press.report("Choose frequency range");
    }
    if (selection.accessibilityCategory == 0) {
        press.report("Choose accessibility category");
    }
    if (selection.directivityCategory == 0) {
        press.report("Choose directivity category");
    }
    // Stored before the early return, so a press that fails still shows its inputs, with fallbacks
    // where a field gave no value.
    if (details != nullptr) {
        details->inputs = in;
    }
    if (!press.outcome.messages.empty()) {
        // The move is explicit because a member of a local object is not moved implicitly on
        // return; without it the outcome would be copied.
        return std::move(press.outcome);
    }

    const auto candidates = computeThresholdCandidates(selection, in);
    if (!candidates) {
        press.report("The selected categories have no EIRP formula");
        return std::move(press.outcome);
    }
    if (details != nullptr) {
        details->candidates = candidates;
    }
    press.outcome.results = thresholdsOf(*candidates);
    if (!press.outcome.results) {
        press.report("The input values give no finite EIRP threshold");
    }
    return std::move(press.outcome);
}

std::optional<ThresholdResults> thresholdsOf(const ThresholdCandidates& candidates) {
    const double generalPublic =
        candidate2SetsThreshold(candidates) ? candidates.candidate2 : candidates.candidate1;
    // Scaled from the unrounded value and rounded separately below, so that the rounding error of
    // the first threshold is not multiplied into the second.
    const double occupational = generalPublic * kOccupationalFactor;
    // The product can overflow although the first value is finite, and roundToCents passes
    // infinities and not-a-number through, so both are checked here.
    if (!std::isfinite(generalPublic) || !std::isfinite(occupational)) {
        return std::nullopt;
    }
    return ThresholdResults{roundToCents(generalPublic), roundToCents(occupational)};
}

// Converts an entered number to the unit of the formulas: decibels to a power ratio (-20 becomes
// 10^-2 = 0.01), degrees to radians (90 becomes about 1.5708), the rest unchanged.
double formulaValueOf(Field field, double entered) {
    switch (field) {
    case Field::Asl_txt:
        return std::pow(10.0, entered / 10.0);
    case Field::Alpha_txt:
    case Field::Obw_txt:
        return (kPi * entered) / 180.0;
    case Field::freq:
    case Field::a_txt:
    case Field::d_txt:
    case Field::h_txt:
    case Field::h2_txt:
        return entered;
    }
    return entered;
}

// The smaller candidate sets the threshold: 1200 and 900 give true, equal values give false. If
// either is not-a-number the second is taken, so a not-a-number there ends as no result in
// thresholdsOf.
bool candidate2SetsThreshold(const ThresholdCandidates& candidates) {
    const double c1 = candidates.candidate1;
    const double c2 = candidates.candidate2;
    return c1 > c2 || std::isunordered(c1, c2);
}

PressOutcome showResults(const choice& selection, ResultsView& view, const RegionalSymbols& symbols,
                         PressDetails* details) {
    FieldStates fields;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        // The cast relies on the Field values running from 0 to kFieldCount - 1.
        fields[i] = view.field(static_cast<Field>(i));
    }
    PressOutcome outcome = evaluatePress(selection, fields, details);
    for (const Message& message : outcome.messages) {
        view.showMessage(message.text);
    }
    // Without results the view's result texts are not set here, so whatever it showed before is
    // left to the view.
    if (outcome.results) {
        view.setResultTexts(formatThreshold(outcome.results->generalPublic, symbols),
                            formatThreshold(outcome.results->occupational, symbols));
    }
    return outcome;
}

} // namespace k52
