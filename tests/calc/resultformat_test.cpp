// SPDX-License-Identifier: Apache-2.0
#include "calc/resultformat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace {

k52::RegionalSymbols symbols(const char* decimal, const char* group, std::vector<int> sizes) {
    k52::RegionalSymbols s;
    s.decimalSeparator = decimal;
    s.groupSeparator = group;
    s.groupSizes = std::move(sizes);
    return s;
}

const k52::RegionalSymbols kEnUs = symbols(".", ",", {3});
const k52::RegionalSymbols kDeDe = symbols(",", ".", {3});
const k52::RegionalSymbols kFrFr = symbols(",", "\u202F", {3}); // narrow no-break space
const k52::RegionalSymbols kDeCh = symbols(".", "\u2019", {3}); // right single quotation mark
// Three digits on the right, then groups of two: 1234567 becomes 12,34,567.
const k52::RegionalSymbols kHiIn = symbols(".", ",", {3, 2});

struct Formatted {
    const char* name;
    double value;
    const char* enUs;
    const char* deDe;
    const char* frFr;
    const char* deCh;
    const char* hiIn;
    friend void PrintTo(const Formatted& c, std::ostream* out) { *out << c.name; }
};

// Each row shows one value in all five regions, so digits and rounding must agree and the
// separators alone may differ. Decimals at the end that are zero are dropped: 785.40 shows as
// 785.4.
const Formatted kFormatted[] = {
    {"Zero", 0.0, "0", "0", "0", "0", "0"},
    {"Cents", 157.08, "157.08", "157,08", "157,08", "157.08", "157.08"},
    {"Tenths", 785.4, "785.4", "785,4", "785,4", "785.4", "785.4"},
    {"Thousands", 1608.5, "1,608.5", "1.608,5", "1\u202F608,5", "1\u2019608.5", "1,608.5"},
    {"TensOfThousands", 45804.42, "45,804.42", "45.804,42", "45\u202F804,42", "45\u2019804.42",
     "45,804.42"},
    {"HundredsOfThousands", 229022.1, "229,022.1", "229.022,1", "229\u202F022,1", "229\u2019022.1",
     "2,29,022.1"},
    {"Millions", 1234567.0, "1,234,567", "1.234.567", "1\u202F234\u202F567", "1\u2019234\u2019567",
     "12,34,567"},
    // 15 significant digits: the exact value ...234.560546875 shows as ...234.6.
    {"FifteenSignificantDigits", 12345678901234.56, "12,345,678,901,234.6", "12.345.678.901.234,6",
     "12\u202F345\u202F678\u202F901\u202F234,6", "12\u2019345\u2019678\u2019901\u2019234.6",
     "1,23,45,67,89,01,234.6"},
    {"TenToTheTwentieth", 1e20, "100,000,000,000,000,000,000", "100.000.000.000.000.000.000",
     "100\u202F000\u202F000\u202F000\u202F000\u202F000\u202F000",
     "100\u2019000\u2019000\u2019000\u2019000\u2019000\u2019000", "10,00,00,00,00,00,00,00,00,000"},
    {"Negative", -1234.5, "-1,234.5", "-1.234,5", "-1\u202F234,5", "-1\u2019234.5", "-1,234.5"},
};

class RegionalFormat : public ::testing::TestWithParam<Formatted> {};

TEST_P(RegionalFormat, GroupsAndSeparatesByRegion) {
    const Formatted& c = GetParam();
    EXPECT_EQ(k52::formatThreshold(c.value, kEnUs), c.enUs);
    EXPECT_EQ(k52::formatThreshold(c.value, kDeDe), c.deDe);
    EXPECT_EQ(k52::formatThreshold(c.value, kFrFr), c.frFr);
    EXPECT_EQ(k52::formatThreshold(c.value, kDeCh), c.deCh);
    EXPECT_EQ(k52::formatThreshold(c.value, kHiIn), c.hiIn);
}

INSTANTIATE_TEST_SUITE_P(ResultFormat, RegionalFormat, ::testing::ValuesIn(kFormatted),
                         [](const auto& info) { return std::string(info.param.name); });

// The largest double has 309 digits: 15 significant ones, then zeros.
std::string largestDoubleText() {
    std::string text = "179,769,313,486,232";
    // The start has 15 digits and 98 groups add 294 zeros, which makes 309.
    for (int i = 0; i < 98; ++i) {
        text += ",000";
    }
    return text;
}

struct Digits {
    const char* name;
    double value;
    std::string text; // in English
    friend void PrintTo(const Digits& c, std::ostream* out) { *out << c.name; }
};

