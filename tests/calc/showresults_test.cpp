// SPDX-License-Identifier: Apache-2.0
#include "calc/showresults.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using k52::Field;

// The fields as the window holds them at start: only f and h enabled.
struct Fields {
    // Clears the enabled flag of each slot, then turns freq and h_txt on with empty text, so a row
    // spells out just what differs from start-up. Fields() with no further call is the
    // StartUpPress row, which is why that press asks for the frequency and h but not for a or d.
    Fields() {
        for (auto& state : states) {
            state.enabled = false;
        }
        set(Field::freq, "", true);
        set(Field::h_txt, "", true);
    }
    // Replaces the whole slot, text and flag together, and enables the field unless told
    // otherwise. A row that needs text in a disabled field must therefore pass false, as in
    // set(Field::freq, "not read", false). Returning *this lets rows chain calls; the result is
    // copied into the row or return value before the temporary dies.
    Fields& set(Field f, std::string text, bool enabled = true) {
        states[static_cast<std::size_t>(f)] = {std::move(text), enabled};
        return *this;
    }
    // Leaves the text as it is, unlike set, which overwrites text and flag. The range 1 rows use
    // it on freq, which the constructor leaves enabled and empty.
    Fields& disable(Field f) {
        states[static_cast<std::size_t>(f)].enabled = false;
        return *this;
    }
    // Indexed by the numeric value of Field, so set, disable and RecordingView::field have to cast
    // in the same way.
    k52::FieldStates states;
};

// Takes the window's place: it answers field queries from a snapshot taken at construction and
// records what showResults writes back, so a test can check what was shown and how often without a
// user interface.
class RecordingView : public k52::ResultsView {
public:
    explicit RecordingView(k52::FieldStates fields) : fields_(std::move(fields)) {}
    k52::FieldState field(Field which) const override {
        return fields_[static_cast<std::size_t>(which)];
    }
    // Appends instead of overwriting, so that one comparison covers the number, order and wording
    // of the messages.
    void showMessage(const std::string& text) override { messages.push_back(text); }
    void setResultTexts(const std::string& generalPublic,
                        const std::string& occupational) override {
        results = {generalPublic, occupational};
        // The counter reveals a second write of the same texts, which the stored pair alone would
        // hide.
        ++resultWrites;
    }
    std::vector<std::string> messages;
    // Starts with a text that no expected result uses, so an untouched pair can be told from one
    // overwritten with empty strings.
    std::pair<std::string, std::string> results{"earlier", "earlier"};
    int resultWrites = 0;

private:
    k52::FieldStates fields_;
};

// The design's worked example, as the window leaves the fields after the user's choices.
Fields workedExample() {
    // h = 20 gives r = 18 and -10 dB is a ratio of 0.1, so candidate 1 is 2 pi 18^2 / 0.1 =
    // 20,357.52 W at 400 MHz. At 900 MHz it grows by 900 / 400 = 2.25 to 45,804.42 W, the smaller
    // of the two candidates. The three disabled fields are empty and cause no message.
    return Fields()
        .set(Field::freq, "900")
        .set(Field::h_txt, "20")
        .set(Field::h2_txt, "15")
        .set(Field::d_txt, "30")
        .set(Field::a_txt, "", false)
        .set(Field::Asl_txt, "-10")
        .set(Field::Alpha_txt, "", false)
        .set(Field::Obw_txt, "", false);
}
// The order is frequency range, accessibility category, directivity category; 0 in a place means
// that nothing is chosen there yet.
constexpr k52::choice kWorkedChoice{2, 3, 2};

// Range 1, category 1, broad coverage antenna: h = 20, -10 dB, the given tilt and beamwidth.
Fields mainBeam(const char* tilt, const char* beamwidth) {
    // With h and the side lobe fixed, candidate 1 stays at 20,357.52 and a different result has to
    // come from the main-beam term. Tilt 30 with zero beamwidth gives 2 pi 18^2 / sin^2(30
    // degrees) = 2,035.75 / 0.25 = 8,143.01, which is smaller and is shown. Tilt -5 with beamwidth
    // 10 makes the term larger than candidate 1, so 20,357.52 is shown.
    return Fields()
        .set(Field::h_txt, "20")
        .disable(Field::freq)
        .set(Field::Asl_txt, "-10")
        .set(Field::Alpha_txt, tilt)
        .set(Field::Obw_txt, beamwidth);
}
constexpr k52::choice kMainBeamChoice{1, 1, 2};
// Compared literally, including the space in "2 000".
const std::string kOutsideRange2 = "Frequency should be between 400 and 2 000 MHz";

