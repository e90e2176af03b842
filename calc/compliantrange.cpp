// SPDX-License-Identifier: Apache-2.0
#include "calc/compliantrange.h"

#include "calc/exactnumber.h"
#include "calc/pressrecord.h"
#include "calc/verdict.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

// The solver never works out a threshold itself: every value it weighs goes through the press's
// conversion, formula cell, rounding and verdict. What it knows of the formulas' form is only
// where each candidate may turn (the turning points below): between two of them each candidate
// rises or falls with the value, so its verdict changes at most once there and bisection finds
// the change. The steps next to a turning point are judged one by one.

namespace k52 {
namespace {

constexpr std::int64_t kPowers[] = {1, 10, 100};
constexpr double kLengthSearch = 1000.0;
constexpr double kLengthLimit = 1e9;
constexpr double kSideLobeLimit = -1000.0; // dB
constexpr double kAngleLimit = 3600.0;     // degrees: ten turns
constexpr double kBeamwidthFactor = 1.129;
// A verdict that disagrees with the candidates' order this many steps in is left out, not
// searched for: the set is then stated smaller than it is, never larger.
constexpr int kRepairSteps = 64;

double stepsPerUnit(const SearchRange& range) {
    return static_cast<double>(kPowers[range.decimals]);
}

// Where a candidate of the selected cell may change from falling to rising with `field`, in
// the unit on the screen: r = 0 and h = h' for the heights, a = |r| for Q, d = |h - h'| for D,
// the switch of the category-4 dipole at a = r, and the zeros and peaks of the main-beam sine.
std::vector<double> turningPoints(const SolveProblem& p, Field field, const SearchRange& range) {
    const ThresholdInputs& in = p.inputs;
    std::vector<double> points;
    const auto degrees = [](double radians) { return radians * 180.0 / 3.141592653589793; };
    // The zeros and peaks of the sine, where offset + scale x value is a multiple of 90 degrees;
    // sin^2 repeats every 180, so the offset counts modulo that (a huge one leaves no digit of
    // the value in the sum: no turn is missed by dropping its multiples).
    const auto sineTurns = [&](double offset, double scale) {
        if (!std::isfinite(offset)) {
            return;
        }
        offset = std::fmod(offset, 180.0);
        const double low = range.value(range.low);
        const double high = range.value(range.high);
        const auto first = static_cast<std::int64_t>(std::floor((low * scale + offset) / 90.0)) - 1;
        const auto last = static_cast<std::int64_t>(std::ceil((high * scale + offset) / 90.0)) + 1;
        for (std::int64_t k = first; k <= last; ++k) {
            points.push_back((90.0 * static_cast<double>(k) - offset) / scale);
        }
    };
    const int acc = p.selection.accessibilityCategory;
    const bool dipole = p.selection.directivityCategory == 1;
    switch (field) {
    case Field::h_txt:
        points = {2.0};
        if (acc == 3) {
            points.push_back(in.h2);
        }
        if (acc == 4 && dipole) {
            points.push_back(in.a + 2.0);
        }
        break;
    case Field::h2_txt:
        points = {in.h};
        break;
    case Field::a_txt:
        points = {std::fabs(in.h - 2.0)};
        break;
    case Field::d_txt:
        points = {std::fabs(in.h - in.h2)};
        break;
    case Field::Alpha_txt:
        sineTurns(kBeamwidthFactor * degrees(in.beamwidth), 1.0);
        break;
    case Field::Obw_txt:
        sineTurns(degrees(in.tilt), kBeamwidthFactor);
        break;
    case Field::freq:
    case Field::Asl_txt:
        break;
    }
    return points;
}

// An EIRP written with more digits than its double holds is weighed on its digits.
void weighWritten(SolveProblem& problem, std::string_view written) {
    if (problem.eirp == 0.0 || written.empty() || doubleHoldsDecimal(written, problem.eirp)) {
        return;
    }
    if (const std::optional<Rational> exact = exactDecimal(written)) {
        problem.weighed.fill(WeighedEirp{*exact, problem.eirp});
        problem.eirpWritten = std::string(written);
    }
}

class Solver {
public:
    Solver(const SolveProblem& problem, Field field)
        : problem_(problem), field_(field), range_(searchRangeOf(problem, field)) {}

