// SPDX-License-Identifier: Apache-2.0
#include "calc/methodtext.h"

#include "calc/pressrecord.h"
#include "calc/showresults.h"
#include "calc/thresholds.h"
#include "tests/calc/fieldtexts.h"
#include "tests/calc/referenceinputs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>

namespace {

using k52::Field;

const k52::RegionalSymbols kEnglish{};
// Results and inputs under these symbols use a decimal comma, and results get a point between
// groups of three digits. The minus is U+2212, so an angle typed with the ASCII minus comes back
// with another character: -5 deg shows as −0,0872… rad in UptiltInGerman.
const k52::RegionalSymbols kGerman{",", ".", {3}, "\u2212"};

k52::FieldStates fields(std::initializer_list<k52::testing::FieldText> texts) {
    return k52::testing::enabledFields(texts);
}

// evaluatePress fills details through the pointer, and only after that can recordPress join them
// with the selection and the outcome into the record that describeMethod reads.
k52::PressRecord pressed(const k52::choice& selection, const k52::FieldStates& states) {
    k52::PressDetails details;
    const k52::PressOutcome outcome = k52::evaluatePress(selection, states, &details);
    const auto record = k52::recordPress(selection, outcome, details);
    // The ASSERT macros return without a value, so they cannot stand in a function with a result.
    // The test therefore runs on after a failure here, and value_or supplies a default-constructed
    // record so that an empty optional is not read.
    EXPECT_TRUE(record);
    return record.value_or(k52::PressRecord{});
}

// The main-beam cells: h = 20, A = -10 dB, tilt 5 deg, beamwidth 10 deg, at 900 MHz.
k52::FieldStates mainBeamFields() {
    // The -10 dB enters the formulas as the factor 10^(-10/10) = 0.1, and the angles enter as
    // radians. The sine's argument is 0.0873 + 1.129 · 0.1745 = 0.2843 rad and its sine about
    // 0.2805, so ((20 − 2) / 0.2805)² times 10π gives about the 129,369 W of MainBeamWithSine.
    return fields({{Field::freq, "900"},
                   {Field::h_txt, "20"},
                   {Field::Asl_txt, "-10"},
                   {Field::Alpha_txt, "5"},
                   {Field::Obw_txt, "10"}});
}

// Here h − h′ is 20 − 15 = 5, so the distance term is (30² + 5²) / 30 = 30.83 and its square about
// 950.7, a factor shared by the candidate 2 values of the category 3 rows.
k52::FieldStates category3Fields() {
    return fields({{Field::freq, "900"},
                   {Field::h_txt, "20"},
                   {Field::h2_txt, "15"},
                   {Field::d_txt, "30"},
                   {Field::Asl_txt, "-10"}});
}

// The expected lines are written out by hand from the formula table; the values were worked out
// apart from the program, in Python, with the same grouping (and 5 deg = 0.08726646259971647
// rad, 10 deg = 0.17453292519943295 rad).
struct CandidateLines {
    // Becomes the last part of the test's name, so it has to be unique within its table and made
    // of letters, digits and underscores; GoogleTest rejects other names.
    const char* name;
    // Three numbers in the order frequency range, category, directivity, so {2, 3, 2} is range 2,
    // category 3, directivity 2.
    k52::choice selection;
    k52::FieldStates states;
    // Only the address is kept, so it must point to an object that lives as long as the tests run,
    // as the two constants at the top do.
    const k52::RegionalSymbols* symbols;
    const char* candidate1;
    const char* candidate2;
    // Expected on candidate 1. Rows that leave it out require an empty branch text, and a row that
    // needs published has to pass "" here first, because the values are matched to the members by
    // position.
    const char* branch = "";
    // Also decides whether a correction is expected: an empty string demands that none is given.
    const char* published = "";
};

// GoogleTest finds this by the argument's type when it prints a parameter. Without it the failure
// message would show the struct's raw bytes.
void PrintTo(const CandidateLines& row, std::ostream* out) {
    *out << row.name;
}

class MethodLines : public ::testing::TestWithParam<CandidateLines> {};

TEST_P(MethodLines, FormulaThenValuesThenResult) {
    const CandidateLines& row = GetParam();
    const k52::MethodText method =
        k52::describeMethod(pressed(row.selection, row.states), *row.symbols);
    // candidateLine counts the candidates from 1, while the candidates array below is indexed from
    // 0.
    EXPECT_EQ(k52::candidateLine(method, 1), row.candidate1);
    EXPECT_EQ(k52::candidateLine(method, 2), row.candidate2);
    EXPECT_EQ(method.candidates[0].branch, row.branch);
    EXPECT_EQ(method.candidates[1].publishedFormula, row.published);
    // Both sides are booleans: a correction must be present exactly when the row names a published
    // formula. Its wording is compared in a test of its own further down.
    EXPECT_EQ(method.correction.empty(), std::string(row.published).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Method, MethodLines,
    ::testing::Values(
        CandidateLines{"WorkedExampleRSquaredAndDSquared",
                       {2, 3, 2},
                       category3Fields(),
                       &kEnglish,
                       "candidate 1 = f·π / (200·A) · (h − 2)² = 900·π / (200·0.1) · (20 − 2)² "
                       "= 45,804.42 W",
                       "candidate 2 = f·π / (200·A) · ((d² + (h − h′)²) / d)² = 900·π / "
                       "(200·0.1) · ((30² + (20 − 15)²) / 30)² = 134,401.26 W"},
        CandidateLines{"DipoleRSquared",
                       {1, 1, 1},
                       fields({{Field::h_txt, "25"}}),
                       &kEnglish,
                       "candidate 1 = 8π·(h − 2)² = 8π·(25 − 2)² = 13,295.22 W",
                       "candidate 2 = 8π·(h − 2)² = 8π·(25 − 2)² = 13,295.22 W"},
        CandidateLines{"QSquaredInsideTheExclusionArea",
                       {1, 4, 1},
                       fields({{Field::h_txt, "12"}, {Field::a_txt, "5"}}),
                       &kEnglish,
                       "candidate 1 = 8π·(h − 2)² = 8π·(12 − 2)² = 2,513.27 W",
                       "candidate 2 = 2π·((a² + (h − 2)²) / a)² = 2π·((5² + (12 − 2)²) / 5)² = "
                       "3,926.99 W",
                       "a < h − 2 (5 < 12 − 2), so candidate 1 takes the form 8π·(h − 2)²."},
        CandidateLines{"QSquaredOutsideTheExclusionArea",
                       {1, 4, 1},
                       fields({{Field::h_txt, "12"}, {Field::a_txt, "20"}}),
                       &kEnglish,
                       "candidate 1 = 2π·((a² + (h − 2)²) / a)² = 2π·((20² + (12 − 2)²) / 20)² "
                       "= 3,926.99 W",
                       "candidate 2 = 2π·((a² + (h − 2)²) / a)² = 2π·((20² + (12 − 2)²) / 20)² "
                       "= 3,926.99 W",
                       "a ≥ h − 2 (20 ≥ 12 − 2), so candidate 1 takes the form "
                       "2π·((a² + (h − 2)²) / a)²."},
        CandidateLines{"QSquaredAtTheEdgeOfTheExclusionArea",
                       {1, 4, 1},
                       fields({{Field::h_txt, "12"}, {Field::a_txt, "10"}}),
                       &kEnglish,
                       "candidate 1 = 2π·((a² + (h − 2)²) / a)² = 2π·((10² + (12 − 2)²) / 10)² "
                       "= 2,513.27 W",
                       "candidate 2 = 2π·((a² + (h − 2)²) / a)² = 2π·((10² + (12 − 2)²) / 10)² "
                       "= 2,513.27 W",
                       "a ≥ h − 2 (10 ≥ 12 − 2), so candidate 1 takes the form "
                       "2π·((a² + (h − 2)²) / a)²."},
        CandidateLines{"DSquaredSmallDistance",
                       {1, 2, 1},
                       fields({{Field::h_txt, "12"}, {Field::d_txt, "5"}}),
                       &kEnglish,
                       "candidate 1 = 8π·(h − 2)² = 8π·(12 − 2)² = 2,513.27 W",
                       "candidate 2 = 2π·d² = 2π·5² = 157.08 W"},
        CandidateLines{"MainBeamWithSine",
                       {3, 1, 2},
                       mainBeamFields(),
                       &kEnglish,
                       "candidate 1 = 10π·(h − 2)² / A = 10π·(20 − 2)² / 0.1 = 101,787.6 W",
                       "candidate 2 = 10π·((h − 2) / sin(α + 1.129·θ))² = 10π·((20 − 2) / "
                       "sin(0.08726646259971647 + 1.129·0.17453292519943295))² = 129,369.43 W"},
        CandidateLines{"CorrectedHighGainCategory1",
                       {2, 1, 3},
                       mainBeamFields(),
                       &kEnglish,
                       "candidate 1 = f·π / (200·A) · (h − 2)² = 900·π / (200·0.1) · (20 − 2)² "
                       "= 45,804.42 W",
                       "candidate 2 = f·π / 200 · ((h − 2) / sin(α + 1.129·θ))² = 900·π / 200 "
                       "· ((20 − 2) / sin(0.08726646259971647 + 1.129·0.17453292519943295))² = "
                       "58,216.24 W",
                       "",
                       "f·π / 200 · (h / sin(α + 1.129·θ))²"},
        CandidateLines{"CorrectedHighGainCategory3",
                       {2, 3, 3},
                       category3Fields(),
                       &kEnglish,
                       "candidate 1 = f·π / (200·A) · (h − 2)² = 900·π / (200·0.1) · (20 − 2)² "
                       "= 45,804.42 W",
                       "candidate 2 = f·π / (800·A) · ((d² + (h − h′)²) / d)² = 900·π / "
                       "(800·0.1) · ((30² + (20 − 15)²) / 30)² = 33,600.32 W",
                       "",
                       "f·π / (50·A) · ((d² + (h − h′)²) / d)²"},
        CandidateLines{"HighGainCategory3InGerman",
                       {3, 3, 3},
                       category3Fields(),
                       &kGerman,
                       "candidate 1 = 10π·(h − 2)² / A = 10π·(20 − 2)² / 0,1 = 101.787,6 W",
                       "candidate 2 = 2,5π / A · ((d² + (h − h′)²) / d)² = 2,5π / 0,1 · ((30² + "
                       "(20 − 15)²) / 30)² = 74.667,37 W"},
        CandidateLines{
            "UptiltInGerman",
            {1, 4, 2},
            fields({{Field::h_txt, "20"},
                    {Field::a_txt, "7"},
                    {Field::Asl_txt, "-10"},
                    {Field::Alpha_txt, "-5"},
                    {Field::Obw_txt, "10"}}),
            &kGerman,
            "candidate 1 = 2π / A · ((a² + (h − 2)²) / a)² = 2π / 0,1 · ((7² + (20 − "
            "2)²) / 7)² = 178.402,71 W",
            "candidate 2 = 2π·((h − 2) / sin(α + 1,129·θ))² = 2π·((20 − 2) / "
            "sin(\u22120,08726646259971647 + 1,129·0,17453292519943295))² = 169.595,47 W"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Sentences {
    const char* name;
    k52::choice selection;
    k52::FieldStates states;
    const k52::RegionalSymbols* symbols;
    const char* setter;
    const char* occupational;
};

void PrintTo(const Sentences& row, std::ostream* out) {
    *out << row.name;
}

class MethodSentences : public ::testing::TestWithParam<Sentences> {};

TEST_P(MethodSentences, SetterAndOccupational) {
    const Sentences& row = GetParam();
    const k52::MethodText method =
        k52::describeMethod(pressed(row.selection, row.states), *row.symbols);
    EXPECT_EQ(method.setter, row.setter);
    EXPECT_EQ(method.occupational, row.occupational);
}

// The words stay English under kGerman; only the numbers change. In the first three rows five
// times the rounded value agrees with the result, for example 5 · 157.08 = 785.40, shown without
// its last zero. In RoundingApart it does not, so the unrounded factor is shown; it ends in 1839
// because 2.1 − 2 in doubles is slightly more than 0.1.
INSTANTIATE_TEST_SUITE_P(
    Method, MethodSentences,
    ::testing::Values(
        Sentences{"WorkedExample",
                  {2, 3, 2},
                  category3Fields(),
                  &kEnglish,
                  "Candidate 1 is the smaller and sets the general-public threshold, 45,804.42 W.",
                  "The occupational threshold is five times the general-public one: 5 · 45,804.42 "
                  "W = 229,022.1 W."},
        Sentences{"SecondSmaller",
                  {1, 2, 1},
                  fields({{Field::h_txt, "12"}, {Field::d_txt, "5"}}),
                  &kGerman,
                  "Candidate 2 is the smaller and sets the general-public threshold, 157,08 W.",
                  "The occupational threshold is five times the general-public one: 5 · 157,08 W "
                  "= 785,4 W."},
        Sentences{"Equal",
                  {1, 1, 1},
                  fields({{Field::h_txt, "25"}}),
                  &kEnglish,
                  "The two candidates are equal and either sets the general-public threshold, "
                  "13,295.22 W.",
                  "The occupational threshold is five times the general-public one: 5 · 13,295.22 "
                  "W = 66,476.1 W."},
        // h = 2.1: 8π·0.1² = 0.2513... shows as 0.25, five times it 1.2566... as 1.26, where
        // 5 · 0.25 would read 1.25.
        Sentences{"RoundingApart",
                  {1, 1, 1},
                  fields({{Field::h_txt, "2.1"}}),
                  &kEnglish,
                  "The two candidates are equal and either sets the general-public threshold, "
                  "0.25 W.",
                  "The occupational threshold is five times the general-public one before "
                  "rounding: 5 · 0.2513274122871839 W = 1.26 W."}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReferenceLevel {
    const char* name;
    // The range decides the sentence in these rows: a category 3 or 4 selection still cites the
    // category 1 dipole cell.
    k52::choice selection;
    k52::FieldStates states;
    const k52::RegionalSymbols* symbols;
    const char* sentence;
};

void PrintTo(const ReferenceLevel& row, std::ostream* out) {
    *out << row.name;
}

class ReferenceLevels : public ::testing::TestWithParam<ReferenceLevel> {};

TEST_P(ReferenceLevels, SentenceOfTheRange) {
    const ReferenceLevel& row = GetParam();
    EXPECT_EQ(k52::describeMethod(pressed(row.selection, row.states), *row.symbols).referenceLevel,
              row.sentence);
}

// The level is the dipole coefficient divided by 4π: 8π gives 2, f·π / 50 gives f / 200 and 40π
// gives 10. At 900 MHz that is 900 / 200 = 4.5, and five times it 900 / 40 = 22.5. The German row
// shows that a typed frequency above a thousand stays ungrouped, 1842,5, and that levels are not
// cut to two decimals as the watts are: 1842.5 / 200 shows as 9,2125.
INSTANTIATE_TEST_SUITE_P(
    Method, ReferenceLevels,
    ::testing::Values(
        ReferenceLevel{"Range1",
                       {1, 1, 1},
                       fields({{Field::h_txt, "25"}}),
                       &kEnglish,
                       "The formulas of this range imply a general-public power-density reference "
                       "level S = 2 W/m²: its category 1 cell with a half-wave dipole, "
                       "8π·(h − 2)², is 4π·(h − 2)²·S, the EIRP that gives the power density S at "
                       "the distance h − 2 from the antenna. The occupational threshold, five "
                       "times the general-public one, implies 5·S = 10 W/m²."},
        ReferenceLevel{"Range2",
                       {2, 3, 2},
                       category3Fields(),
                       &kEnglish,
                       "The formulas of this range imply a general-public power-density reference "
                       "level S = f / 200 W/m², 4.5 W/m² at 900 MHz: its category 1 cell with a "
                       "half-wave dipole, f·π / 50 · (h − 2)², is 4π·(h − 2)²·S, the EIRP that "
                       "gives the power density S at the distance h − 2 from the antenna. The "
                       "occupational threshold, five times the general-public one, implies 5·S = "
                       "f / 40 W/m², 22.5 W/m² at 900 MHz."},
        ReferenceLevel{"Range2InGerman",
                       {2, 1, 1},
                       fields({{Field::freq, "1842,5"}, {Field::h_txt, "20"}}),
                       &kGerman,
                       "The formulas of this range imply a general-public power-density reference "
                       "level S = f / 200 W/m², 9,2125 W/m² at 1842,5 MHz: its category 1 cell "
                       "with a half-wave dipole, f·π / 50 · (h − 2)², is 4π·(h − 2)²·S, the EIRP "
                       "that gives the power density S at the distance h − 2 from the antenna. "
                       "The occupational threshold, five times the general-public one, implies "
                       "5·S = f / 40 W/m², 46,0625 W/m² at 1842,5 MHz."},
        ReferenceLevel{"Range3",
                       {3, 4, 3},
                       mainBeamFields(),
                       &kEnglish,
                       "The formulas of this range imply a general-public power-density reference "
                       "level S = 10 W/m²: its category 1 cell with a half-wave dipole, "
                       "40π·(h − 2)², is 4π·(h − 2)²·S, the EIRP that gives the power density S "
                       "at the distance h − 2 from the antenna. The occupational threshold, five "
                       "times the general-public one, implies 5·S = 50 W/m²."}),
    [](const auto& info) { return std::string(info.param.name); });

// The sentence names the dipole cell, but the level holds for the whole range: every cell is a
// geometric factor, the same in every range, times 4π·S. Checked against the table itself for
// both candidates of every cell, so a changed constant cannot leave the sentence behind.
TEST(ReferenceLevels, EveryCellIsTheSameGeometryTimesTheLevel) {
    const k52::ThresholdInputs in = k52::testing::referenceInputs();
    // Ranges 1 and 3 give their level even for a frequency of 0, since it does not depend on it.
    // Range 1 must match exactly; the other two may be off by a relative 1e-15, a few steps
    // between neighbouring doubles.
    EXPECT_EQ(k52::impliedReferenceLevel(1, 0.0), 2.0);
    EXPECT_NEAR(k52::impliedReferenceLevel(2, 900.0), 4.5, 4.5e-15);
    EXPECT_NEAR(k52::impliedReferenceLevel(3, 0.0), 10.0, 1e-14);
    for (int acc = 1; acc <= 4; ++acc) {
        for (int dir = 1; dir <= 3; ++dir) {
            // This pair of category and directivity is not compared, which leaves eleven cells for
            // each range.
            if (acc == 2 && dir == 3) {
                continue;
            }
            // Range 1 serves as the base. Both ASSERT_TRUE checks end the whole test on a missing
            // result, before the candidates are read through it.
            const auto lowest = k52::computeThresholdCandidates({1, acc, dir}, in);
            ASSERT_TRUE(lowest);
            for (int range = 2; range <= 3; ++range) {
                SCOPED_TRACE("range " + std::to_string(range) + ", category " +
                             std::to_string(acc) + ", directivity " + std::to_string(dir));
                const auto other = k52::computeThresholdCandidates({range, acc, dir}, in);
                ASSERT_TRUE(other);
                // The ratio is 10 / 2 = 5 for range 3, which turns 8π into 40π, and (f / 200) / 2
                // = f / 400 for range 2, which would be 2.25 at 900 MHz.
                const double scale =
                    k52::impliedReferenceLevel(range, in.f) / k52::impliedReferenceLevel(1, in.f);
                const double c1 = lowest->candidate1 * scale;
                // The bound is relative, 4e-15 of the expected value, because rounding error grows
                // with the value: at 45,804 W it would allow about 1.8e-10 W.
                EXPECT_NEAR(other->candidate1, c1, 1e-15 * 4 * c1);
                // The two corrected cells follow the rule too; their published forms did not.
                const double c2 = lowest->candidate2 * scale;
                // For category 3 with directivity 3 the computed f·π / (800·A) divided by f / 400
                // is 0.5π / A, and five times that is the 2.5π / A of range 3. A form with 50·A
                // would come out sixteen times too large here.
                EXPECT_NEAR(other->candidate2, c2, 1e-15 * 4 * c2);
            }
        }
    }
}

TEST(Method, CorrectionSaysWhatTheComputedFormReplacesAndWhy) {
    const k52::MethodText highGain1 =
        k52::describeMethod(pressed({2, 1, 3}, mainBeamFields()), kEnglish);
    // With h = 20 the published form would give 20² / 18², about 1.23 times the computed value,
    // which is the overstatement the sentence reports.
    EXPECT_EQ(highGain1.correction,
              "Candidate 2 is computed as f·π / 200 · ((h − 2) / sin(α + 1.129·θ))² where the "
              "published table has f·π / 200 · (h / sin(α + 1.129·θ))²: every other cell of this "
              "range is the matching 100–400 MHz cell times f / 400, the ratio of the two ranges' "
              "reference levels, and the published form, with h in place of h − 2, overstates "
              "the threshold.");
    const k52::MethodText highGain3 =
        k52::describeMethod(pressed({2, 3, 3}, category3Fields()), kEnglish);
    // Sixteen is 800 / 50. The computed 33,600.32 W of this cell would be about 537,605 W in the
    // published form, and candidate 1 with 45,804.42 W would then be the smaller.
    EXPECT_EQ(highGain3.correction,
              "Candidate 2 is computed as f·π / (800·A) · ((d² + (h − h′)²) / d)² where the "
              "published table has f·π / (50·A) · ((d² + (h − h′)²) / d)²: every other cell of "
              "this range is the matching 100–400 MHz cell times f / 400, the ratio of the two "
              "ranges' reference levels, and the published form, with 50·A in place of 800·A, "
              "gives sixteen times the threshold.");
}

} // namespace
