// SPDX-License-Identifier: Apache-2.0
#include "calc/pressrecord.h"

#include "calc/showresults.h"
#include "calc/thresholds.h"
#include "tests/calc/fieldtexts.h"
#include "tests/calc/referenceinputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using k52::Field;

using k52::testing::allChosen;
using k52::testing::allSelections;
using k52::testing::kPi;
using k52::testing::referenceInputs;

// Checks the record kept of a press and the text forms of its numbers. The helper pressed() lets
// evaluatePress fill a PressDetails, hands outcome and details to recordPress, and the tests
// compare the optional record that comes back. The first two tests need no field texts: they walk
// allSelections() and check fieldsUsed against the formulas and usesCorrectedCell against a fixed
// list. The last two check number formatting alone. The order of this array matters, because
// dependencies are collected in it and compared with fieldsUsed as an ordered list.
constexpr std::array kAllFields = {Field::freq,  Field::a_txt,  Field::Asl_txt,   Field::d_txt,
                                   Field::h_txt, Field::h2_txt, Field::Alpha_txt, Field::Obw_txt};

// A report lists exactly the values the formulas depend on: changing a listed value changes a
// candidate, changing any other leaves both as they were.
TEST(PressRecord, ListsExactlyTheValuesTheCellDependsOn) {
    // The walk includes selections with a choice still at 0; these have no complete cell and are
    // skipped.
    for (const k52::choice& cell : allSelections()) {
        if (!allChosen(cell)) {
            continue;
        }
        const int acc = cell.accessibilityCategory;
        const int dir = cell.directivityCategory;
        // For this pair of choices no candidates are computed here; the list of fields has to be
        // empty.
        if (acc == 2 && dir == 3) {
            EXPECT_TRUE(k52::fieldsUsed(cell).empty());
            continue;
        }
        // The assertion must come before the loop, which dereferences base for each field.
        const auto base = k52::computeThresholdCandidates(cell, referenceInputs());
        ASSERT_TRUE(base);
        std::vector<Field> depends;
        for (const Field field : kAllFields) {
            k52::ThresholdInputs changed = referenceInputs();
            // Scaling shows a dependency because each reference input is non-zero; a zero would
            // stay zero and look unused. The copy is made afresh for each field, so one input
            // differs at a time.
            k52::formulaInput(changed, field) *= 0.75;
            const auto other = k52::computeThresholdCandidates(cell, changed);
            // Exact comparison is intended: an input that takes no part leaves the same arithmetic
            // and so the same doubles. A change in one candidate is enough, even if it is not the
            // smaller one.
            if (other->candidate1 != base->candidate1 || other->candidate2 != base->candidate2) {
                depends.push_back(field);
            }
        }
        EXPECT_EQ(k52::fieldsUsed(cell), depends)
            << "range " << cell.frequencyRange << ", category " << acc << ", directivity " << dir;
    }
}

TEST(PressRecord, NamesTheTwoCorrectedCells) {
    std::vector<std::array<int, 3>> corrected;
    // Incomplete selections stay in this walk, so a choice of 0 must not be reported as a
    // corrected cell.
    for (const k52::choice& s : allSelections()) {
        if (k52::usesCorrectedCell(s)) {
            corrected.push_back({s.frequencyRange, s.accessibilityCategory, s.directivityCategory});
        }
    }
    // The order follows the nesting of allSelections(): range first, then category, then
    // directivity, so {2, 1, 3} comes before {2, 3, 3}.
    EXPECT_EQ(corrected, (std::vector<std::array<int, 3>>{{2, 1, 3}, {2, 3, 3}}));
}

k52::FieldStates fields(std::initializer_list<k52::testing::FieldText> texts) {
    return k52::testing::enabledFields(texts);
}

// Takes a press from field texts to record. The result is empty when the press gave no results, so
// callers assert it before reading.
std::optional<k52::PressRecord> pressed(const k52::choice& selection,
                                        const k52::FieldStates& states) {
    k52::PressDetails details;
    // This call has to come first: it writes the details that recordPress reads together with the
    // outcome.
    const k52::PressOutcome outcome = k52::evaluatePress(selection, states, &details);
    return k52::recordPress(selection, outcome, details);
}