    std::array<CompliantSet, kExposureGroups> solve() {
        std::array<CompliantSet, kExposureGroups> sets{CompliantSet{range_, {}},
                                                       CompliantSet{range_, {}}};
        const std::vector<double> turns = turningPoints(problem_, field_, range_);
        std::vector<std::int64_t> singles{range_.low, range_.high};
        for (const double turn : turns) {
            if (!(turn >= range_.value(range_.low) && turn <= range_.value(range_.high))) {
                continue; // outside the search, or not a number
            }
            const std::int64_t below = range_.stepBelow(turn);
            singles.push_back(below);
            singles.push_back(below + 1);
        }
        std::erase_if(singles,
                      [this](std::int64_t k) { return k < range_.low || k > range_.high; });
        std::sort(singles.begin(), singles.end());
        singles.erase(std::unique(singles.begin(), singles.end()), singles.end());

        std::int64_t next = range_.low;
        for (const std::int64_t single : singles) {
            if (single > next) {
                solveSegment(next, single - 1, sets, turns);
            }
            judgeSingle(single, sets, turns);
            next = single + 1;
        }
        return sets;
    }

private:
    std::optional<ThresholdCandidates> candidatesAt(std::int64_t k) const {
        return candidatesAtValue(range_.value(k));
    }

    std::optional<ThresholdCandidates> candidatesAtValue(double value) const {
        ThresholdInputs in = problem_.inputs;
        formulaInput(in, field_) = formulaValueOf(field_, value);
        return computeThresholdCandidates(problem_.selection, in);
    }

    bool complies(const std::optional<ThresholdCandidates>& candidates, std::size_t group) const {
        if (!candidates) {
            return false;
        }
        const std::optional<ThresholdResults> results = thresholdsOf(*candidates);
        if (!results) {
            return false;
        }
        const double threshold = group == 0 ? results->generalPublic : results->occupational;
        return compliesWith(problem_, static_cast<ExposureGroup>(group), threshold);
    }

    // One candidate's own verdict, as if it set the threshold; a candidate1 that is not a
    // number leaves the threshold to candidate2, one of candidate2 leaves none.
    bool passes(const std::optional<ThresholdCandidates>& candidates, int which,
                std::size_t group) const {
        if (!candidates) {
            return false;
        }
        const double candidate = which == 1 ? candidates->candidate1 : candidates->candidate2;
        if (std::isnan(candidate)) {
            return which == 1;
        }
        const double threshold = group == 0 ? candidate : candidate * kOccupationalFactor;
        if (std::isinf(threshold)) {
            return true;
        }
        return compliesWith(problem_, static_cast<ExposureGroup>(group), roundToCents(threshold));
    }

    void judgeSingle(std::int64_t k, std::array<CompliantSet, kExposureGroups>& sets,
                     const std::vector<double>& turns) const {
        const std::optional<ThresholdCandidates> candidates = candidatesAt(k);
        for (std::size_t g = 0; g < kExposureGroups; ++g) {
            if (complies(candidates, g)) {
                append(sets[g], {k, k}, g, turns);
            }
        }
    }

    // Between turning points each candidate's verdict changes at most once, so the set there is
    // one interval: what both candidates allow, found by bisection on each.
    void solveSegment(std::int64_t low, std::int64_t high,
                      std::array<CompliantSet, kExposureGroups>& sets,
                      const std::vector<double>& turns) const {
        const std::optional<ThresholdCandidates> atLow = candidatesAt(low);
        const std::optional<ThresholdCandidates> atHigh = candidatesAt(high);
        // The press gives a threshold only where the smaller candidate stays finite five times
        // over: where one candidate or the other does.
        const std::array<StepInterval, 2> finite = {finiteSpan(atLow, atHigh, low, high, 1),
                                                    finiteSpan(atLow, atHigh, low, high, 2)};
        for (std::size_t g = 0; g < kExposureGroups; ++g) {
            std::optional<StepInterval> interval = StepInterval{low, high};
            for (const int which : {1, 2}) {
                if (interval) {
                    interval = narrow(*interval, atLow, atHigh, low, high, which, g);
                }
            }
            if (!interval) {
                continue;
            }
            for (const StepInterval piece : finitePieces(*interval, finite)) {
                if (const std::optional<StepInterval> repair =
                        repaired(piece, g, {low, high}, atLow, atHigh)) {
                    append(sets[g], *repair, g, turns);
                }
            }
        }
    }

