// SPDX-License-Identifier: Apache-2.0
#include "calc/compliantrange.h"

#include "calc/showresults.h"
#include "calc/thresholds.h"
#include "calc/verdict.h"
#include "tests/calc/fieldtexts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using k52::Field;
using k52::testing::FieldText;

constexpr std::size_t kGeneralPublic = 0;
constexpr std::size_t kOccupational = 1;

// The press itself, as a user would make it with `fields` typed: the reference every stated
// set is held against.
std::optional<bool> pressComplies(const k52::choice& selection, const k52::FieldStates& fields,
                                  double eirp, std::size_t group) {
    const k52::PressOutcome outcome = k52::evaluatePress(selection, fields);
    if (!outcome.results) {
        return std::nullopt;
    }
    return k52::judgeEirp(eirp, group == kGeneralPublic ? outcome.results->generalPublic
                                                        : outcome.results->occupational)
        .compliant;
}

bool inSet(const k52::CompliantSet& set, std::int64_t step) {
    for (const k52::StepInterval& interval : set.intervals) {
        if (step >= interval.low && step <= interval.high) {
            return true;
        }
    }
    return false;
}

k52::SolveProblem problemOf(const k52::choice& selection, const k52::FieldStates& fields,
                            double eirp) {
    k52::PressDetails details;
    const k52::PressOutcome outcome = k52::evaluatePress(selection, fields, &details);
    EXPECT_TRUE(outcome.results.has_value());
    return k52::solveProblemOf(selection, details, eirp);
}

// ---- Every formula cell, random inputs, against the press on a dense grid ----

std::string decimalText(std::int64_t value, int decimals) {
    const bool negative = value < 0;
    const std::int64_t magnitude = negative ? -value : value;
    std::int64_t unit = 1;
    for (int i = 0; i < decimals; ++i) {
        unit *= 10;
    }
    std::string fraction = std::to_string(magnitude % unit);
    fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / unit);
    text += '.';
    return text + fraction;
}

// A value of every field a cell may use, typed as an engineer would: lengths to a centimetre,
// the frequency to 0.1 MHz, dB and degrees to 0.01.
k52::FieldStates randomFields(const k52::choice& selection, std::mt19937_64& random) {
    const auto pick = [&random](std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random);
    };
    const std::vector<Field> used = k52::fieldsUsed(selection);
    std::vector<std::pair<Field, std::string>> texts;
    for (const Field field : used) {
        switch (field) {
        case Field::freq:
            texts.emplace_back(field, decimalText(pick(4000, 20000), 1));
            break;
        case Field::Asl_txt:
            texts.emplace_back(field, decimalText(-pick(1, 3000), 2));
            break;
        case Field::Alpha_txt:
            texts.emplace_back(field, decimalText(pick(-1000, 3000), 2));
            break;
        case Field::Obw_txt:
            texts.emplace_back(field, decimalText(pick(100, 4000), 2));
            break;
        case Field::h_txt:
        case Field::h2_txt:
        case Field::a_txt:
        case Field::d_txt:
            texts.emplace_back(field, decimalText(pick(0, 6000), 2));
            break;
        }
    }
    k52::FieldStates states;
    for (k52::FieldState& state : states) {
        state.enabled = false;
    }
    for (const auto& [field, text] : texts) {
        states[static_cast<std::size_t>(field)] = {text, true};
    }
    return states;
}

struct CellCase {
    k52::choice selection;
    friend void PrintTo(const CellCase& c, std::ostream* out) {
        *out << "range " << c.selection.frequencyRange << ", category "
             << c.selection.accessibilityCategory << ", directivity "
             << c.selection.directivityCategory;
    }
};

std::vector<CellCase> everyCell() {
    std::vector<CellCase> cells;
    for (int range = 1; range <= k52::kFrequencyRanges; ++range) {
        for (int acc = 1; acc <= k52::kAccessibilityCategories; ++acc) {
            for (int dir = 1; dir <= k52::kDirectivityCategories; ++dir) {
                if (k52::namesFormulaCell({range, acc, dir})) {
                    cells.push_back({{range, acc, dir}});
                }
            }
        }
    }
    return cells;
}

