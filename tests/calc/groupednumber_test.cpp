// SPDX-License-Identifier: Apache-2.0
#include "calc/groupednumber.h"

#include "calc/resultformat.h"
#include "fuzz/regionalsets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Checks how k52 reads numbers that may carry group separators. readRegionalNumber knows the
// symbols of its region and returns a value or nothing, while readFileNumber has only hints about
// the decimal mark and can also call a text ambiguous. Between the two, thresholds written by
// formatThreshold are read back under each set from fuzzing::regionalSets(). Table rows become
// named tests, and values are compared exactly, without a tolerance.
const k52::RegionalSymbols kEn{".", ",", {3}};
const k52::RegionalSymbols kDe{",", ".", {3}};
// Sizes count from the right and the last one repeats: three digits, then twos, as in
// 12,34,56,789.
const k52::RegionalSymbols kEnIn{".", ",", {3, 2}};
const k52::RegionalSymbols kFr{",", "\u202F", {3}}; // narrow no-break space
// The fourth member is the region's own minus sign; the rows below expect an ASCII "-" to be read
// as well.
const k52::RegionalSymbols kSv{",", "\u00A0", {3}, "\u2212"};
// A size of 0 ends the grouping, so all digits left of the last three form one run: "1234,567" is
// read and "1,234,567" refused.
const k52::RegionalSymbols kThenUngrouped{".", ",", {3, 0}};
// With no sizes the group mark is not accepted anywhere, even though one is named.
const k52::RegionalSymbols kUngrouped{".", ",", {}};

struct RegionalRead {
    const char* name;
    // Points at one of the constants above, which live for the whole run, so copies of the row
    // that gtest keeps stay valid.
    const k52::RegionalSymbols* symbols;
    const char* text;
    double value;
    friend void PrintTo(const RegionalRead& c, std::ostream* out) { *out << c.name; }
};

// Under kDe, "45.804,42" loses its point and the comma becomes the decimal mark, giving 45804.42.
// Grouping applies to the digits before an exponent, so "1,000e3" is 1000 times 1000, or 1e6. A
// value too small for a double reads as zero, whereas one too large is refused in the next table.
const RegionalRead kRegionalAccepted[] = {
    {"EnglishThousands", &kEn, "50,000", 50000.0},
    {"GermanThousands", &kDe, "50.000", 50000.0},
    {"EnglishUngrouped", &kEn, "50000", 50000.0},
    {"EnglishDecimals", &kEn, "45,804.42", 45804.42},
    {"GermanDecimals", &kDe, "45.804,42", 45804.42},
    {"GermanDecimalComma", &kDe, "12,5", 12.5},
    {"EnglishMillions", &kEn, "1,234,567.5", 1234567.5},
    {"EnglishShortLeftmostGroup", &kEn, "1,000", 1000.0},
    {"IndianLakh", &kEnIn, "1,00,000", 100000.0},
    {"IndianCrore", &kEnIn, "12,34,56,789.5", 123456789.5},
    {"FrenchNarrowSpace", &kFr, "45\u202F804,42", 45804.42},
    {"SwedishNoBreakSpace", &kSv, "1\u00A0000", 1000.0},
    {"SwedishMinusSign", &kSv, "\u22121\u00A0000,5", -1000.5},
    {"AsciiMinusInSweden", &kSv, "-2", -2.0},
    {"PlusSign", &kEn, "+7", 7.0},
    {"SpacesAround", &kEn, "  40,000 ", 40000.0},
    {"TrailingDecimal", &kEn, "5.", 5.0},
    {"LeadingDecimal", &kEn, ".5", 0.5},
    {"GroupedThenExponent", &kEn, "1,000e3", 1e6},
    {"Exponent", &kDe, "4,5E4", 45000.0},
    {"LeadingZeroUngrouped", &kEn, "0050", 50.0},
    {"ZeroPointSomething", &kDe, "0,5", 0.5},
    {"UngroupedBeyondTheLastSize", &kThenUngrouped, "1234,567", 1234567.0},
    {"TooSmallReadsAsZero", &kEn, "1e-400", 0.0},
};

class RegionalAccepted : public ::testing::TestWithParam<RegionalRead> {};

TEST_P(RegionalAccepted, ReadsAsItsValue) {
    const RegionalRead& c = GetParam();
    const std::optional<double> value = k52::readRegionalNumber(c.text, *c.symbols);
    // ASSERT rather than EXPECT, because the next line dereferences the optional.
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, c.value);
}

