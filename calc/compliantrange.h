// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "calc/choice.h"
#include "calc/field.h"
#include "calc/pressrecord.h"
#include "calc/rational.h"
#include "calc/resultformat.h"
#include "calc/showresults.h"
#include "calc/thresholds.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace k52 {

enum class ExposureGroup : std::size_t { generalPublic, occupational };
inline constexpr std::size_t kExposureGroups = 2;

// An EIRP the verdicts weigh exactly: a shown threshold complies when it is above `exact`.
// `approx` is within a few units in the last place of it and decides wherever the two are far
// apart; infinite where no threshold can comply.
struct WeighedEirp {
    Rational exact;
    double approx = 0.0;
};

// What stays fixed while one value is varied: the selection, the press's values (as read, in
// the unit on the screen, and in the formulas' units) and the installation's EIRP.
struct SolveProblem {
    choice selection;
    std::array<std::optional<double>, kFieldCount> entered;
    ThresholdInputs inputs;
    double eirp = 0.0;
    // Per exposure group, what a shown threshold must be above where that is not `eirp` to the
    // last digit: the EIRP as written with more digits than the double holds, or a site's
    // transmitter's EIRP over the part of the site's limit the others leave. None: `eirp`.
    std::array<std::optional<WeighedEirp>, kExposureGroups> weighed;
    // The EIRP as written (plain form, '.' as the decimal point) where `eirp` does not hold it.
    std::string eirpWritten;
};

// The problem of a press that produced results (PressDetails filled by evaluatePress), with the
// installation's EIRP and, where known, its text as written (readEirpAsWritten's), which the
// verdicts then weigh exactly as the site check does.
SolveProblem solveProblemOf(const choice& selection, const PressDetails& details, double eirp,
                            std::string_view written = {});
// The same from the record the window keeps of its last press.
SolveProblem solveProblemOf(const PressRecord& record, double eirp, std::string_view written = {});

// Whether a group of the problem complies with `threshold` as the press returns it: below it
// as shown, exactly.
bool compliesWith(const SolveProblem& problem, ExposureGroup group, double threshold);

// The values a field is searched over, in the unit on the screen, as steps of the precision it
// is shown at (0.01 m, dB and degrees, 0.1 MHz): a step k is the value typed as k x 10^-decimals,
// which reads as the double k / 10^decimals. `extendsBelow` and `extendsAbove` say that the set
// at that end of the range holds for every value beyond it: none exists (lengths from 0, the
// side-lobe amplitude up to 0 dB, the frequency range's ends), or the formula's form keeps the
// verdict (thresholds that only grow with a length, or with a fainter side lobe).
struct SearchRange {
    std::int64_t low = 0;
    std::int64_t high = 0;
    int decimals = 2;
    bool extendsBelow = false;
    bool extendsAbove = false;

    double value(std::int64_t step) const;
    // The step at or below `value`.
    std::int64_t stepBelow(double value) const;
};

// Steps low to high, both included.
struct StepInterval {
    std::int64_t low = 0;
    std::int64_t high = 0;
    bool operator==(const StepInterval&) const = default;
};

// Where one exposure group complies, the others held: ascending and disjoint. Two intervals
// touch only where a value between their bounds (not on the grid) fails.
struct CompliantSet {
    SearchRange range;
    std::vector<StepInterval> intervals;
};

// The range a field is searched over for this problem: 0 to 1 000 m for lengths (wider where
// the press's values or the formula's turning points lie beyond), -100 to 0 dB, tilt -90 to 90
// degrees, beamwidth 0 to 180 degrees (each widened to hold the value of the press), and 400 to
// 2 000 MHz.
SearchRange searchRangeOf(const SolveProblem& problem, Field field);

// The thresholds a press shows with `value` (in the unit on the screen) in place of the field's:
// the press's own conversion, formula cell and rounding. None when they are not finite.
std::optional<ThresholdResults> thresholdsAt(const SolveProblem& problem, Field field,
                                             double value);

// The site check's verdict for that press: the EIRP below the threshold as shown.
bool compliesAt(const SolveProblem& problem, Field field, double value, ExposureGroup group);

// For each exposure group, the values of `field` in its search range at which it complies.
// Every bound is a value at which compliesAt holds, so a bound is rounded to the safe side.
std::array<CompliantSet, kExposureGroups> compliantSets(const SolveProblem& problem, Field field);

// A step as typed at the range's precision: "23.41", "-3.00", "947.5".
std::string stepText(const SearchRange& range, std::int64_t step, char decimalSeparator = '.');

// The set as k52-screen writes it: intervals joined by "|", each ">=x", "<=x" (to the end
// beyond which the set holds) or "x..y"; "any" for the whole range where it holds beyond both
// ends, "none" for no value. Bounds with `decimalSeparator`.
std::string compactSetText(const CompliantSet& set, char decimalSeparator = '.');

// The set in words for the window: "a ≤ 3.12 m or a ≥ 41.71 m", "every value of h",
// "no value of d from 0.00 to 1,000.00 m", with the regional decimal separator and grouping.
std::string setSentence(const CompliantSet& set, Field field, const RegionalSymbols& symbols);

} // namespace k52