    static bool finiteAt(const std::optional<ThresholdCandidates>& candidates, int which) {
        return candidates &&
               std::isfinite((which == 1 ? candidates->candidate1 : candidates->candidate2) *
                             kOccupationalFactor);
    }

    // Where the candidate is finite five times over: at one end of the segment or the other,
    // as it rises or falls there; low above high where it is nowhere.
    StepInterval finiteSpan(const std::optional<ThresholdCandidates>& atLow,
                            const std::optional<ThresholdCandidates>& atHigh, std::int64_t low,
                            std::int64_t high, int which) const {
        const bool finiteLow = finiteAt(atLow, which);
        const bool finiteHigh = finiteAt(atHigh, which);
        if (finiteLow == finiteHigh) {
            return finiteLow ? StepInterval{low, high} : StepInterval{high + 1, high};
        }
        std::int64_t from = low; // finiteLow's side
        std::int64_t to = high;  // finiteHigh's side
        while (to - from > 1) {
            const std::int64_t mid = from + (to - from) / 2;
            (finiteAt(candidatesAt(mid), which) == finiteLow ? from : to) = mid;
        }
        return finiteLow ? StepInterval{low, from} : StepInterval{to, high};
    }

    // The interval within where either candidate is finite: none, one or two pieces, ascending.
    struct Pieces {
        std::array<StepInterval, 2> items;
        std::size_t count = 0;
        const StepInterval* begin() const { return items.data(); }
        const StepInterval* end() const { return items.data() + count; }
    };
    static Pieces finitePieces(StepInterval interval, const std::array<StepInterval, 2>& finite) {
        Pieces pieces;
        for (const StepInterval& span : finite) {
            if (span.low <= span.high && span.low <= interval.high && span.high >= interval.low) {
                pieces.items[pieces.count++] = {std::max(span.low, interval.low),
                                                std::min(span.high, interval.high)};
            }
        }
        if (pieces.count == 2) {
            StepInterval& first = pieces.items[0];
            StepInterval& second = pieces.items[1];
            if (second.low < first.low) {
                std::swap(first, second);
            }
            if (second.low <= first.high + 1) {
                first.high = std::max(first.high, second.high);
                pieces.count = 1;
            }
        }
        return pieces;
    }

    // How far the candidate's threshold for the group is above the EIRP, on a scale on which
    // the candidate is near a straight line in the value: the frequency scales it, lengths enter
    // it squared, angles as 1 / sin^2, the side-lobe amplitude in dB as an exponential. Where
    // the search looks next, never what it decides by.
    double excess(const std::optional<ThresholdCandidates>& candidates, int which,
                  std::size_t group) const {
        if (!candidates) {
            return std::numeric_limits<double>::quiet_NaN();
        }
        const double candidate = which == 1 ? candidates->candidate1 : candidates->candidate2;
        const double threshold = group == 0 ? candidate : candidate * kOccupationalFactor;
        const std::optional<WeighedEirp>& weighed = problem_.weighed[group];
        const double eirp = weighed ? weighed->approx : problem_.eirp;
        switch (field_) {
        case Field::freq:
            return threshold - eirp;
        case Field::Asl_txt:
            return std::log(threshold / eirp);
        case Field::Alpha_txt:
        case Field::Obw_txt:
            return 1.0 / std::sqrt(eirp) - 1.0 / std::sqrt(threshold);
        case Field::a_txt:
        case Field::d_txt:
        case Field::h_txt:
        case Field::h2_txt:
            break;
        }
        return std::sqrt(threshold) - std::sqrt(eirp);
    }