// Rounding has to follow the decimal digits, not the binary value: 0.995 is stored slightly below
// its decimal and still shows as 1. A sign disappears when nothing but zero is left, as for
// -0.004, but stays on minus infinity.
const Digits kDigits[] = {
    {"TenToTheFifteenth", 1e15, "1,000,000,000,000,000"},
    {"EighteenDigits", 123456789012345678.0, "123,456,789,012,346,000"},
    // Exact halves at the 16th digit round away from zero.
    {"HalfAtTheSixteenthDigit", 1000000000000005.0, "1,000,000,000,000,010"},
    {"HalfAtTheSixteenthDigitWithFraction", 123456789012344.5, "123,456,789,012,345"},
    {"HalfCent", 0.005, "0.01"},
    {"EighthRoundsUp", 0.125, "0.13"},
    {"BelowHalfACent", 0.994, "0.99"},
    {"HalfACentToOne", 0.995, "1"},
    {"CarryIntoTens", 9.999, "10"},
    {"OneDecimal", 2.5, "2.5"},
    {"OneTenth", 0.1, "0.1"},
    {"BelowHalfACentIsZero", 0.004, "0"},
    {"SmallNegativeShowsNoSign", -0.004, "0"},
    {"MinusZero", -0.0, "0"},
    {"SmallestDouble", 4.9e-324, "0"},
    {"LargestDouble", 1.7976931348623157e308, largestDoubleText()},
    {"Infinity", std::numeric_limits<double>::infinity(), "\u221E"},
    {"MinusInfinity", -std::numeric_limits<double>::infinity(), "-\u221E"},
    {"NotANumber", std::numeric_limits<double>::quiet_NaN(), "NaN"},
};

class SignificantDigits : public ::testing::TestWithParam<Digits> {};

TEST_P(SignificantDigits, ShowsFifteenSignificantDigitsAndAtMostTwoDecimals) {
    // English symbols suffice here, as the regional differences are covered by the table above.
    EXPECT_EQ(k52::formatThreshold(GetParam().value, kEnUs), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(ResultFormat, SignificantDigits, ::testing::ValuesIn(kDigits),
                         [](const auto& info) { return std::string(info.param.name); });

struct Rounding {
    const char* name;
    double value;
    // Compared exactly, so the result must be the very double nearest to the decimal written here.
    double rounded;
    friend void PrintTo(const Rounding& c, std::ostream* out) { *out << c.name; }
};

// The tie is judged on the product with 100 as a double, not on the decimal in the source. From
// 2^53, about 9 x 10^15, doubles are whole numbers and have no cents to round, so the last three
// rows come back unchanged.
const Rounding kRoundings[] = {
    {"TieAt267Point5", 2.675, 2.68}, // 2.675 x 100 is exactly 267.5: the tie goes to the even 268
    {"TieAt12Point5", 0.125, 0.12},  // 12.5 goes to 12
    {"TieAt13Point5", 0.135, 0.14},  // 13.5 goes to 14
    {"ProductJustBelowHalf", 1.005, 1.0}, // 100.49999999999999 rounds down
    {"NegativeTie", -2.675, -2.68},
    {"WorkedGeneralPublic", 45804.420889339184, 45804.42},
    {"WorkedOccupational", 229022.10444669592, 229022.1},
    {"TenToTheSixteenthLeftAsItIs", 1e16, 1e16},
    // The literal's nearest double, unchanged.
    {"AboveTenToTheSixteenthUnchanged", 12345678901234567.0, 12345678901234568.0},
    {"JustBelowTenToTheSixteenth", 9999999999999998.0, 9999999999999998.0},
};

class CentRounding : public ::testing::TestWithParam<Rounding> {};

TEST_P(CentRounding, RoundsToCentsWithTiesToEven) {
    EXPECT_EQ(k52::roundToCents(GetParam().value), GetParam().rounded);
}

INSTANTIATE_TEST_SUITE_P(ResultFormat, CentRounding, ::testing::ValuesIn(kRoundings),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

TEST(ResultFormat, GroupSizesEndingInZeroStopGrouping) {
    // Sizes apply from the right. After 789 the size 0 ends grouping, and the remaining 123456
    // stays in one piece.
    EXPECT_EQ(k52::formatThreshold(123456789.0, symbols(".", ",", {3, 0})), "123456,789");
    // No sizes at all means no grouping, even though a separator is given; a leading 0 has the
    // same effect.
    EXPECT_EQ(k52::formatThreshold(123456789.0, symbols(".", ",", {})), "123456789");
    EXPECT_EQ(k52::formatThreshold(123456789.0, symbols(".", ",", {0})), "123456789");
    // From the right come 9, then 78, then 456; the last size, 3, repeats for 123.
    EXPECT_EQ(k52::formatThreshold(123456789.0, symbols(".", ",", {1, 2, 3})), "123,456,78,9");
}

TEST(ResultFormat, UsesTheRegionalMinusSign) {
    // Works on a copy, because kEnUs is shared with the other tests.
    auto s = kEnUs;
    s.minusSign = "\u2212";
    // The sign is replaced as a whole string, so a character of several UTF-8 bytes works.
    EXPECT_EQ(k52::formatThreshold(-2.5, s), "\u22122.5");
}

TEST(ResultFormat, LeavesNonFiniteValuesUnrounded) {
    // Needs isnan, because NaN does not compare equal even to itself.
    EXPECT_TRUE(std::isnan(k52::roundToCents(std::numeric_limits<double>::quiet_NaN())));
    // Infinity must come back as it is, not as NaN or a large finite number.
    EXPECT_EQ(k52::roundToCents(std::numeric_limits<double>::infinity()),
              std::numeric_limits<double>::infinity());
}
