// SPDX-License-Identifier: Apache-2.0
#include "calc/numberreading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

struct Accepted {
    const char* name;
    const char* text;
    double value;
    friend void PrintTo(const Accepted& c, std::ostream* out) { *out << c.name; }
};

const Accepted kAccepted[] = {
    {"DecimalPoint", "12.5", 12.5},
    {"DecimalComma", "12,5", 12.5},
    {"TrailingPoint", "5.", 5.0},
    {"LeadingPoint", ".5", 0.5},
    {"LeadingComma", ",5", 0.5},
    {"SpacesAround", "  7 ", 7.0},
    {"AsciiWhiteSpaceAround", "\t\r\n8\v\f", 8.0},
    {"PlusSign", "+3", 3.0},
    {"MinusSign", "-10", -10.0},
    {"MinusZero", "-0", -0.0},
    {"Exponent", "1e3", 1000.0},
    {"CommaAndNegativeExponent", "1,5E-2", 0.015},
    {"SignedExponent", "2e+2", 200.0},
    {"LeadingZeros", "007", 7.0},
    {"OneTenth", "0.1", 0.1},
    {"TieAtTheCents", "2.675", 2.675},
    {"TooSmallReadsAsZero", "1e-400", 0.0},
    {"TooSmallKeepsItsSign", "-1e-400", -0.0},
    {"TooSmallWithComma", "1,5E-400", 0.0},
    {"FarBelowTheSmallestDouble",
     "0.000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "00000000000000000000000000000000000000000000000000000000000000000000000001",
     0.0},
    {"LargestDouble", "1.7976931348623157e308", 1.7976931348623157e308},
    {"SmallestDouble", "4.9e-324", 4.9e-324},
    {"ZeroWithHugeExponent", "0e999999999999999999999", 0.0},
};

class AcceptedText : public ::testing::TestWithParam<Accepted> {};

TEST_P(AcceptedText, ReadsAsItsValue) {
    const Accepted& c = GetParam();
    const auto value = k52::readFieldValue(c.text);
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, c.value);
    EXPECT_EQ(std::signbit(*value), std::signbit(c.value));
}

INSTANTIATE_TEST_SUITE_P(NumberReading, AcceptedText, ::testing::ValuesIn(kAccepted),
                         [](const auto& info) { return std::string(info.param.name); });

struct Refused {
    const char* name;
    std::string text;
    friend void PrintTo(const Refused& c, std::ostream* out) { *out << c.name; }
};

const Refused kRefused[] = {
    {"Empty", ""},
    {"OnlySpace", " "},
    {"LonePoint", "."},
    {"LoneComma", ","},
    {"LoneMinus", "-"},
    {"LonePlus", "+"},
    {"TwoPoints", "1..5"},
    {"PointAndComma", "1.,5"},
    {"TwoCommas", "1,5,0"},
    {"TwoMinusSigns", "--5"},
    {"MinusAndPlus", "-+5"},
    {"TrailingMinus", "5-"},
    {"SpaceInside", "1 2"},
    {"ExponentWithoutDigits", "1e"},
    {"SignedExponentWithoutDigits", "1e+"},
    {"ExponentWithoutMantissa", "e5"},
    {"PointBeforeExponent", ".e5"},
    {"FractionalExponent", "1e5.5"},
    {"TooLarge", "1e400"},
    {"TooLargeNegative", "-1e400"},
    {"JustTooLarge", "1e309"},
    {"TooLargeInDigits", "1" + std::string(400, '0')},
    {"Inf", "inf"},
    {"MinusInf", "-inf"},
    {"Infinity", "Infinity"},
    {"NaN", "NaN"},
    {"LowerCaseNan", "nan"},
    {"HexadecimalFloat", "0x1p3"},
    {"Letters", "abc"},
    {"TrailingLetter", "12a"},
    {"NulInside", std::string("1\0", 2)},
    {"LeadingNoBreakSpace", "\xC2\xA0"
                            "5"},
    {"TrailingNoBreakSpace", "5\xC2\xA0"},
    {"ArabicIndicDigit", "\xD9\xA3"},   // ARABIC-INDIC DIGIT THREE
    {"FullwidthDigit", "\xEF\xBC\x95"}, // FULLWIDTH DIGIT FIVE
    {"NarrowNoBreakSpaceInside", "1\xE2\x80\xAF"
                                 "000"},
};

class RefusedText : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedText, IsNotANumber) {
    EXPECT_FALSE(k52::readFieldValue(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(NumberReading, RefusedText, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

TEST(NumberReading, ReadsLongTextsCorrectlyRounded) {
    // 0.1 written with 500 digits after the last significant one still reads as 0.1.
    EXPECT_EQ(k52::readFieldValue("0.1" + std::string(500, '0')), 0.1);
    // Just above the half-way point between 1 and the next double rounds up.
    EXPECT_EQ(k52::readFieldValue("1.00000000000000011102230246251565404236316680908203126"),
              std::nextafter(1.0, 2.0));
}

TEST(NumberReading, TrimsAsciiAndUnicodeWhiteSpace) {
    EXPECT_EQ(k52::trimWhiteSpace(" \t-5\r\n"), "-5");
    EXPECT_EQ(k52::trimWhiteSpace("\xC2\xA0-5\xE2\x80\xAF"), "-5");
    EXPECT_EQ(k52::trimWhiteSpace("\xE3\x80\x80"), "");
    EXPECT_EQ(k52::trimWhiteSpace("a b"), "a b");
}

// The side-lobe field's sign check looks at the first character after trimNumberSpace: it must
// see the text as the reader does, whatever white space comes before the minus sign.
TEST(NumberReading, SignCheckAndReaderAgreeOnWhiteSpace) {
    const char* const spaces[] = {
        " ",           "\t", "\r\n", "\xC2\xA0" /* NBSP */, "\xE2\x80\x83" /* em */,
        "\xE3\x80\x80" /* ideographic */};
    for (const char* space : spaces) {
        const std::string text = std::string(space) + "-5" + space;
        SCOPED_TRACE(text);
        const bool signSeen = k52::trimNumberSpace(text).starts_with('-');
        EXPECT_EQ(signSeen, k52::readFieldValue(text).has_value());
        if (signSeen) {
            EXPECT_EQ(k52::readFieldValue(text), -5.0);
        }
    }
    EXPECT_EQ(k52::trimNumberSpace(" \t-5\r\n"), "-5");
    EXPECT_EQ(k52::trimNumberSpace("\xC2\xA0-5"), "\xC2\xA0-5");
}