    // The candidate's verdict changes once between `low` and `high` (or not at all): the
    // interval narrowed to where it passes. The change is bracketed by the verdict itself; the
    // next step tried is where the threshold, interpolated, meets the EIRP (halving the weight
    // of an end kept twice, so that it cannot stall), or the middle after a try that did not
    // halve the bracket.
    std::optional<StepInterval> narrow(StepInterval interval,
                                       const std::optional<ThresholdCandidates>& atLow,
                                       const std::optional<ThresholdCandidates>& atHigh,
                                       std::int64_t low, std::int64_t high, int which,
                                       std::size_t g) const {
        const bool passesLow = passes(atLow, which, g);
        const bool passesHigh = passes(atHigh, which, g);
        if (passesLow && passesHigh) {
            return interval;
        }
        if (!passesLow && !passesHigh) {
            return std::nullopt;
        }
        // Invariant: the verdict at `from` is passesLow, at `to` passesHigh.
        std::int64_t from = low;
        std::int64_t to = high;
        double excessFrom = excess(atLow, which, g);
        double excessTo = excess(atHigh, which, g);
        int kept = 0; // -1: `from` was kept by the last try, 1: `to`
        bool interpolate = true;
        while (to - from > 1) {
            const std::int64_t width = to - from;
            std::int64_t mid = from + width / 2;
            const double t = excessFrom / (excessFrom - excessTo);
            if (interpolate && t > 0.0 && t < 1.0) {
                const auto step =
                    static_cast<std::int64_t>(std::llround(t * static_cast<double>(width)));
                mid = std::clamp(from + step, from + 1, to - 1);
            }
            const std::optional<ThresholdCandidates> atMid = candidatesAt(mid);
            if (passes(atMid, which, g) == passesLow) {
                from = mid;
                excessFrom = excess(atMid, which, g);
                excessTo *= kept == 1 ? 0.5 : 1.0;
                kept = 1;
            } else {
                to = mid;
                excessTo = excess(atMid, which, g);
                excessFrom *= kept == -1 ? 0.5 : 1.0;
                kept = -1;
            }
            interpolate = 2 * (to - from) <= width;
        }
        if (passesLow) {
            interval.high = std::min(interval.high, from);
        } else {
            interval.low = std::max(interval.low, to);
        }
        if (interval.low > interval.high) {
            return std::nullopt;
        }
        return interval;
    }

    // The bounds as the verdict itself has them: a bound that does not comply moves inwards.
    // The segment's ends are weighed already.
    std::optional<StepInterval> repaired(StepInterval interval, std::size_t g, StepInterval segment,
                                         const std::optional<ThresholdCandidates>& atLow,
                                         const std::optional<ThresholdCandidates>& atHigh) const {
        const auto at = [&](std::int64_t k) {
            return k == segment.low ? atLow : k == segment.high ? atHigh : candidatesAt(k);
        };
        for (int i = 0; !complies(at(interval.low), g); ++i) {
            if (i == kRepairSteps || interval.low == interval.high) {
                return std::nullopt;
            }
            ++interval.low;
        }
        for (int i = 0; !complies(at(interval.high), g); ++i) {
            if (i == kRepairSteps) {
                return std::nullopt;
            }
            --interval.high;
        }
        return interval;
    }

    // Joins an interval that starts right after the last one, unless a turning point between
    // the two steps fails: then the set has a gap narrower than a step there.
    void append(CompliantSet& set, StepInterval interval, std::size_t g,
                const std::vector<double>& turns) const {
        if (!set.intervals.empty() && set.intervals.back().high + 1 == interval.low &&
            !failsBetween(interval.low - 1, g, turns)) {
            set.intervals.back().high = interval.high;
            return;
        }
        set.intervals.push_back(interval);
    }

    bool failsBetween(std::int64_t k, std::size_t g, const std::vector<double>& turns) const {
        const double low = range_.value(k);
        const double high = range_.value(k + 1);
        return std::any_of(turns.begin(), turns.end(), [&](double turn) {
            return turn > low && turn < high && !complies(candidatesAtValue(turn), g);
        });
    }