// ValuesIn walks the whole array, so a new row becomes a test without any other change.
INSTANTIATE_TEST_SUITE_P(GroupedNumber, RegionalAccepted, ::testing::ValuesIn(kRegionalAccepted),
                         [](const auto& info) { return std::string(info.param.name); });

struct RegionalRefusal {
    const char* name;
    const k52::RegionalSymbols* symbols;
    const char* text;
    friend void PrintTo(const RegionalRefusal& c, std::ostream* out) { *out << c.name; }
};

// A mark is never reinterpreted to rescue a text: under kEn the comma can only group, so "1,5" is
// refused rather than read as 1.5. Group lengths must fit exactly, hence "100,000" fails under
// kEnIn, where the second group from the right holds two digits. "0,500" has a group of the right
// length but starts with a zero group, while the ungrouped "0050" is accepted above.
const RegionalRefusal kRegionalRefused[] = {
    {"EnglishCommaAsDecimal", &kEn, "1,5"},
    {"GermanPointAsDecimal", &kDe, "12.5"},
    {"GermanGroupOfTwo", &kDe, "1.00"},
    {"EnglishGroupOfFour", &kEn, "5,0000"},
    {"LeftmostGroupTooLong", &kEn, "1000,000"},
    {"MissingSecondSeparator", &kEn, "1234,567"},
    {"UnevenGroups", &kEn, "1,23,456"},
    {"LeadingGroupSeparator", &kEn, ",500"},
    {"TrailingGroupSeparator", &kEn, "500,"},
    {"GroupBeforeDecimal", &kEn, "500,.5"},
    {"GroupAfterDecimal", &kEn, "1.000,5"},
    {"GroupInFraction", &kEn, "0.123,456"},
    {"DoubleGroupSeparator", &kEn, "1,,000"},
    {"TwoDecimalSeparators", &kEn, "1.5.0"},
    {"LeadingZeroGroup", &kEn, "0,500"},
    {"IndianWithWesternGroups", &kEnIn, "100,000"},
    {"WesternWithIndianGroups", &kEn, "1,00,000"},
    {"PlainSpaceForNarrowSpace", &kFr, "45 804,42"},
    {"PointInFrance", &kFr, "45.5"},
    {"NoGroupingInThisRegion", &kUngrouped, "1,000"},
    {"GroupingEndedAtZeroSize", &kThenUngrouped, "1,234,567"},
    {"ArabicIndicDigits", &kEn, "\u0665\u0660"},
    {"FullwidthDigit", &kEn, "\uFF15"},
    {"Empty", &kEn, ""},
    {"OnlySign", &kEn, "-"},
    {"OnlyDecimal", &kEn, "."},
    {"OnlyGroup", &kEn, ","},
    {"TwoSigns", &kSv, "-\u22125"},
    {"SpaceInside", &kEn, "50 000"},
    {"Infinity", &kEn, "inf"},
    {"NotANumber", &kEn, "nan"},
    {"Hexadecimal", &kEn, "0x10"},
    {"TooLarge", &kEn, "1e400"},
    {"ExponentWithoutDigits", &kEn, "1e"},
    {"MarkInExponent", &kEn, "1e1,000"},
    {"UnitAfter", &kEn, "50,000 W"},
};

class RegionalRefused : public ::testing::TestWithParam<RegionalRefusal> {};

TEST_P(RegionalRefused, IsNotANumber) {
    const RegionalRefusal& c = GetParam();
    EXPECT_FALSE(k52::readRegionalNumber(c.text, *c.symbols));
}

INSTANTIATE_TEST_SUITE_P(GroupedNumber, RegionalRefused, ::testing::ValuesIn(kRegionalRefused),
                         [](const auto& info) { return std::string(info.param.name); });

// A threshold copied from a result box reads back as the value it shows. Below 1e13 a value
// rounded to cents shows all its digits, so it reads back as itself; larger ones show 15
// significant digits, worked out here by hand.
struct Shown {
    const char* name;
    double threshold;
    // Differs from the threshold only where the text has fewer digits than the number.
    double shown;
    friend void PrintTo(const Shown& c, std::ostream* out) { *out << c.name; }
};