// Presses that end with both results and no message.
struct ResultRow {
    // Becomes the last part of the test's name, so it must be unique within the table and hold
    // only letters, digits or underscores, or GoogleTest refuses it.
    const char* name;
    k52::choice decision;
    Fields fields;
    // A text and not a number, so group marks and dropped trailing zeros count: 1,608.50 is
    // expected as "1,608.5" and zero as "0".
    const char* generalPublic;
    // Five times the general-public value before either is rounded: 2 pi 5^2 = 157.0796 gives
    // 157.08 here and 785.4 there.
    const char* occupational;
    // GoogleTest finds this through argument-dependent lookup when it prints a parameter; without
    // it the output would be the raw bytes of the row, pointers included.
    friend void PrintTo(const ResultRow& c, std::ostream* out) { *out << c.name; }
};

// Several rows share one expected result while a single input differs, so a change in how a field
// is read shows up as one failing row. The rows with h = 10 have r = 8 and give 8 pi 8^2 =
// 1,608.495. Their disabled fields hold texts such as "1..5" that would be reported if they were
// read; h is the exception and is read in either state.
std::vector<ResultRow> resultRows() {
    // "-0" passes here while "0" is refused in messageRows, because the sign check looks at the
    // text and not at the value. Zero decibels is a ratio of 1, so 45,804.42 drops tenfold to
    // 4,580.44. Where tilt and beamwidth are zero the main-beam term is infinite and the finite 2
    // pi 10^2 / 0.1 = 6,283.19 is the minimum. The range 2 ends scale 20,357.52 by 400 / 400 = 1
    // and 2000 / 400 = 5.
    return {
        {"WorkedExample", kWorkedChoice, workedExample(), "45,804.42", "229,022.1"},
        {"WorkedExampleWithDecimalCommas", kWorkedChoice,
         workedExample().set(Field::freq, "900,0").set(Field::h_txt, "20,0"), "45,804.42",
         "229,022.1"},
        {"Category2WithTheDipole",
         {1, 2, 1},
         Fields().set(Field::h_txt, "12").set(Field::d_txt, "5").disable(Field::freq),
         "157.08",
         "785.4"},
        {"Category1WithTheDipole",
         {1, 1, 1},
         Fields().set(Field::h_txt, "10").disable(Field::freq),
         "1,608.5",
         "8,042.48"},
        {"Range1IgnoresAFrequencyTypedUnderRange2",
         {1, 1, 1},
         Fields().set(Field::freq, "not read", false).set(Field::h_txt, "10"),
         "1,608.5",
         "8,042.48"},
        {"HIsReadEvenWhenDisabled",
         {1, 1, 1},
         Fields().set(Field::h_txt, "10", false).disable(Field::freq),
         "1,608.5",
         "8,042.48"},
        {"DisabledFieldsAreNeitherReadNorChecked",
         {1, 1, 1},
         Fields()
             .set(Field::h_txt, "10")
             .disable(Field::freq)
             .set(Field::a_txt, "x", false)
             .set(Field::Asl_txt, "5", false)
             .set(Field::d_txt, "", false)
             .set(Field::h2_txt, "1..5", false)
             .set(Field::Alpha_txt, "", false)
             .set(Field::Obw_txt, "--", false),
         "1,608.5",
         "8,042.48"},
        {"WhiteSpaceBeforeTheMinusSign", kWorkedChoice,
         workedExample().set(Field::Asl_txt, "  -10 "), "45,804.42", "229,022.1"},
        {"MinusZeroDecibelsIsARatioOfOne", kWorkedChoice, workedExample().set(Field::Asl_txt, "-0"),
         "4,580.44", "22,902.21"},
        {"ZeroDistanceToABuildingOfHeightHGivesZero",
         {1, 2, 1},
         Fields().set(Field::h_txt, "12").set(Field::d_txt, "0").disable(Field::freq),
         "0",
         "0"},
        {"AnInfiniteCandidateLeavesTheFiniteOne",
         {1, 1, 2},
         Fields()
             .set(Field::h_txt, "12")
             .disable(Field::freq)
             .set(Field::Asl_txt, "-10")
             .set(Field::Alpha_txt, "0")
             .set(Field::Obw_txt, "0"),
         "6,283.19",
         "31,415.93"},
        // The middle range ends included; a frequency outside it is not read under range 1.
        {"Frequency400IsInsideRange2", kWorkedChoice, workedExample().set(Field::freq, "400"),
         "20,357.52", "101,787.6"},
        {"Frequency2000IsInsideRange2", kWorkedChoice, workedExample().set(Field::freq, " 2e3 "),
         "101,787.6", "508,938.01"},
        {"FrequencyOutsideRange2IsNotReadUnderRange1",
         {1, 3, 2},
         workedExample().set(Field::freq, "50000", false),
         "20,357.52",
         "101,787.6"},
        // Zero beamwidth and a negative tilt (an uptilt) stay allowed.
        {"Beamwidth10", kMainBeamChoice, mainBeam("30", "10"), "4,675.28", "23,376.39"},
        {"BeamwidthMinusZero", kMainBeamChoice, mainBeam("30", "-0"), "8,143.01", "40,715.04"},
        {"NegativeTilt", kMainBeamChoice, mainBeam("-5", "10"), "20,357.52", "101,787.6"},
    };
}

