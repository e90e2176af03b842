// SPDX-License-Identifier: Apache-2.0
#include "calc/verdict.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>

namespace {

// Checks how one EIRP is judged against a threshold, from bare numbers up to the sentences shown
// to the user. The first tests pin judgeEirp and the rounding of the threshold it compares with.
// The next ones pin readEirp, which turns typed text into watts under a region's marks, and
// eirpAmbiguity, which catches text with two plausible readings. The siteCheckLines tests run over
// these steps together: text, thresholds and regional symbols go in, and one line for the general
// public and one for the occupational group come out.
struct VerdictCase {
    const char* name;
    double eirp;
    double threshold; // as the flow returns it: rounded to cents
    bool compliant;
    std::optional<double> ratio;
    friend void PrintTo(const VerdictCase& c, std::ostream* out) { *out << c.name; }
};

// Ratios are written as quotients so that the expected double is the one a division gives.
const VerdictCase kVerdicts[] = {
    {"below", 40000.0, 45804.42, true, 40000.0 / 45804.42},
    {"equal", 45804.42, 45804.42, false, 1.0},
    {"above", 63000.0, 45804.42, false, 63000.0 / 45804.42},
    {"zeroEirp", 0.0, 157.08, true, 0.0},
    {"zeroThreshold", 10.0, 0.0, false, std::nullopt},
    {"zeroEirpZeroThreshold", 0.0, 0.0, false, std::nullopt},
    // 12,345,678,901,234.56 shows as 12,345,678,901,234.6: the shown figure decides.
    {"belowShownAboveRounded", 12345678901234.58, 12345678901234.56, true,
     12345678901234.58 / 12345678901234.6},
    {"equalToShown", 12345678901234.6, 12345678901234.56, false, 1.0},
};

class Verdict : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(Verdict, ComparesWithTheShownThreshold) {
    const VerdictCase& c = GetParam();
    // Without the typed text, the double itself is compared. Take 12345678901234.58 against
    // 12345678901234.56: it is above the threshold passed in, but below the 12345678901234.6 that
    // is shown, so it is compliant. Equality does not pass.
    const k52::ExposureVerdict verdict = k52::judgeEirp(c.eirp, c.threshold);
    EXPECT_EQ(verdict.compliant, c.compliant);
    // Compares two optionals, so a missing ratio matches only a missing one. That is the case for
    // a threshold of zero, where there is nothing to divide by, even when the EIRP is zero as
    // well.
    EXPECT_EQ(verdict.ratio, c.ratio);
}

INSTANTIATE_TEST_SUITE_P(Cases, Verdict, ::testing::ValuesIn(kVerdicts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShownThreshold, ReadsBackThePrintedDigits) {
    EXPECT_EQ(k52::shownThreshold(45804.42), 45804.42);
    // Fifteen significant digits, which come back unchanged. The value in the next check has
    // sixteen and loses its last one: .56 becomes .6.
    EXPECT_EQ(k52::shownThreshold(9999999999999.99), 9999999999999.99);
    EXPECT_EQ(k52::shownThreshold(12345678901234.56), 12345678901234.6);
    EXPECT_EQ(k52::shownThreshold(1e300), 1e300);
}

// The site check states the verdict of judgeEirp in words, so the window and k52-screen agree
// by construction; the table pins the words, the percentage and every state of the EIRP text.
struct SiteCheckCase {
    const char* name;
    const char* eirpText;
    bool results; // whether a press has produced results (the worked example's)
    // Holds the general public's sentence or, when the text cannot be used, the message about it;
    // the occupational line is then empty. Both lines are empty while there is no EIRP or no
    // result.
    const char* generalPublic;
    bool generalPublicCompliant;
    const char* occupational;
    bool occupationalCompliant;
};

// Percentages are rounded up: 10000 / 45804.42 is 21.83 %, written 21.9 %. A compliant value must
// not round up to 100, so it gets more decimals: 45782 W is 99.951 %, which one decimal would turn
// into 100.0, and it is written 99.96 %. Above 100 times the threshold words replace the figure,
// while exactly 100 times still reads 10,000.0 %.
const SiteCheckCase kSiteChecks[] = {
    {"noResultsYet", "10000", false, "", false, "", false},
    {"emptyEirp", "", true, "", false, "", false},
    {"below", "10000", true, "General public: compliant (10,000 W is 21.9 % of the threshold)",
     true, "Occupational: compliant (10,000 W is 4.4 % of the threshold)", true},
    {"equalToGeneralPublic", "45804.42", true,
     "General public: further assessment needed (45,804.42 W is 100.0 % of the threshold)", false,
     "Occupational: compliant (45,804.42 W is 20.0 % of the threshold)", true},
    {"justBelowGeneralPublic", "45782", true,
     "General public: compliant (45,782 W is 99.96 % of the threshold)", true,
     "Occupational: compliant (45,782 W is 20.0 % of the threshold)", true},
    // English marks, as the result boxes show them: "," groups, "." is the decimal point.
    {"commaIsNoDecimalPoint", "45804,41", true, "Invalid EIRP value", false, "", false},
    {"groupedJustBelow", "45,804.41", true,
     "General public: compliant (45,804.41 W is 99.99998 % of the threshold)", true,
     "Occupational: compliant (45,804.41 W is 20.0 % of the threshold)", true},
    {"copiedThreshold", "45,804.42", true,
     "General public: further assessment needed (45,804.42 W is 100.0 % of the threshold)", false,
     "Occupational: compliant (45,804.42 W is 20.0 % of the threshold)", true},
    {"thousandsSeparatorAlone", "50,000", true, "50,000: 50000 W or 50 W? Type 50000 or 50", false,
     "", false},
    {"thousandsSeparatorTwice", "1,050,000", true,
     "General public: further assessment needed (1,050,000 W is 2,292.4 % of the threshold)", false,
     "Occupational: further assessment needed (1,050,000 W is 458.5 % of the threshold)", false},
    {"above", "63000", true,
     "General public: further assessment needed (63,000 W is 137.6 % of the threshold)", false,
     "Occupational: compliant (63,000 W is 27.6 % of the threshold)", true},
    {"aboveBoth", "1e6", true,
     "General public: further assessment needed (1,000,000 W is 2,183.2 % of the threshold)", false,
     "Occupational: further assessment needed (1,000,000 W is 436.7 % of the threshold)", false},
    {"moreThanAHundredTimes", "1e7", true,
     "General public: further assessment needed (10,000,000 W is more than 100 times the "
     "threshold)",
     false, "Occupational: further assessment needed (10,000,000 W is 4,366.4 % of the threshold)",
     false},
    {"exactlyAHundredTimes", "22902210", true,
     "General public: further assessment needed (22,902,210 W is more than 100 times the "
     "threshold)",
     false, "Occupational: further assessment needed (22,902,210 W is 10,000.0 % of the threshold)",
     false},
    // More digits than a double holds: the verdict and the percentage are those of the digits,
    // which the line shows as typed.
    {"writtenJustBelow", "45,804.419999999999999", true,
     "General public: compliant (45,804.419999999999999 W is 99.999999999999999998 % of the "
     "threshold)",
     true, "Occupational: compliant (45,804.419999999999999 W is 20.0 % of the threshold)", true},
    {"writtenJustAbove", "45804.420000000000001", true,
     "General public: further assessment needed (45,804.420000000000001 W is 100.1 % of the "
     "threshold)",
     false, "Occupational: compliant (45,804.420000000000001 W is 20.1 % of the threshold)", true},
    {"zeroEirp", "0", true, "General public: compliant (0 W is 0.0 % of the threshold)", true,
     "Occupational: compliant (0 W is 0.0 % of the threshold)", true},
    {"unreadable", "1.2.3", true, "Invalid EIRP value", false, "", false},
    {"onlyWhiteSpace", " ", true, "Invalid EIRP value", false, "", false},
    {"negative", "-5", true, "Invalid EIRP value", false, "", false},
    {"infinityWord", "inf", true, "Invalid EIRP value", false, "", false},
};

class SiteCheck : public ::testing::TestWithParam<SiteCheckCase> {};

// The EIRP in the format the thresholds are shown in: the region's decimal separator, its group
// separator only where a group starts, and below 10^15 W.
struct EirpReadingCase {
    const char* name;
    const char* region; // "en", "de", "en-IN"
    const char* text;
    // Empty where the text must be refused.
    std::optional<double> watts;
    friend void PrintTo(const EirpReadingCase& c, std::ostream* out) { *out << c.name; }
};

// Group sizes count from the right. With the Indian sizes 1,00,000 has three digits, then two, and
// reads as 100000, whereas 100,000 has three digits left of where a group of two should begin and
// is refused. At the upper end 999,999,999,999,999 is still read and 1e15 is not, whether grouped
// or written with an exponent.
const EirpReadingCase kEirpReadings[] = {
    // One group mark before three digits reads in the design's fields as a decimal point.
    {"englishThousandsAlone", "en", "50,000", std::nullopt},
    {"germanThousandsAlone", "de", "50.000", std::nullopt},
    {"englishMillions", "en", "1,500,000", 1500000.0},
    {"germanMillions", "de", "1.500.000", 1500000.0},
    {"englishBothMarks", "en", "1,500.5", 1500.5},
    {"germanBothMarks", "de", "1.500,5", 1500.5},
    {"englishUngrouped", "en", "1500", 1500.0},
    {"englishCopiedThreshold", "en", "45,804.42", 45804.42},
    {"germanCopiedThreshold", "de", "45.804,42", 45804.42},
    {"indianLakh", "en-IN", "1,00,000", 100000.0},
    {"indianGroupedInThrees", "en-IN", "100,000", std::nullopt},
    {"englishDecimalComma", "en", "1,5", std::nullopt},
    {"germanDecimalPoint", "de", "1.5", std::nullopt},
    {"groupOfTwo", "en", "50,00", std::nullopt},
    {"groupOfFour", "en", "5,0000", std::nullopt},
    {"groupInDecimals", "en", "0.000,1", std::nullopt},
    {"twoPoints", "en", "1.2.3", std::nullopt},
    {"plainDigits", "de", "40000", 40000.0},
    {"germanDecimals", "de", "12,5", 12.5},
    {"justBelowTheLimit", "en", "999,999,999,999,999", 999999999999999.0},
    {"theLimit", "en", "1e15", std::nullopt},
    {"theLimitGrouped", "en", "1,000,000,000,000,000", std::nullopt},
    {"negative", "en", "-5", std::nullopt},
    {"negativeZero", "en", "-0", 0.0},
    {"empty", "en", "", std::nullopt},
    {"nonAsciiDigits", "en", "\u0665\u0660", std::nullopt},
};

class EirpReading : public ::testing::TestWithParam<EirpReadingCase> {};

TEST_P(EirpReading, ReadsTheRegionalFormat) {
    const EirpReadingCase& c = GetParam();
    const std::string region = c.region;
    // The default symbols are the English ones, so "en" needs no branch below. A new region in the
    // table needs one, or its rows would be read with English marks.
    k52::RegionalSymbols symbols;
    if (region == "de") {
        symbols = {",", ".", {3}, "-"};
    } else if (region == "en-IN") {
        // Only the sizes differ from the default: three digits next to the decimal point, then
        // groups of two. The marks stay as they are.
        symbols.groupSizes = {3, 2};
    }
    const std::optional<double> read = k52::readEirp(c.text, symbols);
    EXPECT_EQ(read, c.watts);
    // Negative zero equals 0.0, so the comparison above would accept it. The sign bit shows that
    // "-0" is read as plain zero.
    if (read) {
        EXPECT_FALSE(std::signbit(*read));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EirpReading, ::testing::ValuesIn(kEirpReadings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(SiteCheck, StatesTheVerdictOfEachGroup) {
    const SiteCheckCase& c = GetParam();
    const std::optional<k52::ThresholdResults> results =
        c.results ? std::optional(k52::ThresholdResults{45804.42, 229022.1}) : std::nullopt;
    const auto lines = k52::siteCheckLines(c.eirpText, results, k52::RegionalSymbols{});
    EXPECT_EQ(lines[0].text, c.generalPublic);
    EXPECT_EQ(lines[0].compliant, c.generalPublicCompliant);
    EXPECT_EQ(lines[1].text, c.occupational);
    EXPECT_EQ(lines[1].compliant, c.occupationalCompliant);
}

INSTANTIATE_TEST_SUITE_P(Cases, SiteCheck, ::testing::ValuesIn(kSiteChecks),
                         [](const auto& info) { return std::string(info.param.name); });

// Each reading in the regional marks, as the text would have to be typed; trailing zeros of the
// decimal reading dropped.
TEST(EirpAmbiguity, NamesBothReadings) {
    // These four stay in scope for the whole test because the table rows below refer to them
    // instead of holding copies.
    const k52::RegionalSymbols english;
    const k52::RegionalSymbols german{",", ".", {3}, "-"};
    // The group mark is a narrow no-break space. Nobody would take it for a decimal point, so a
    // lone group of three digits is not ambiguous here; the same goes for the Swiss apostrophe.
    const k52::RegionalSymbols french{",", "\u202F", {3}, "-"};
    const k52::RegionalSymbols swiss{".", "\u2019", {3}, "-"};
    const struct {
        const char* name;
        const k52::RegionalSymbols& symbols;
        const char* text;
        // Empty when the text has no second reading. That does not make it readable: 45,804.42 is
        // a number, but a negative value is refused for another reason.
        std::optional<std::string> message;
    } cases[] = {
        {"german", german, "1.500", "1.500: 1500 W or 1,5 W? Type 1500 or 1,5"},
        {"english", english, "1,500", "1,500: 1500 W or 1.5 W? Type 1500 or 1.5"},
        {"allZeros", english, "2,000", "2,000: 2000 W or 2 W? Type 2000 or 2"},
        {"noTrailingZero", english, "12,345", "12,345: 12345 W or 12.345 W? Type 12345 or 12.345"},
        {"spacesAround", german, " 7.250 ", "7.250: 7250 W or 7,25 W? Type 7250 or 7,25"},
        {"withExponent", english, "1,500e2", "1,500e2: 1500e2 W or 1.5e2 W? Type 1500e2 or 1.5e2"},
        {"bothMarks", english, "45,804.42", std::nullopt},
        {"groupsOnly", english, "1,500,000", std::nullopt},
        {"twoDigits", english, "1,50", std::nullopt},
        {"fourDigits", german, "1.5000", std::nullopt},
        {"decimalMarkOnly", german, "1,500", std::nullopt},
        {"negative", english, "-1,500", std::nullopt},
        {"spaceGroupsAreNoDecimalPoint", french, "1\u202F500", std::nullopt},
        {"apostropheGroups", swiss, "1\u2019500", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // In the German row 1.500 may be 1500 with a group mark or one and a half with a foreign
        // decimal point. The second reading is offered as 1,5, with the German mark and without
        // its trailing zeros. An exponent stays on both: 1500e2 or 1.5e2.
        EXPECT_EQ(k52::eirpAmbiguity(c.text, c.symbols), c.message);
        // An ambiguous text must be turned down everywhere: readEirp gives no number, and the
        // first line shows the question in place of a verdict.
        if (c.message) {
            EXPECT_EQ(k52::readEirp(c.text, c.symbols), std::nullopt);
            const auto lines =
                k52::siteCheckLines(c.text, k52::ThresholdResults{1.0, 2.0}, c.symbols);
            EXPECT_EQ(lines[0].text, *c.message);
            EXPECT_FALSE(lines[0].compliant);
        }
    }
    // The counterpart to the missing message: with a mark that cannot be a decimal point, the lone
    // group is read as thousands.
    EXPECT_EQ(k52::readEirp("1\u202F500", french), 1500.0);
}

TEST(SiteCheckLines, ZeroThresholdGivesTheVerdictWithoutPercentage) {
    const auto lines =
        k52::siteCheckLines("0", k52::ThresholdResults{0.0, 0.0}, k52::RegionalSymbols{});
    // Zero is not below zero, so the verdict is further assessment. There is no ratio to express
    // as a percentage, and the sentence names the shown threshold instead.
    EXPECT_EQ(lines[0].text,
              "General public: further assessment needed (0 W against a threshold shown as 0 W)");
    EXPECT_EQ(lines[1].text,
              "Occupational: further assessment needed (0 W against a threshold shown as 0 W)");
    EXPECT_FALSE(lines[0].compliant);
}

TEST(SiteCheckLines, PercentageInTheRegionalFormat) {
    const k52::RegionalSymbols german{",", ".", {3}, "-"};
    const auto lines =
        k52::siteCheckLines("1000000", k52::ThresholdResults{45804.42, 229022.1}, german);
    // The marks change in the EIRP as well as in the percentage, while the words stay English.
    // 1000000 / 45804.42 is 2183.195 %, rounded up to 2.183,2.
    EXPECT_EQ(
        lines[0].text,
        "General public: further assessment needed (1.000.000 W is 2.183,2 % of the threshold)");
    EXPECT_EQ(lines[1].text,
              "Occupational: further assessment needed (1.000.000 W is 436,7 % of the threshold)");
}

// Against the threshold as shown: 12,345,678,901,234.56 shows as 12,345,678,901,234.6.
TEST(SiteCheckLines, CompareWithTheShownThreshold) {
    // Doubles of this size are about 0.002 apart, so .56, .58 and .6 remain distinct and the
    // outcome rests on the rounding of the threshold, not on the reading of the EIRP.
    const double threshold = 12345678901234.56;
    const struct {
        const char* eirp;
        bool compliant;
    } cases[] = {
        {"12345678901234.58", true}, {"12345678901234.6", false}, {"12345678901234.5", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.eirp);
        const auto lines = k52::siteCheckLines(c.eirp, k52::ThresholdResults{threshold, threshold},
                                               k52::RegionalSymbols{});
        // Both groups were given the same threshold, so the first line speaks for both.
        EXPECT_EQ(lines[0].compliant, c.compliant);
    }
}

} // namespace
