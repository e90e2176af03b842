// SPDX-License-Identifier: Apache-2.0
#include "calc/thresholds.h"

#include "tests/calc/referenceinputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

using k52::testing::allChosen;
using k52::testing::allSelections;
using k52::testing::kPi;
using k52::testing::referenceInputs;

// "Range2Category3Directivity2": a name GoogleTest can print and ctest -R can pick.
std::string selectionName(const k52::choice& s) {
    // GoogleTest names may not contain a minus sign, so -1 becomes "Minus1" and {-1, 1, 1} reads
    // "RangeMinus1Category1Directivity1".
    const auto number = [](int n) {
        return n < 0 ? "Minus" + std::to_string(-n) : std::to_string(n);
    };
    return "Range" + number(s.frequencyRange) + "Category" + number(s.accessibilityCategory) +
           "Directivity" + number(s.directivityCategory);
}

} // namespace

// GoogleTest prints a selection by its name instead of its bytes.
namespace k52 {
// Has to sit in the namespace of choice, where argument-dependent lookup searches; static keeps it
// local to this translation unit.
static void PrintTo(const choice& s, std::ostream* out) {
    *out << selectionName(s);
}
} // namespace k52

namespace {

struct Cell {
    // Also the source of the test's name, so two rows with the same selection would clash.
    k52::choice selection;
    double candidate1;
    double candidate2;
    friend void PrintTo(const Cell& c, std::ostream* out) { *out << selectionName(c.selection); }
};

// Computed separately, in another language, from the published table (with the two range-2
// high-gain cells on the same f/400 rule as the others).
const Cell kCells[] = {
    {{1, 1, 1}, 8143.008158104743, 8143.008158104743},
    {{1, 1, 2}, 20357.520395261858, 25873.886268712005},
    {{1, 1, 3}, 20357.520395261858, 25873.886268712005},
    {{1, 2, 1}, 8143.008158104743, 5654.8667764616275},
    {{1, 2, 2}, 20357.520395261858, 5654.8667764616275},
    {{1, 3, 1}, 8143.008158104743, 5973.389364950592},
    {{1, 3, 2}, 20357.520395261858, 59733.893649505924},
    {{1, 3, 3}, 20357.520395261858, 14933.473412376481},
    {{1, 4, 1}, 8143.008158104743, 17840.271195971196},
    {{1, 4, 2}, 178402.71195971197, 25873.886268712005},
    {{1, 4, 3}, 178402.71195971197, 25873.886268712005},
    {{2, 1, 1}, 18321.768355735672, 18321.768355735672},
    {{2, 1, 2}, 45804.420889339184, 58216.24410460201},
    {{2, 1, 3}, 45804.420889339184, 58216.24410460201},
    {{2, 2, 1}, 18321.768355735672, 12723.450247038661},
    {{2, 2, 2}, 45804.420889339184, 12723.450247038661},
    {{2, 3, 1}, 18321.768355735672, 13440.126071138833},
    {{2, 3, 2}, 45804.420889339184, 134401.2607113883},
    {{2, 3, 3}, 45804.420889339184, 33600.31517784708},
    {{2, 4, 1}, 18321.768355735672, 40140.61019093519},
    {{2, 4, 2}, 401406.10190935194, 58216.24410460201},
    {{2, 4, 3}, 401406.10190935194, 58216.24410460201},
    {{3, 1, 1}, 40715.040790523715, 40715.040790523715},
    {{3, 1, 2}, 101787.60197630928, 129369.43134356002},
    {{3, 1, 3}, 101787.60197630928, 129369.43134356002},
    {{3, 2, 1}, 40715.040790523715, 28274.33388230814},
    {{3, 2, 2}, 101787.60197630928, 28274.33388230814},
    {{3, 3, 1}, 40715.040790523715, 29866.946824752962},
    {{3, 3, 2}, 101787.60197630928, 298669.4682475296},
    {{3, 3, 3}, 101787.60197630928, 74667.3670618824},
    {{3, 4, 1}, 40715.040790523715, 89201.35597985599},
    {{3, 4, 2}, 892013.5597985598, 129369.43134356002},
    {{3, 4, 3}, 892013.5597985598, 129369.43134356002},
};

// Every selectable cell of the three ranges.
std::vector<k52::choice> allCells() {
    // Three ranges, four categories and three directivities make 36 combinations. Category 2 has
    // no formula for directivity 3, which removes one per range and leaves the 33 rows of kCells.
    std::vector<k52::choice> cells;
    for (const k52::choice& s : allSelections()) {
        if (allChosen(s) && !(s.accessibilityCategory == 2 && s.directivityCategory == 3)) {
            cells.push_back(s);
        }
    }
    return cells;
}

// Measured against y, which must not be zero: the quotient would be infinite or not a number, and
// the comparisons with EXPECT_LT would then fail.
double relativeDifference(double x, double y) {
    return std::fabs(x - y) / std::fabs(y);
}

// Each of these 11 cells stands for its category and directivity; RangeScaling derives the range 2
// and range 3 selections from it.
std::vector<k52::choice> range1Cells() {
    std::vector<k52::choice> cells;
    for (const k52::choice& s : allCells()) {
        if (s.frequencyRange == 1) {
            cells.push_back(s);
        }
    }
    return cells;
}

class FormulaCell : public ::testing::TestWithParam<Cell> {};

TEST_P(FormulaCell, MatchesItsFormulaToTheLastBit) {
    const Cell& cell = GetParam();
    const auto got = k52::computeThresholdCandidates(cell.selection, referenceInputs());
    // An empty result must end the test here, before it is dereferenced.
    ASSERT_TRUE(got);
    EXPECT_EQ(got->candidate1, cell.candidate1);
    EXPECT_EQ(got->candidate2, cell.candidate2);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, FormulaCell, ::testing::ValuesIn(kCells),
                         [](const auto& info) { return selectionName(info.param.selection); });

TEST(Thresholds, TheTableHoldsEverySelectableCell) {
    // Comparing sizes is enough: a repeated row would be refused as a duplicate test name, and a
    // row without a formula would fail FormulaCell.
    EXPECT_EQ(std::size(kCells), allCells().size());
}

// A selection names a cell exactly when the table has one for it, and only then has candidates.
TEST(Thresholds, NamesAFormulaCellExactlyForTheCellsOfTheTable) {
    const std::vector<k52::choice> cells = allCells();
    for (const k52::choice& s : allSelections()) {
        // Names compare all three numbers at once, and two different selections have different
        // names.
        const bool inTable = std::any_of(cells.begin(), cells.end(), [&](const k52::choice& c) {
            return selectionName(c) == selectionName(s);
        });
        EXPECT_EQ(k52::namesFormulaCell(s), inTable) << selectionName(s);
        // Checked next to namesFormulaCell so that the two functions cannot drift apart: a caller
        // that asks first must get candidates exactly when told to expect them.
        EXPECT_EQ(k52::computeThresholdCandidates(s, referenceInputs()).has_value(), inTable)
            << selectionName(s);
    }
}

// The general-public limit of range 2 is f/200 W/m^2: f = 400 MHz is the 2 W/m^2 of range 1,
// f = 2 000 MHz the 10 W/m^2 of range 3. Every cell must scale accordingly.
class RangeScaling : public ::testing::TestWithParam<k52::choice> {};

// Computes one cell four times, in range 1, in range 2 at both ends and in range 3, and compares
// the outcomes. The expected factors are 400 / 400 = 1 and 10 / 2 = 5, so no stored thresholds are
// needed and geometries outside kCells are covered too.
TEST_P(RangeScaling, FollowsThePowerDensityLimits) {
    // The sets build on each other: the third keeps h2, d, side lobe and angles of the second and
    // changes only h and a. This puts category 4 on both sides of its switch: h = 3.5 gives r =
    // 1.5 with a = 0.75 inside it, h = 45 gives r = 43 with a = 60 outside.
    const std::vector<k52::ThresholdInputs> inputSets = [] {
        std::vector<k52::ThresholdInputs> sets;
        auto in = referenceInputs();
        sets.push_back(in);
        in.h = 3.5;
        in.h2 = 9.0;
        in.a = 0.75;
        in.d = 2.5;
        // The inputs take a plain ratio and not decibels: -23 dB becomes about 0.005. The angles
        // below are likewise turned from degrees into radians.
        in.sideLobe = std::pow(10.0, -23.0 / 10.0);
        in.tilt = (kPi * 12.0) / 180.0;
        in.beamwidth = (kPi * 6.5) / 180.0;
        sets.push_back(in);
        in.h = 45.0;
        in.a = 60.0;
        sets.push_back(in);
        return sets;
    }();
    const k52::choice s = GetParam();
    for (const auto& base : inputSets) {
        // Tells the input sets apart in a failure message, as h differs in each.
        SCOPED_TRACE(testing::Message() << "h " << base.h);
        const auto range1 = k52::computeThresholdCandidates(s, base);
        auto in = base;
        in.f = 400.0;
        const auto at400 = k52::computeThresholdCandidates(
            {2, s.accessibilityCategory, s.directivityCategory}, in);
        in.f = 2000.0;
        const auto at2000 = k52::computeThresholdCandidates(
            {2, s.accessibilityCategory, s.directivityCategory}, in);
        const auto range3 = k52::computeThresholdCandidates(
            {3, s.accessibilityCategory, s.directivityCategory}, base);
        // All four are dereferenced below, so one missing result has to end the test.
        ASSERT_TRUE(range1 && at400 && at2000 && range3);
        // The tolerance is a few units in the last place of a double. Exact equality would be too
        // strict, because the range factor enters the product in a different way for each range.
        EXPECT_LT(relativeDifference(at400->candidate1, range1->candidate1), 1e-15);
        EXPECT_LT(relativeDifference(at400->candidate2, range1->candidate2), 1e-15);
        EXPECT_LT(relativeDifference(range3->candidate1, 5.0 * range1->candidate1), 1e-15);
        EXPECT_LT(relativeDifference(range3->candidate2, 5.0 * range1->candidate2), 1e-15);
        EXPECT_LT(relativeDifference(at2000->candidate1, range3->candidate1), 1e-15);
        EXPECT_LT(relativeDifference(at2000->candidate2, range3->candidate2), 1e-15);
    }
}

INSTANTIATE_TEST_SUITE_P(Thresholds, RangeScaling, ::testing::ValuesIn(range1Cells()),
                         [](const auto& info) { return selectionName(info.param); });

// Category 4 with the dipole at h = 12 (r = 10): candidate 1 takes the antenna term while the
// exclusion area lies inside r.
struct ExclusionArea {
    const char* name;
    double a;
    double candidate1;
    double candidate2;
    friend void PrintTo(const ExclusionArea& c, std::ostream* out) { *out << c.name; }
};

// With r = 10 the expected values fit Q = (r^2 + a^2) / a: 125 / 5 and 500 / 20 both give 25, and
// 200 / 10 gives 20. The first two rows thus share candidate 2, and only candidate 1 shows which
// form was taken. At a = r both forms give 800 pi, so the threshold does not jump at the switch.
const ExclusionArea kExclusionAreas[] = {
    {"InsideTakesTheAntennaTerm", 5.0, 8.0 * kPi * 100.0, 2.0 * kPi * 625.0}, // Q = 25
    {"OutsideTakesQForBoth", 20.0, 2.0 * kPi * 625.0, 2.0 * kPi * 625.0},     // Q = 25
    {"AtTheEdgeIsNotInside", 10.0, 2.0 * kPi * 400.0, 2.0 * kPi * 400.0},     // Q = 20
};

class ExclusionAreaSize : public ::testing::TestWithParam<ExclusionArea> {};

TEST_P(ExclusionAreaSize, SwitchesFormAtTheAntennaHeight) {
    const ExclusionArea& c = GetParam();
    // Only h and a are set; the expected values for category 4 with the dipole depend on nothing
    // else.
    k52::ThresholdInputs in;
    in.h = 12.0;
    in.a = c.a;
    const auto got = k52::computeThresholdCandidates({1, 4, 1}, in);
    ASSERT_TRUE(got);
    EXPECT_NEAR(got->candidate1, c.candidate1, 1e-9);
    EXPECT_NEAR(got->candidate2, c.candidate2, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, ExclusionAreaSize, ::testing::ValuesIn(kExclusionAreas),
                         [](const auto& info) { return std::string(info.param.name); });

// Not-a-number never counts as inside: the second form carries it through.
TEST(Thresholds, ExclusionAreaOfNotANumberTakesTheSecondForm) {
    k52::ThresholdInputs in;
    in.h = 12.0;
    // A comparison with not-a-number is false, so a test for "a inside r" falls through to the
    // form that uses a. Testing for "outside" instead would pick the antenna term and return 8 pi
    // 10^2 = 2,513.27, hiding the bad input.
    in.a = std::numeric_limits<double>::quiet_NaN();
    const auto got = k52::computeThresholdCandidates({1, 4, 1}, in);
    ASSERT_TRUE(got);
    EXPECT_TRUE(std::isnan(got->candidate1));
}

TEST(Thresholds, DegenerateGeometriesFollowFloatingPointArithmetic) {
    // One input object is changed step by step, so each block relies on the values set before it;
    // moving a block changes what it tests.
    k52::ThresholdInputs in;
    in.h = 2.0; // r = 0
    auto got = k52::computeThresholdCandidates({1, 1, 1}, in);
    EXPECT_EQ(got->candidate1, 0.0);
    EXPECT_EQ(got->candidate2, 0.0);

    in.h = 12.0;
    in.d = 5.0;
    got = k52::computeThresholdCandidates({1, 2, 1}, in);
    // r = 10 gives 8 pi 10^2 = 2,513.27, and d = 5 gives 2 pi 5^2 = 157.08.
    EXPECT_NEAR(got->candidate1, 2513.2741228718345, 1e-9);
    EXPECT_NEAR(got->candidate2, 157.07963267948966, 1e-12);

    // Zero tilt and beamwidth: sin(0) = 0 makes the main-beam term infinite ...
    in.sideLobe = 0.1;
    got = k52::computeThresholdCandidates({1, 1, 2}, in);
    // Candidate 1 uses the side lobe and not the angles, so it stays at 2 pi 10^2 / 0.1 =
    // 6,283.19. Showing that value relies on the infinity staying in candidate 2.
    EXPECT_TRUE(std::isfinite(got->candidate1));
    EXPECT_TRUE(std::isinf(got->candidate2));
    // ... and with r = 0 as well, not a number.
    in.h = 2.0;
    got = k52::computeThresholdCandidates({1, 1, 2}, in);
    // 0 / 0 differs from the infinity above: it compares false with any number, so a caller taking
    // a minimum has to handle it on its own.
    EXPECT_TRUE(std::isnan(got->candidate2));
}

// Two entries are category 2 with directivity 3. The others step just outside one range of values
// at a time, 1 to 3, 1 to 4 and 1 to 3, with 0 for "not chosen" and -1 for a negative number.
const k52::choice kWithoutFormula[] = {{2, 2, 3}, {1, 2, 3}, {0, 1, 1}, {4, 1, 1},  {1, 0, 1},
                                       {1, 5, 1}, {1, 1, 0}, {1, 1, 4}, {-1, 1, 1}, {1, 1, -1}};

class SelectionWithoutFormula : public ::testing::TestWithParam<k52::choice> {};

TEST_P(SelectionWithoutFormula, IsRejected) {
    // Default inputs are enough, because the rejection depends on the selection. The result must
    // be empty, since a candidate of 0 would pass for a real threshold.
    EXPECT_FALSE(k52::computeThresholdCandidates(GetParam(), k52::ThresholdInputs{}));
}

INSTANTIATE_TEST_SUITE_P(Thresholds, SelectionWithoutFormula, ::testing::ValuesIn(kWithoutFormula),
                         [](const auto& info) { return selectionName(info.param); });

} // namespace