// Presses that end with messages: no result is written, the earlier ones stay.
struct MessageRow {
    const char* name;
    k52::choice decision;
    Fields fields;
    // Compared as a whole, so a missing, extra or reordered message fails the row.
    std::vector<std::string> messages;
    friend void PrintTo(const MessageRow& c, std::ostream* out) { *out << c.name; }
};

// Messages follow a fixed order: freq, a, Asl, d, h, h2, Alpha, Obw, then range, category and
// directivity. A failed check does not stop the later ones, so one press lists everything that is
// wrong. A frequency outside range 2 is reported in the place of freq, ahead of the missing h.
std::vector<MessageRow> messageRows() {
    // The message depends on which check a text fails first. "5-" has no leading minus and gets
    // the sign message; "--5" has one and fails the conversion. "399,999" reads as 399.999, since
    // a comma is a decimal mark in these fields, and lands just below 400. "1e400" overflows a
    // double and is invalid instead of infinite. With h = 2, r is 0 and candidate 2 becomes 0 / 0;
    // the press is refused although candidate 1 is a plain 0.
    return {
        {"StartUpPress",
         {0, 0, 0},
         Fields(),
         {"Insert frequency value", "Insert h value", "Choose frequency range",
          "Choose accessibility category", "Choose directivity category"}},
        {"EverythingFilledButNoDirectivity",
         {2, 3, 0},
         workedExample(),
         {"Choose directivity category"}},
        {"EveryEnabledFieldMissingInReadingOrder",
         {2, 4, 2},
         Fields()
             .set(Field::a_txt, "")
             .set(Field::Asl_txt, "")
             .set(Field::d_txt, "")
             .set(Field::h2_txt, "")
             .set(Field::Alpha_txt, "")
             .set(Field::Obw_txt, ""),
         {"Insert frequency value", "Insert a value", "Insert maximum side-lobe amplitude value",
          "Insert d value", "Insert h value", "Insert h' value", "Insert beam tilt value",
          "Insert vertical half-power beamwidth value"}},
        {"EveryFieldUnreadableInReadingOrderChecksGoOn",
         {2, 0, 0},
         Fields()
             .set(Field::freq, "1..5")
             .set(Field::a_txt, ".")
             .set(Field::Asl_txt, "--5")
             .set(Field::d_txt, "1e400")
             .set(Field::h_txt, "inf")
             .set(Field::h2_txt, "NaN")
             .set(Field::Alpha_txt, "-")
             .set(Field::Obw_txt, "12 apples"),
         {"Invalid frequency value", "Invalid a value", "Invalid maximum side-lobe amplitude value",
          "Invalid d value", "Invalid h value", "Invalid h' value", "Invalid beam tilt value",
          "Invalid vertical half-power beamwidth value", "Choose accessibility category",
          "Choose directivity category"}},
        {"SideLobeAmplitudeMustBeNegative",
         kWorkedChoice,
         workedExample().set(Field::Asl_txt, "10"),
         {"Maximum side-lobe amplitude should has negative value"}},
        {"ZeroSideLobeAmplitudeIsRefused",
         kWorkedChoice,
         workedExample().set(Field::Asl_txt, "0"),
         {"Maximum side-lobe amplitude should has negative value"}},
        {"TheSignCheckComesBeforeTheConversion",
         kWorkedChoice,
         workedExample().set(Field::Asl_txt, "5-"),
         {"Maximum side-lobe amplitude should has negative value"}},
        {"ZeroDistanceToTheBuildingGivesInfinity",
         {1, 3, 1},
         Fields()
             .set(Field::h_txt, "12")
             .set(Field::h2_txt, "12")
             .set(Field::d_txt, "0")
             .disable(Field::freq),
         {"The input values give no finite EIRP threshold"}},
        {"NotANumberCandidate2IsRefused",
         {1, 1, 2},
         Fields()
             .set(Field::h_txt, "2")
             .disable(Field::freq)
             .set(Field::Asl_txt, "-10")
             .set(Field::Alpha_txt, "0")
             .set(Field::Obw_txt, "0"),
         {"The input values give no finite EIRP threshold"}},
        {"NoFormulaForCategory2WithTheHighGainAntenna",
         {1, 2, 3},
         Fields().set(Field::h_txt, "12").set(Field::d_txt, "5").disable(Field::freq),
         {"The selected categories have no EIRP formula"}},
        // Inputs the method does not cover, which would overstate the threshold.
        {"FrequencyJustBelow400",
         kWorkedChoice,
         workedExample().set(Field::freq, "399,999"),
         {kOutsideRange2}},
        {"FrequencyJustAbove2000",
         kWorkedChoice,
         workedExample().set(Field::freq, "2000.001"),
         {kOutsideRange2}},
        {"Frequency3500",
         kWorkedChoice,
         workedExample().set(Field::freq, "3500"),
         {kOutsideRange2}},
        {"Frequency50000",
         kWorkedChoice,
         workedExample().set(Field::freq, "50000"),
         {kOutsideRange2}},
        {"FrequencyZero", kWorkedChoice, workedExample().set(Field::freq, "0"), {kOutsideRange2}},
        {"FrequencyMinusZero",
         kWorkedChoice,
         workedExample().set(Field::freq, "-0"),
         {kOutsideRange2}},
        {"NegativeFrequencyStaysInvalid",
         kWorkedChoice,
         workedExample().set(Field::freq, "-900"),
         {"Invalid frequency value"}},
        {"FrequencyOutsideRange2AndTheOtherChecksStillRun",
         {2, 3, 0},
         workedExample().set(Field::freq, "3500").set(Field::h_txt, ""),
         {kOutsideRange2, "Insert h value", "Choose directivity category"}},
        {"NegativeBeamwidth",
         kMainBeamChoice,
         mainBeam("30", "-10"),
         {"Invalid vertical half-power beamwidth value"}},
        // The sign check skips the white space the reader skips, and no other.
        {"NoBreakSpaceBeforeTheMinusSign",
         kWorkedChoice,
         workedExample().set(Field::Asl_txt, "\xC2\xA0-10"),
         {"Maximum side-lobe amplitude should has negative value"}},
    };
}