    const SolveProblem& problem_;
    Field field_;
    SearchRange range_;
};

std::string groupedStep(const SearchRange& range, std::int64_t step,
                        const RegionalSymbols& symbols) {
    const std::uint64_t magnitude = static_cast<std::uint64_t>(std::llabs(step));
    const auto unit = static_cast<std::uint64_t>(kPowers[range.decimals]);
    std::string fraction = std::to_string(magnitude % unit);
    fraction.insert(0, static_cast<std::size_t>(range.decimals) - fraction.size(), '0');
    const bool negative = step < 0 || range.high <= 0; // the side-lobe amplitude keeps its "-"
    return (negative ? symbols.minusSign : std::string()) +
           groupIntegerDigits(std::to_string(magnitude / unit), symbols) +
           symbols.decimalSeparator + fraction;
}

} // namespace

double SearchRange::value(std::int64_t step) const {
    return static_cast<double>(step) / static_cast<double>(kPowers[decimals]);
}

std::int64_t SearchRange::stepBelow(double v) const {
    return static_cast<std::int64_t>(std::floor(v * static_cast<double>(kPowers[decimals])));
}

SolveProblem solveProblemOf(const choice& selection, const PressDetails& details, double eirp,
                            std::string_view written) {
    SolveProblem problem{selection, details.values, details.inputs, eirp, {}, {}};
    weighWritten(problem, written);
    return problem;
}

SolveProblem solveProblemOf(const PressRecord& record, double eirp, std::string_view written) {
    SolveProblem problem{record.selection, {}, {}, eirp, {}, {}};
    for (const UsedValue& used : record.values) {
        problem.entered[static_cast<std::size_t>(used.field)] = used.entered;
        formulaInput(problem.inputs, used.field) = used.inFormula;
    }
    weighWritten(problem, written);
    return problem;
}

bool compliesWith(const SolveProblem& problem, ExposureGroup group, double threshold) {
    const std::optional<WeighedEirp>& weighed = problem.weighed[static_cast<std::size_t>(group)];
    if (!weighed) {
        return compliesWith(problem.eirp, threshold);
    }
    const double shown = shownThreshold(threshold);
    // Far enough apart that no rounding of either double can turn the order.
    constexpr double kApart = 1e-9;
    if (!(shown > 0.0) || std::isinf(weighed->approx) || weighed->approx > shown * (1.0 + kApart)) {
        return false;
    }
    return weighed->approx < shown * (1.0 - kApart) || weighed->exact < exactShortest(shown);
}

SearchRange searchRangeOf(const SolveProblem& problem, Field field) {
    // Widened for the press's value as far as a search stays short, and the grid in 64 bits.
    const double typed = problem.entered[static_cast<std::size_t>(field)].value_or(0.0);
    const double entered = std::isfinite(typed) ? typed : 0.0;
    const ThresholdInputs& in = problem.inputs;
    SearchRange range;
    const auto steps = [&range](double v) { return v * stepsPerUnit(range); };
    switch (field) {
    case Field::h_txt:
    case Field::h2_txt:
    case Field::a_txt:
    case Field::d_txt: {
        // Past the turning points every length only raises the thresholds.
        const double farthest = std::max({entered, in.h, in.h2, in.a, in.d, 2.0});
        double high = kLengthSearch;
        while (high < 1.5 * farthest && high < kLengthLimit) {
            high *= 10.0;
        }
        // A turning point beyond the widest range may turn the verdict back: then the set is
        // not said to hold above it.
        range = {0, 0, 2, true, high >= 1.5 * farthest};
        range.high = static_cast<std::int64_t>(steps(high));
        break;
    }
    case Field::Asl_txt:
        range = {0, 0, 2, true, true};
        range.low = static_cast<std::int64_t>(
            steps(std::clamp(std::floor(entered), kSideLobeLimit, -100.0)));
        break;
    case Field::Alpha_txt:
        range = {0, 0, 2, false, false};
        range.low =
            static_cast<std::int64_t>(steps(std::clamp(std::floor(entered), -kAngleLimit, -90.0)));
        range.high =
            static_cast<std::int64_t>(steps(std::clamp(std::ceil(entered), 90.0, kAngleLimit)));
        break;
    case Field::Obw_txt:
        range = {0, 0, 2, true, false};
        range.high =
            static_cast<std::int64_t>(steps(std::clamp(std::ceil(entered), 180.0, kAngleLimit)));
        break;
    case Field::freq:
        range = {4000, 20000, 1, true, true};
        break;
    }
    return range;
}

std::optional<ThresholdResults> thresholdsAt(const SolveProblem& problem, Field field,
                                             double value) {
    ThresholdInputs in = problem.inputs;
    formulaInput(in, field) = formulaValueOf(field, value);
    const std::optional<ThresholdCandidates> candidates =
        computeThresholdCandidates(problem.selection, in);
    return candidates ? thresholdsOf(*candidates) : std::nullopt;
}

bool compliesAt(const SolveProblem& problem, Field field, double value, ExposureGroup group) {
    const std::optional<ThresholdResults> results = thresholdsAt(problem, field, value);
    if (!results) {
        return false;
    }
    const double threshold =
        group == ExposureGroup::generalPublic ? results->generalPublic : results->occupational;
    return compliesWith(problem, group, threshold);
}

std::array<CompliantSet, kExposureGroups> compliantSets(const SolveProblem& problem, Field field) {
    return Solver(problem, field).solve();
}

// Without the regional format's grouping, which k52-screen, writing two sets a row, never needs.
std::string stepText(const SearchRange& range, std::int64_t step, char decimalSeparator) {
    std::array<char, 24> digits;
    const auto magnitude = static_cast<std::uint64_t>(std::llabs(step));
    const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude).ptr;
    const auto count = static_cast<std::size_t>(end - digits.data());
    const auto decimals = static_cast<std::size_t>(range.decimals);
    std::string text(step < 0 || range.high <= 0 ? "-" : ""); // the side-lobe amplitude's "-"
    if (count > decimals) {
        text.append(digits.data(), count - decimals);
    } else {
        text += '0';
    }
    text += decimalSeparator;
    if (count < decimals) {
        text.append(decimals - count, '0');
    }
    text.append(end - std::min(count, decimals), end);
    return text;
}