class EveryCell : public ::testing::TestWithParam<CellCase> {};

// No step inside a stated interval fails the press, none outside passes: every step near a
// bound, and every 11th step elsewhere. Where a set is said to hold beyond the range's end, the
// press agrees far beyond it.
TEST_P(EveryCell, SetsAgreeWithThePressOnADenseGrid) {
    const k52::choice selection = GetParam().selection;
    std::mt19937_64 random(static_cast<std::uint64_t>(selection.frequencyRange * 100 +
                                                      selection.accessibilityCategory * 10 +
                                                      selection.directivityCategory));
    int bounds = 0;
    for (int trial = 0; trial < 4; ++trial) {
        const k52::FieldStates fields = randomFields(selection, random);
        const k52::PressOutcome base = k52::evaluatePress(selection, fields);
        ASSERT_TRUE(base.results.has_value());
        // EIRPs from a tenth to ten times the threshold, so that the sets have bounds.
        const double factor = std::pow(10.0, std::uniform_real_distribution<>(-1.0, 1.0)(random));
        const double eirp =
            std::round(std::max(base.results->generalPublic, 1.0) * factor * 100.0) / 100.0;
        const k52::SolveProblem problem = problemOf(selection, fields, eirp);
        for (const Field field : k52::fieldsUsed(selection)) {
            SCOPED_TRACE("field " + std::to_string(static_cast<int>(field)) + ", trial " +
                         std::to_string(trial));
            const auto sets = k52::compliantSets(problem, field);
            const k52::SearchRange& range = sets[0].range;
            std::vector<std::int64_t> steps;
            for (std::int64_t k = range.low; k <= range.high; k += 11) {
                steps.push_back(k);
            }
            for (const k52::CompliantSet& set : sets) {
                for (const k52::StepInterval& interval : set.intervals) {
                    for (const std::int64_t bound : {interval.low, interval.high}) {
                        ++bounds;
                        for (std::int64_t k = bound - 30; k <= bound + 30; ++k) {
                            if (k >= range.low && k <= range.high) {
                                steps.push_back(k);
                            }
                        }
                    }
                }
            }
            k52::FieldStates typed = fields;
            for (const std::int64_t k : steps) {
                typed[static_cast<std::size_t>(field)].text = k52::stepText(range, k);
                for (const std::size_t group : {kGeneralPublic, kOccupational}) {
                    ASSERT_EQ(pressComplies(selection, typed, eirp, group).value_or(false),
                              inSet(sets[group], k))
                        << "step " << typed[static_cast<std::size_t>(field)].text << ", group "
                        << group << ", set " << k52::compactSetText(sets[group]);
                }
            }
            const auto beyond = [&](std::int64_t end, double factor) {
                typed[static_cast<std::size_t>(field)].text =
                    std::to_string(range.value(end) * factor);
                for (const std::size_t group : {kGeneralPublic, kOccupational}) {
                    EXPECT_EQ(pressComplies(selection, typed, eirp, group).value_or(false),
                              inSet(sets[group], end))
                        << typed[static_cast<std::size_t>(field)].text;
                }
            };
            // Lengths go on above the range, side-lobe amplitudes below it; the frequency
            // range's ends and 0 dB are the ends of what can be typed, and angles repeat.
            if (field == Field::h_txt || field == Field::h2_txt || field == Field::a_txt ||
                field == Field::d_txt) {
                beyond(range.high, 3.0);
                beyond(range.high, 10.0);
            }
            if (field == Field::Asl_txt) {
                beyond(range.low, 3.0);
            }
        }
    }
    EXPECT_GT(bounds, 0) << "no trial of this cell had a bound to check";
}

INSTANTIATE_TEST_SUITE_P(Cells, EveryCell, ::testing::ValuesIn(everyCell()), [](const auto& info) {
    const k52::choice& s = info.param.selection;
    return "Range" + std::to_string(s.frequencyRange) + "Category" +
           std::to_string(s.accessibilityCategory) + "Directivity" +
           std::to_string(s.directivityCategory);
});

// ---- Worked cases: the sets worked out by a brute-force scan in another language ----