// 9999999999999.99 has 13 digits before the point and two after, just filling 15.
// 123456789012345.67 has 15 before the point, so the cents are rounded away and the last digit
// goes from 5 to 6.
const Shown kShown[] = {
    {"Zero", 0.0, 0.0},
    {"Cents", 0.05, 0.05},
    {"WorkedExample", 45804.42, 45804.42},
    {"Hundreds", 999.99, 999.99},
    {"Thousand", 1000.0, 1000.0},
    {"Lakh", 123456.78, 123456.78},
    {"Millions", 9047792.12, 9047792.12},
    {"Billions", 1234567890.1, 1234567890.1},
    {"LargestAllDigits", 9999999999999.99, 9999999999999.99},
    {"FifteenDigits", 123456789012345.67, 123456789012346.0},
    {"Huge", 1e20, 1e20},
    {"HugeDigits", 1.2345678901234567e22, 1.23456789012346e22},
};

class ThresholdRoundTrip : public ::testing::TestWithParam<Shown> {};

TEST_P(ThresholdRoundTrip, ReadsBackAsShownInEveryRegion) {
    const Shown& c = GetParam();
    for (const k52::RegionalSymbols& region : fuzzing::regionalSets()) {
        // Writing and reading must use the same set, since the marks change meaning between
        // regions: "12.5" is fine under kEn but refused under kDe.
        const std::string text = k52::formatThreshold(c.threshold, region);
        const std::optional<double> value = k52::readRegionalNumber(text, region);
        // Ends the test at the first region whose text cannot be read; the streamed text shows
        // which format was at fault.
        ASSERT_TRUE(value) << text;
        EXPECT_EQ(*value, c.shown) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(GroupedNumber, ThresholdRoundTrip, ::testing::ValuesIn(kShown),
                         [](const auto& info) { return std::string(info.param.name); });

using Kind = k52::FileNumber::Kind;
// As the declared mark it means the file states none; as the usual mark, that neither mark is
// expected over the other, as in the tab file rows.
constexpr std::optional<char> kNone;

struct FileRead {
    const char* name;
    const char* text;
    // Settles the matter alone when present: "947.5" is invalid with a declared comma, yet reads
    // as 947.5 when the comma is merely usual.
    std::optional<char> declared;
    // A weaker hint that counts only without a declared mark; DeclaredOverridesUsual gives both,
    // and the declared comma turns "60.000" into 60000.
    std::optional<char> usual;
    Kind kind;
    // Only meaningful for Kind::value; the other rows hold 0.0 as a filler that the test does not
    // look at.
    double value;
    friend void PrintTo(const FileRead& c, std::ostream* out) { *out << c.name; }
};

// "60.000" is 60000 when the comma is declared, but ambiguous when it is only usual, as the point
// might mark thousands or decimals. "947.5" has one digit after the point, too few for a group, so
// it is a plain decimal. With both marks present the order decides, even against the usual mark:
// "1.234,567" is 1234.567 although the point is usual there. A text that is no number, such as
// "x.500", is invalid rather than ambiguous.
const FileRead kFileNumbers[] = {
    // Declared decimal mark: the other one groups in threes.
    {"DeclaredCommaThousands", "60.000", ',', ',', Kind::value, 60000.0},
    {"DeclaredCommaBothMarks", "1.234,5", ',', ',', Kind::value, 1234.5},
    {"DeclaredCommaDecimal", "947,5", ',', ',', Kind::value, 947.5},
    {"DeclaredCommaPointDecimal", "947.5", ',', ',', Kind::invalid, 0.0},
    {"DeclaredCommaGroupOfTwo", "1.23", ',', kNone, Kind::invalid, 0.0},
    {"DeclaredPointThousands", "1,500", '.', ',', Kind::value, 1500.0},
    {"DeclaredPointBothMarks", "1,234,567.25", '.', kNone, Kind::value, 1234567.25},
    {"DeclaredPointCommaDecimal", "12,5", '.', kNone, Kind::invalid, 0.0},
    {"DeclaredPointGroupAfterDecimal", "1.234,5", '.', kNone, Kind::invalid, 0.0},
    {"DeclaredOverridesUsual", "60.000", ',', '.', Kind::value, 60000.0},
    {"DeclaredLeadingZeroGroup", "0.500", ',', kNone, Kind::invalid, 0.0},
    {"DeclaredWithExponent", "1,5e-302", ',', kNone, Kind::value, 1.5e-302},
    // The file's usual mark reads as the decimal separator.
    {"UsualPointInCommaFile", "40.725", kNone, '.', Kind::value, 40.725},
    {"UsualCommaInSemicolonFile", "40,725", kNone, ',', Kind::value, 40.725},
    {"UsualCommaGermanExample", "947,5", kNone, ',', Kind::value, 947.5},
    {"NoMark", "150", kNone, ',', Kind::value, 150.0},
    {"NoMarkExponent", "1e152", kNone, '.', Kind::value, 1e152},
    {"NoMarkSigned", "-10", kNone, ',', Kind::value, -10.0},
    // The other mark with exactly three digits after it could be a group of thousands.
    {"PointThousandsInSemicolonFile", "60.000", kNone, ',', Kind::ambiguous, 0.0},
    {"PointTwelveAndAHalfInSemicolonFile", "12.500", kNone, ',', Kind::ambiguous, 0.0},
    {"QuotedCommaInCommaFile", "1,500", kNone, '.', Kind::ambiguous, 0.0},
    {"PointInTabFile", "40.725", kNone, kNone, Kind::ambiguous, 0.0},
    {"CommaInTabFile", "40,725", kNone, kNone, Kind::ambiguous, 0.0},
    {"ThreeDigitsThenExponent", "1.500e3", kNone, ',', Kind::ambiguous, 0.0},
    {"NegativeAmbiguous", "-1.500", kNone, ',', Kind::ambiguous, 0.0},
    // ... with any other count of digits it is the decimal separator.
    {"PointOneDigitInSemicolonFile", "947.5", kNone, ',', Kind::value, 947.5},
    {"PointTwoDigitsInSemicolonFile", "20.25", kNone, ',', Kind::value, 20.25},
    {"PointFourDigitsInSemicolonFile", "1.5000", kNone, ',', Kind::value, 1.5},
    {"PointNoDigitsInSemicolonFile", "5.", kNone, ',', Kind::value, 5.0},
    {"CommaTwoDigitsInTabFile", "40,72", kNone, kNone, Kind::value, 40.72},
    // A repeated mark can only group.
    {"RepeatedPointsGrouped", "1.234.567", kNone, ',', Kind::ambiguous, 0.0},
    {"RepeatedUsualCommasGrouped", "1,234,567", kNone, ',', Kind::ambiguous, 0.0},
    {"RepeatedPointsBadGroups", "1.23.4", kNone, ',', Kind::invalid, 0.0},
    {"RepeatedCommasBadGroups", "1,5,0", kNone, '.', Kind::invalid, 0.0},
    // Both marks: the last decimal, the first grouping validly.
    {"BothMarksGerman", "1.234,5", kNone, ',', Kind::value, 1234.5},
    {"BothMarksEnglishInSemicolonFile", "1,234.5", kNone, ',', Kind::value, 1234.5},
    {"BothMarksInTabFile", "12.345.678,9", kNone, kNone, Kind::value, 12345678.9},
    {"BothMarksThreeDecimals", "1.234,567", kNone, '.', Kind::value, 1234.567},
    {"BothMarksBadGroup", "12.34,5", kNone, ',', Kind::invalid, 0.0},
    {"BothMarksLastRepeated", "1.234,5,6", kNone, ',', Kind::invalid, 0.0},
    {"BothMarksAdjacent", "1.,5", kNone, ',', Kind::invalid, 0.0},
    {"BothMarksGroupAfterDecimal", "1,5.000", kNone, '.', Kind::invalid, 0.0},
    // Not numbers at all, whatever the marks.
    {"Empty", "", kNone, ',', Kind::invalid, 0.0},
    {"Word", "abc", kNone, ',', Kind::invalid, 0.0},
    {"WordWithThreeAfterMark", "x.500", kNone, ',', Kind::invalid, 0.0},
    {"Infinity", "inf", ',', kNone, Kind::invalid, 0.0},
    {"TooLarge", "1e400", kNone, '.', Kind::invalid, 0.0},
};

class FileNumberReading : public ::testing::TestWithParam<FileRead> {};

TEST_P(FileNumberReading, GivesValueOrRefusal) {
    const FileRead& c = GetParam();
    const k52::FileNumber got = k52::readFileNumber(c.text, c.declared, c.usual);
    EXPECT_EQ(got.kind, c.kind);
    // For a refusal only the kind is checked, so these tests do not fix what value then holds.
    if (c.kind == Kind::value) {
        EXPECT_EQ(got.value, c.value);
    }
}

// Row names need to be unique only within their own table, since the suite is part of the full
// test name; "Empty" and "TooLarge" also occur among the regional refusals.
INSTANTIATE_TEST_SUITE_P(GroupedNumber, FileNumberReading, ::testing::ValuesIn(kFileNumbers),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