TEST(PressRecord, HoldsWhatTheWorkedExampleUsed) {
    const k52::choice selection{2, 3, 2};
    // The texts are given in another order than the record lists them, which shows that the record
    // follows fieldsUsed and not the order of entry. "30,0" has a decimal comma and must read as
    // 30.
    const auto record = pressed(selection, fields({{Field::freq, "900"},
                                                   {Field::h_txt, "20"},
                                                   {Field::h2_txt, "15"},
                                                   {Field::d_txt, "30,0"},
                                                   {Field::Asl_txt, "-10"}}));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->selection.frequencyRange, 2);
    EXPECT_EQ(record->selection.accessibilityCategory, 3);
    EXPECT_EQ(record->selection.directivityCategory, 2);
    // Each pair is the value as entered, then the value in the formula. They differ for the side
    // lobe alone: -10 dB enters the formula as 10^(-10/10), about 0.1.
    const std::vector<std::array<double, 2>> expected = {{900.0, 900.0},
                                                         {-10.0, std::pow(10.0, -10.0 / 10.0)},
                                                         {30.0, 30.0},
                                                         {20.0, 20.0},
                                                         {15.0, 15.0}};
    // Sizes must agree before the loop indexes both lists.
    ASSERT_EQ(record->values.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(record->values[i].field, k52::fieldsUsed(selection)[i]);
        EXPECT_EQ(record->values[i].entered, std::optional(expected[i][0]));
        EXPECT_EQ(record->values[i].inFormula, expected[i][1]);
    }
    // Candidates are kept unrounded, while the results below are rounded to cents: 45804.420889...
    // becomes 45804.42.
    EXPECT_EQ(record->candidates.candidate1, 45804.420889339184);
    EXPECT_EQ(record->candidates.candidate2, 134401.2607113883);
    // The smaller candidate sets the threshold, here 45804.42 against 134401.26.
    EXPECT_EQ(record->setBy, k52::ThresholdSetter::candidate1);
    EXPECT_EQ(record->results.generalPublic, 45804.42);
    // Five times the unrounded candidate is 229022.1044..., which rounds to 229022.1.
    EXPECT_EQ(record->results.occupational, 229022.1);
    EXPECT_FALSE(record->correctedCell);
}

TEST(PressRecord, AnglesInRadiansAndTheSettingCandidate) {
    const struct {
        const char* name;
        k52::choice selection;
        k52::FieldStates states;
        k52::ThresholdSetter setBy;
        bool corrected;
    } cases[] = {
        {"tie", {1, 1, 1}, fields({{Field::h_txt, "10"}}), k52::ThresholdSetter::both, false},
        {"second smaller",
         {1, 2, 1},
         fields({{Field::h_txt, "12"}, {Field::d_txt, "5"}}),
         k52::ThresholdSetter::candidate2,
         false},
        {"corrected high-gain cell",
         {2, 1, 3},
         fields({{Field::freq, "900"},
                 {Field::h_txt, "20"},
                 {Field::Asl_txt, "-10"},
                 {Field::Alpha_txt, "5"},
                 {Field::Obw_txt, "10"}}),
         k52::ThresholdSetter::candidate1,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto record = pressed(c.selection, c.states);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->setBy, c.setBy);
        EXPECT_EQ(record->correctedCell, c.corrected);
        // Looks for the angles by field rather than by index, since their place depends on the
        // selection. The third case alone enters them.
        for (const k52::UsedValue& value : record->values) {
            if (value.field == Field::Alpha_txt) {
                // The product is taken before the division, as in referenceInputs(); another order
                // could differ in the last bit and fail the exact comparison.
                EXPECT_EQ(value.inFormula, (kPi * 5.0) / 180.0);
            }
            if (value.field == Field::Obw_txt) {
                EXPECT_EQ(value.inFormula, (kPi * 10.0) / 180.0);
            }
        }
    }
}