struct SetCase {
    const char* name;
    k52::choice selection;
    std::vector<FieldText> fields;
    double eirp;
    Field varied;
    const char* generalPublic;
    const char* occupational;
    const char* generalPublicWords;
    friend void PrintTo(const SetCase& c, std::ostream* out) { *out << c.name; }
};

const SetCase kSetCases[] = {
    // Q falls then rises around a = r = 10 m: compliant on both sides of the valley.
    {"exclusionAreaOnBothSides",
     {1, 4, 2},
     {{Field::h_txt, "12"},
      {Field::a_txt, "10"},
      {Field::Asl_txt, "-10"},
      {Field::Alpha_txt, "0"},
      {Field::Obw_txt, "1"}},
     40000.0,
     Field::a_txt,
     "<=4.92|>=20.31",
     "any",
     "a \u2264 4.92 m or a \u2265 20.31 m"},
    // r^2 has its valley at h = 2 m, D at h = h' = 30 m: compliant between and above them.
    {"heightBetweenTwoValleys",
     {1, 3, 1},
     {{Field::h_txt, "20"}, {Field::h2_txt, "30"}, {Field::d_txt, "5"}},
     5000.0,
     Field::h_txt,
     "16.11..19.22|>=40.78",
     "8.31..23.82|>=36.18",
     "16.11 m \u2264 h \u2264 19.22 m or h \u2265 40.78 m"},
    // The dipole's first form, 8 pi r^2, holds inside a = r; past it 2 pi Q^2 grows.
    {"dipoleSwitchesAtTheExclusionEdge",
     {1, 4, 1},
     {{Field::h_txt, "12"}, {Field::a_txt, "5"}},
     3000.0,
     Field::a_txt,
     ">=15.33",
     "any",
     "a \u2265 15.33 m"},
    // The valley of D at h = h' = 30.005 m lies between two steps that both comply: the set is
    // split there, not read as covering 30.005 m, which fails.
    {"gapNarrowerThanAStep",
     {3, 3, 2},
     {{Field::h_txt, "20"},
      {Field::h2_txt, "30.005"},
      {Field::d_txt, "1"},
      {Field::Asl_txt, "-100"}},
     314160265358.98,
     Field::h_txt,
     "<=0.99|3.01..30.00|>=30.01",
     "<=1.55|>=2.45",
     "h \u2264 0.99 m or 3.01 m \u2264 h \u2264 30.00 m or h \u2265 30.01 m"},
    // r^2 alone does not reach the EIRP at any d: nothing d does helps.
    {"noDistanceHelps",
     {1, 2, 1},
     {{Field::h_txt, "3"}, {Field::d_txt, "50"}},
     1000.0,
     Field::d_txt,
     "none",
     "none",
     "no value of d from 0.00 m to 1,000.00 m"},
};

class WorkedSets : public ::testing::TestWithParam<SetCase> {};

TEST_P(WorkedSets, StateTheScannedSet) {
    const SetCase& c = GetParam();
    const k52::SolveProblem problem =
        problemOf(c.selection, k52::testing::enabledFields(c.fields), c.eirp);
    const auto sets = k52::compliantSets(problem, c.varied);
    EXPECT_EQ(k52::compactSetText(sets[kGeneralPublic]), c.generalPublic);
    EXPECT_EQ(k52::compactSetText(sets[kOccupational]), c.occupational);
    EXPECT_EQ(k52::setSentence(sets[kGeneralPublic], c.varied, k52::RegionalSymbols{}),
              c.generalPublicWords);
}