std::string compactSetText(const CompliantSet& set, char decimalSeparator) {
    const SearchRange& range = set.range;
    if (set.intervals.empty()) {
        return "none";
    }
    std::string text;
    for (const StepInterval& interval : set.intervals) {
        const bool fromEnd = interval.low == range.low && range.extendsBelow;
        const bool toEnd = interval.high == range.high && range.extendsAbove;
        if (!text.empty()) {
            text += '|';
        }
        if (fromEnd && toEnd) {
            return "any";
        }
        if (fromEnd) {
            text += "<=" + stepText(range, interval.high, decimalSeparator);
        } else if (toEnd) {
            text += ">=" + stepText(range, interval.low, decimalSeparator);
        } else {
            text += stepText(range, interval.low, decimalSeparator) + ".." +
                    stepText(range, interval.high, decimalSeparator);
        }
    }
    return text;
}

std::string setSentence(const CompliantSet& set, Field field, const RegionalSymbols& symbols) {
    const Quantity quantity = quantityOf(field);
    const SearchRange& range = set.range;
    const std::string symbol(quantity.symbol);
    std::string unit = quantity.unit == "deg" ? "\u00B0" : " ";
    if (quantity.unit != "deg") {
        unit += quantity.unit;
    }
    const auto shown = [&](std::int64_t step) { return groupedStep(range, step, symbols) + unit; };
    if (set.intervals.empty()) {
        return "no value of " + symbol + " from " + shown(range.low) + " to " + shown(range.high);
    }
    std::string text;
    for (const StepInterval& interval : set.intervals) {
        const bool fromEnd = interval.low == range.low && range.extendsBelow;
        const bool toEnd = interval.high == range.high && range.extendsAbove;
        if (!text.empty()) {
            text += " or ";
        }
        if (fromEnd && toEnd) {
            return "every value of " + symbol;
        }
        if (fromEnd) {
            text += symbol + " \u2264 " + shown(interval.high);
        } else if (toEnd) {
            text += symbol + " \u2265 " + shown(interval.low);
        } else {
            text += shown(interval.low) + " \u2264 " + symbol + " \u2264 " + shown(interval.high);
        }
    }
    return text;
}

} // namespace k52