// Only a field that was read has a value as entered; the formula took 0 for the others.
TEST(PressRecord, AFieldNotReadHasNoEnteredValue) {
    k52::FieldStates states = fields({{Field::h_txt, "12"}});
    // States are indexed by the field's numeric value. The text "5" stays in place with the flag
    // false, so text alone must not count as an entered value.
    states[static_cast<std::size_t>(Field::d_txt)] = {"5", false};
    const auto record = pressed({1, 2, 1}, states);
    ASSERT_TRUE(record);
    // Both fields are listed although one was not read: the list depends on the selection, not on
    // what was filled in.
    ASSERT_EQ(record->values.size(), 2U);
    EXPECT_EQ(record->values[0].field, Field::d_txt);
    EXPECT_EQ(record->values[0].entered, std::nullopt);
    EXPECT_EQ(record->values[0].inFormula, 0.0);
    EXPECT_EQ(record->values[1].entered, std::optional(12.0));
}

TEST(PressRecord, NoneWithoutResults) {
    const k52::choice selection{1, 1, 1};
    // An empty text in a field the cell needs gives no results, and so no record.
    EXPECT_FALSE(pressed(selection, fields({{Field::h_txt, ""}})));
    // Candidates without results: a threshold that is not finite is never shown.
    EXPECT_FALSE(pressed({1, 3, 1},
                         fields({{Field::h_txt, "2"}, {Field::h2_txt, "2"}, {Field::d_txt, "0"}})));
}

TEST(PressRecord, ExactValuesReadBackAsTheSameDouble) {
    const k52::RegionalSymbols german{",", ".", {3}, "\u2212"};
    const struct {
        double value;
        const char* plain;
        const char* inGerman;
    } cases[] = {
        {900.0, "900", "900"},
        {0.1, "0.1", "0,1"},
        {-10.0, "-10", "\u221210"},
        {12345.5, "12345.5", "12345,5"},
        {(kPi * 5.0) / 180.0, "0.08726646259971647", "0,08726646259971647"},
        {1e6, "1000000", "1000000"},
        {0.0001, "0.0001", "0,0001"},
        {999999999999999.9, "999999999999999.9", "999999999999999,9"},
        {1e15, "1e+15", "1e+15"},
        {-1e-5, "-1e-05", "\u22121e\u221205"},
        {0.0, "0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        // Default symbols give the plain form. Exact values are not grouped, even with symbols
        // that have a group separator: 12345.5 is "12345,5" in German.
        EXPECT_EQ(k52::formatExactValue(c.value, k52::RegionalSymbols{}), c.plain);
        EXPECT_EQ(k52::formatExactValue(c.value, german), c.inGerman);
    }
}

// What an EIRP was read as, shown back in the same format: every digit, grouped like results.
TEST(PressRecord, ReadNumbersShownGroupedInTheirFormat) {
    const k52::RegionalSymbols german{",", ".", {3}, "\u2212"};
    // Group sizes count from the right and the last one repeats: three digits, then twos, so
    // 100000 becomes 1,00,000.
    const k52::RegionalSymbols indian{".", ",", {3, 2}, "-"};
    const struct {
        double value;
        const char* english;
        const char* inGerman;
        const char* inIndian;
    } cases[] = {
        {50000.0, "50,000", "50.000", "50,000"},
        {45804.42, "45,804.42", "45.804,42", "45,804.42"},
        {12.345, "12.345", "12,345", "12.345"},
        {100000.0, "100,000", "100.000", "1,00,000"},
        {999999999999999.0, "999,999,999,999,999", "999.999.999.999.999", "99,99,99,99,99,99,999"},
        {123.0, "123", "123", "123"},
        {1234.5, "1,234.5", "1.234,5", "1,234.5"},
        {0.0001, "0.0001", "0,0001", "0.0001"},
        {0.00001, "1e-05", "1e\u221205", "1e-05"},
        {0.0, "0", "0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english);
        // Unlike formatExactValue, this form groups, but it too turns to an exponent for small
        // values: 0.0001 stays plain and 0.00001 becomes 1e-05.
        EXPECT_EQ(k52::formatReadNumber(c.value, k52::RegionalSymbols{}), c.english);
        EXPECT_EQ(k52::formatReadNumber(c.value, german), c.inGerman);
        EXPECT_EQ(k52::formatReadNumber(c.value, indian), c.inIndian);
    }
}

} // namespace