class PressWithResults : public ::testing::TestWithParam<ResultRow> {};

// Runs one press against a fresh view, so nothing carries over between rows.
TEST_P(PressWithResults, ShowsBothResultsAndNoMessage) {
    const ResultRow& c = GetParam();
    RecordingView view(c.fields.states);
    // Default symbols give the English marks of the expected texts: "," between groups and "." as
    // the decimal point.
    k52::showResults(c.decision, view, k52::RegionalSymbols{});
    // Comparing with an empty vector, instead of testing empty(), makes a failure print the
    // unexpected messages.
    EXPECT_EQ(view.messages, std::vector<std::string>{});
    EXPECT_EQ(view.resultWrites, 1);
    EXPECT_EQ(view.results.first, c.generalPublic);
    EXPECT_EQ(view.results.second, c.occupational);
}

// The lambda replaces GoogleTest's numeric suffixes with the row names, so a single row can be
// picked by a filter.
INSTANTIATE_TEST_SUITE_P(ShowResults, PressWithResults, ::testing::ValuesIn(resultRows()),
                         [](const auto& info) { return std::string(info.param.name); });

class PressWithMessages : public ::testing::TestWithParam<MessageRow> {};

TEST_P(PressWithMessages, ReportsInOrderAndShowsNoResult) {
    const MessageRow& c = GetParam();
    RecordingView view(c.fields.states);
    k52::showResults(c.decision, view, k52::RegionalSymbols{});
    EXPECT_EQ(view.messages, c.messages);
    // Covers both results at once: even a write that put the earlier texts back would be counted.
    EXPECT_EQ(view.resultWrites, 0);
    EXPECT_EQ(view.results.first, "earlier");
}