// Each bound complies when typed, and the step just outside it does not.
TEST_P(WorkedSets, BoundsHoldAtThePrecisionsEdge) {
    const SetCase& c = GetParam();
    const k52::FieldStates fields = k52::testing::enabledFields(c.fields);
    const auto sets = k52::compliantSets(problemOf(c.selection, fields, c.eirp), c.varied);
    for (const std::size_t group : {kGeneralPublic, kOccupational}) {
        const k52::CompliantSet& set = sets[group];
        for (const k52::StepInterval& interval : set.intervals) {
            k52::FieldStates typed = fields;
            const auto typedComplies = [&](std::int64_t step) {
                typed[static_cast<std::size_t>(c.varied)].text = k52::stepText(set.range, step);
                return pressComplies(c.selection, typed, c.eirp, group).value_or(false);
            };
            EXPECT_TRUE(typedComplies(interval.low)) << interval.low;
            EXPECT_TRUE(typedComplies(interval.high)) << interval.high;
            // Next to a split (a gap narrower than a step) the neighbour is a bound itself.
            if (interval.low > set.range.low && !inSet(set, interval.low - 1)) {
                EXPECT_FALSE(typedComplies(interval.low - 1)) << interval.low - 1;
            }
            if (interval.high < set.range.high && !inSet(set, interval.high + 1)) {
                EXPECT_FALSE(typedComplies(interval.high + 1)) << interval.high + 1;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WorkedSets, ::testing::ValuesIn(kSetCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Search ranges ----

TEST(SearchRange, WidensToHoldTheTurningPointsAndThePressValue) {
    const k52::SolveProblem problem =
        problemOf({1, 3, 1},
                  k52::testing::enabledFields(
                      {{Field::h_txt, "20"}, {Field::h2_txt, "900"}, {Field::d_txt, "5"}}),
                  100.0);
    const k52::SearchRange h = k52::searchRangeOf(problem, Field::h_txt);
    EXPECT_EQ(h.low, 0);
    EXPECT_EQ(h.high, 1000000); // 10 000 m: h' = 900 m is a turning point, 1.5 times it is kept
    const k52::SearchRange d = k52::searchRangeOf(problem, Field::d_txt);
    EXPECT_EQ(d.high, 1000000);
    EXPECT_TRUE(h.extendsAbove);
}

TEST(SearchRange, SideLobeFrequencyAndAnglesHaveTheirOwnEnds) {
    const k52::SolveProblem problem =
        problemOf({2, 1, 2},
                  k52::testing::enabledFields({{Field::freq, "900"},
                                               {Field::h_txt, "20"},
                                               {Field::Asl_txt, "-120"},
                                               {Field::Alpha_txt, "5"},
                                               {Field::Obw_txt, "10"}}),
                  100.0);
    const k52::SearchRange side = k52::searchRangeOf(problem, Field::Asl_txt);
    EXPECT_EQ(side.low, -12000);
    EXPECT_EQ(side.high, 0);
    EXPECT_EQ(k52::stepText(side, 0), "-0.00");
    const k52::SearchRange f = k52::searchRangeOf(problem, Field::freq);
    EXPECT_EQ(f.low, 4000);
    EXPECT_EQ(f.high, 20000);
    EXPECT_EQ(k52::stepText(f, 9475), "947.5");
    const k52::SearchRange tilt = k52::searchRangeOf(problem, Field::Alpha_txt);
    EXPECT_EQ(tilt.low, -9000);
    EXPECT_EQ(tilt.high, 9000);
    EXPECT_FALSE(tilt.extendsBelow || tilt.extendsAbove);
}

} // namespace

namespace {

// Values far out keep the search short and its steps in 64 bits; a length range that stops
// short of a turning point does not claim the set beyond it.
TEST(SearchRange, StaysBoundedForExtremeValues) {
    const k52::SolveProblem angles =
        problemOf({1, 1, 2},
                  k52::testing::enabledFields({{Field::h_txt, "20"},
                                               {Field::Asl_txt, "-1e300"},
                                               {Field::Alpha_txt, "1e300"},
                                               {Field::Obw_txt, "1e300"}}),
                  100.0);
    EXPECT_EQ(k52::searchRangeOf(angles, Field::Asl_txt).low, -100000);
    EXPECT_EQ(k52::searchRangeOf(angles, Field::Alpha_txt).high, 360000);
    EXPECT_EQ(k52::searchRangeOf(angles, Field::Obw_txt).high, 360000);
    for (const Field field : {Field::Asl_txt, Field::Alpha_txt, Field::Obw_txt, Field::h_txt}) {
        const auto sets = k52::compliantSets(angles, field);
        EXPECT_LE(sets[0].intervals.size(), 100U);
    }
    const k52::SolveProblem far =
        problemOf({1, 3, 1},
                  k52::testing::enabledFields(
                      {{Field::h_txt, "1e12"}, {Field::h2_txt, "0"}, {Field::d_txt, "5"}}),
                  100.0);
    const k52::SearchRange d = k52::searchRangeOf(far, Field::d_txt);
    EXPECT_EQ(d.high, 100000000000);
    EXPECT_FALSE(d.extendsAbove);
    // A turning point (h = h') far beyond any step that 64 bits hold is left out of the search,
    // which then stops at 10^9 m without saying "and above": 10 pi r^2 / 10^-10 passes 10^14 W
    // from r = 17.85 m.
    const k52::SolveProblem beyond =
        problemOf({3, 3, 2},
                  k52::testing::enabledFields({{Field::h_txt, "1"},
                                               {Field::h2_txt, "7.7e58"},
                                               {Field::d_txt, "1"},
                                               {Field::Asl_txt, "-100"}}),
                  1e14);
    EXPECT_EQ(k52::compactSetText(k52::compliantSets(beyond, Field::h_txt)[0]),
              "19.85..1000000000.00");
}

} // namespace

namespace {

// With h = 2.112e152 m, Q^2 overflows (candidate1 is infinite) and candidate2, 2 pi (r / s)^2,
// stays finite five times over only where |sin(104 deg + 1.129 theta)| > 0.0884, that is outside
// 5.07 deg of every multiple of 180 deg: theta <= 62.82, then 71.81 to 222.26 and so on. Where
// even the smaller candidate overflows the press gives no threshold, and the set has a gap.
TEST(CompliantSet, EndsWhereTheThresholdsOverflow) {
    const k52::SolveProblem problem =
        problemOf({1, 4, 2},
                  k52::testing::enabledFields({{Field::h_txt, "2.112111111111111e152"},
                                               {Field::a_txt, "10"},
                                               {Field::Asl_txt, "-10"},
                                               {Field::Alpha_txt, "104"},
                                               {Field::Obw_txt, "90111"}}),
                  11211.0);
    EXPECT_TRUE(k52::compactSetText(k52::compliantSets(problem, Field::Obw_txt)[0])
                    .starts_with("<=62.82|71.81..222.26|231.24..381.69|"));
}

} // namespace

namespace {

// h = 16.10 m gives 4,996.64 W and 16.11 m 5,003.73 W for the general public. 5003.72999...9 W
// reads as the double 5003.73 but, weighed on its digits as the site check weighs it, is below
// 5,003.73 W: the set starts at 16.11 m, and every bound agrees with that verdict.
TEST(CompliantSet, WeighsTheEirpOnItsWrittenDigits) {
    const k52::choice selection{1, 3, 1};
    const k52::FieldStates fields = k52::testing::enabledFields(
        {{Field::h_txt, "20"}, {Field::h2_txt, "30"}, {Field::d_txt, "5"}});
    const std::string written = "5003.72999999999999999";
    const double eirp = std::stod(written);
    k52::PressDetails details;
    ASSERT_TRUE(k52::evaluatePress(selection, fields, &details).results);
    const auto sets =
        k52::compliantSets(k52::solveProblemOf(selection, details, eirp, written), Field::h_txt);
    const k52::CompliantSet& set = sets[kGeneralPublic];
    ASSERT_FALSE(set.intervals.empty());
    EXPECT_EQ(set.intervals.front().low, 1611);
    for (const k52::StepInterval& interval : set.intervals) {
        for (const std::int64_t step :
             {interval.low - 1, interval.low, interval.high, interval.high + 1}) {
            if (step < set.range.low || step > set.range.high) {
                continue;
            }
            k52::FieldStates typed = fields;
            typed[static_cast<std::size_t>(Field::h_txt)].text = k52::stepText(set.range, step);
            const k52::PressOutcome outcome = k52::evaluatePress(selection, typed);
            ASSERT_TRUE(outcome.results);
            EXPECT_EQ(inSet(set, step),
                      k52::judgeEirp(written, eirp, outcome.results->generalPublic).compliant)
                << step;
        }
    }
}

} // namespace
