// SPDX-License-Identifier: Apache-2.0
#include "calc/numberreading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct Accepted {
    const char* text;
    double value;
};

const Accepted kAccepted[] = {
    {"12.5", 12.5},
    {"12,5", 12.5},
    {"5.", 5.0},
    {".5", 0.5},
    {",5", 0.5},
    {"  7 ", 7.0},
    {"\t\r\n8\v\f", 8.0},
    {"+3", 3.0},
    {"-10", -10.0},
    {"-0", -0.0},
    {"1e3", 1000.0},
    {"1,5E-2", 0.015},
    {"2e+2", 200.0},
    {"007", 7.0},
    {"0.1", 0.1},
    {"2.675", 2.675},
    {"1e-400", 0.0},   // too small for a double: reads as zero
    {"-1e-400", -0.0}, // keeps its sign
    {"1,5E-400", 0.0},
    {"0.000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "00000000000000000000000000000000000000000000000000000000000000000000000001",
     0.0},
    {"1.7976931348623157e308", 1.7976931348623157e308},
    {"4.9e-324", 4.9e-324},
    {"0e999999999999999999999", 0.0},
};

const char* const kRefused[] = {
    "",
    " ",
    ".",
    ",",
    "-",
    "+",
    "1..5",
    "1.,5",
    "1,5,0",
    "--5",
    "-+5",
    "5-",
    "1 2",
    "1e",
    "1e+",
    "e5",
    ".e5",
    "1e5.5",
    "1e400",
    "-1e400",
    "1e309",
    "inf",
    "-inf",
    "Infinity",
    "NaN",
    "nan",
    "0x1p3",
    "abc",
    "12a",
    "\xC2\xA0"
    "5",
    "5\xC2\xA0",
    "\xD9\xA3",     // ARABIC-INDIC DIGIT THREE
    "\xEF\xBC\x95", // FULLWIDTH DIGIT FIVE
    "1\xE2\x80\xAF"
    "000",
};

} // namespace

TEST(NumberReading, AcceptsNeutralNumbersWithEitherSeparator) {
    for (const Accepted& c : kAccepted) {
        SCOPED_TRACE(c.text);
        const auto value = k52::readFieldValue(c.text);
        ASSERT_TRUE(value);
        EXPECT_EQ(*value, c.value);
        EXPECT_EQ(std::signbit(*value), std::signbit(c.value));
    }
}

TEST(NumberReading, RefusesWhatIsNotANumber) {
    for (const char* text : kRefused) {
        EXPECT_FALSE(k52::readFieldValue(text)) << '"' << text << '"';
    }
    EXPECT_FALSE(k52::readFieldValue("1" + std::string(400, '0')));
    EXPECT_FALSE(k52::readFieldValue(std::string("1\0", 2)));
}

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