INSTANTIATE_TEST_SUITE_P(ShowResults, PressWithMessages, ::testing::ValuesIn(messageRows()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

TEST(ShowResults, FormatsInTheCallersRegion) {
    // Decimal separator first, then group separator, then group sizes. They affect only the output
    // here: the worked example's inputs hold no separators.
    const k52::RegionalSymbols german{",", ".", {3}};
    RecordingView view(workedExample().states);
    k52::showResults(kWorkedChoice, view, german);
    EXPECT_EQ(view.results.first, "45.804,42");
    EXPECT_EQ(view.results.second, "229.022,1");
}

TEST(ShowResults, MessagesNameTheirFields) {
    // Calls the evaluation without a view, because the view receives only the message text and not
    // the field it belongs to. Alpha_txt holds a readable "1", and d_txt and h2_txt stay disabled,
    // so these three add no message; all choices are made, so the five that remain belong to
    // fields.
    const auto outcome = k52::evaluatePress({2, 4, 2}, Fields()
                                                           .set(Field::a_txt, "x")
                                                           .set(Field::Asl_txt, "3")
                                                           .set(Field::Alpha_txt, "1")
                                                           .set(Field::Obw_txt, "")
                                                           .states);
    // Has to stop the test on a mismatch, since the lines below index up to 4.
    ASSERT_EQ(outcome.messages.size(), 5u);
    EXPECT_EQ(outcome.messages[0].field, Field::freq);
    EXPECT_EQ(outcome.messages[1].field, Field::a_txt);
    EXPECT_EQ(outcome.messages[2].field, Field::Asl_txt);
    EXPECT_EQ(outcome.messages[3].field, Field::h_txt);
    EXPECT_EQ(outcome.messages[4].field, Field::Obw_txt);
    EXPECT_FALSE(outcome.results);
}

TEST(ShowResults, TakesTheSmallerCandidateFromTheUnroundedValue) {
    // Range 1, category 1, dipole: both candidates equal 8 pi r^2; h = 10 gives 1608.495...,
    // whose occupational value 8042.477 comes from the unrounded general-public value.
    const auto outcome =
        k52::evaluatePress({1, 1, 1}, Fields().set(Field::h_txt, "10").disable(Field::freq).states);
    // Guards the dereferences below.
    ASSERT_TRUE(outcome.results);
    EXPECT_EQ(outcome.results->generalPublic, 1608.5);
    // Multiplying the rounded 1,608.5 by five would give 8,042.5, so this line tells the two
    // orders of rounding apart.
    EXPECT_EQ(outcome.results->occupational, 8042.48);
}
