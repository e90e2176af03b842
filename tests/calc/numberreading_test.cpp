// SPDX-License-Identifier: Apache-2.0
#include "calc/numberreading.h"

#include <gtest/gtest.h>

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <ostream>
#include <random>
#include <string>

namespace {

// Pins down which texts readFieldValue takes as numbers and which double it returns for them.
// Tables of accepted and refused texts set the grammar, and a seeded random comparison with a
// library reader checks the rounding of short decimals. Further tests cover the two trimming
// functions, whose idea of white space differs, and readFieldNumber, which also tells the decimal
// separator it met. The AcceptedText tests run over two tables, the second made of decimals at the
// limits of exact arithmetic.
struct Accepted {
    const char* name;
    const char* text;
    double value;
    friend void PrintTo(const Accepted& c, std::ostream* out) { *out << c.name; }
};

// Point and comma both serve as the decimal separator. A value too small for a double reads as
// zero and keeps its sign, whereas one too large is refused (see kRefused). A zero mantissa stays
// zero whatever its exponent, so a huge exponent alone is no reason to refuse.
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
    // Stops the test before an empty optional is dereferenced below.
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, c.value);
    // -0.0 == 0.0 is true, so the comparison above cannot tell the MinusZero and
    // TooSmallKeepsItsSign rows from plain zeros; the sign bit can.
    EXPECT_EQ(std::signbit(*value), std::signbit(c.value));
}

INSTANTIATE_TEST_SUITE_P(NumberReading, AcceptedText, ::testing::ValuesIn(kAccepted),
                         [](const auto& info) { return std::string(info.param.name); });

struct Refused {
    const char* name;
    // A std::string rather than a char pointer, so that NulInside keeps its length of 2. Through a
    // pointer it would end at the NUL and read as "1", a valid number.
    std::string text;
    friend void PrintTo(const Refused& c, std::ostream* out) { *out << c.name; }
};

// Some literals are split because a hex escape takes in all hex digits that follow: "\xA0"
// directly followed by 5 would be read as a single escape. No-break spaces are refused here even
// at the ends, although trimWhiteSpace removes them; the reader skips only ASCII white space
// around a number.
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
    // Looks for an empty optional, not for a zero: a text read as 0 would still hold a value and
    // fail here.
    EXPECT_FALSE(k52::readFieldValue(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(NumberReading, RefusedText, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// The long literal ends in 6 where the exact half-way point, 1 + 2^-53, ends in 5. A reader that
// dropped that last digit would fall below half-way and return 1.0, so this catches any cut in the
// number of digits used.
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
    // The ideographic space is three bytes in UTF-8 and must go as a whole; a text of nothing but
    // white space becomes empty.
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
        // For the ASCII spaces both sides are true. For a no-break space both are false:
        // trimNumberSpace leaves it in front, so the minus is not the first character, and the
        // reader refuses the text.
        EXPECT_EQ(signSeen, k52::readFieldValue(text).has_value());
        if (signSeen) {
            EXPECT_EQ(k52::readFieldValue(text), -5.0);
        }
    }
    EXPECT_EQ(k52::trimNumberSpace(" \t-5\r\n"), "-5");
    EXPECT_EQ(k52::trimNumberSpace("\xC2\xA0-5"), "\xC2\xA0-5");
}

namespace {

// Texts at the edges of reading a short decimal as its digits over a power of ten, each with
// the correctly rounded value worked out apart from the reader.
const Accepted kShortDecimals[] = {
    // 0.3 is 3 / 10 rounded once; 3 * 0.1 would be 0.30000000000000004.
    {"ThreeTenths", "0.3", 0x1.3333333333333p-2},
    {"TwoToThe53", "9007199254740992", 0x1p53},
    // One past 2^53 is a tie between two doubles: it rounds to the even one, 2^53.
    {"TwoToThe53PlusOne", "9007199254740993", 0x1p53},
    {"TwoToThe53PlusThree", "9007199254740995", 0x1.0000000000002p53},
    {"NineteenDigits", "1234567890123456789", 0x1.12210f47de981p60},
    {"TwentyDigits", "12345678901234567890", 0x1.56a95319d63e1p63},
    {"TwentyTwoFractionDigits", "0.0000000000000000000001", 1e-22},
    {"TwentyThreeFractionDigits", "0.00000000000000000000001", 1e-23},
    {"ManyLeadingZeros", "000000000000000000000000000012.5", 12.5},
    {"FifteenSignificantDigits", "45804.4200000001", 45804.4200000001},
    {"CommaPointWithMinus", "-1234,5678", -1234.5678},
    {"ShortestOfAThreshold", "50217.48", 50217.48},
};

// The prefix must differ from the NumberReading one, since both instantiate AcceptedText. Whole
// numbers up to 2^53 and powers of ten up to 10^22 are exact doubles, so a single division of one
// by the other is correctly rounded. The rows fall on both sides of those limits, such as 22 and
// 23 fraction digits.
INSTANTIATE_TEST_SUITE_P(ShortDecimals, AcceptedText, ::testing::ValuesIn(kShortDecimals),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// Decimals of 1 to 20 digits with 0 to 24 of them after the point, compared bit for bit with
// the C library's reader in the C locale.
TEST(NumberReading, ShortDecimalsReadAsTheCLibraryReadsThem) {
#ifdef _WIN32
    // The Windows C library's strtod does not round correctly; the C++ library's from_chars
    // (correctly rounded, locale-free) is the reference there.
    const auto cRead = [](const std::string& text) {
        double value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    };
#else
    // A locale object of its own keeps the point as the decimal separator for strtod_l, whatever
    // locale the process has set.
    const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    ASSERT_NE(cLocale, locale_t{});
    const auto cRead = [cLocale](const std::string& text) {
        return strtod_l(text.c_str(), nullptr, cLocale);
    };
#endif
    // The fixed seed gives the same texts on each run, so a difference can be reproduced. The
    // standard fixes this engine's output, and taking remainders avoids the library's
    // distributions, whose results may vary between implementations.
    std::mt19937_64 random(2026);
    // Differences are counted and reported once after the loop, with the first text as the
    // example, instead of one failure per text.
    int differing = 0;
    std::string firstDiffering;
    for (int n = 0; n < 200'000; ++n) {
        const int digits = 1 + static_cast<int>(random() % 20);
        const int fraction = static_cast<int>(random() % 25);
        std::string all;
        for (int i = 0; i < digits; ++i) {
            all += static_cast<char>('0' + random() % 10);
        }
        const std::string sign = random() % 2 == 0 ? "" : "-";
        // Digits before the point, held at 0 because a negative difference would turn into a huge
        // size.
        const auto whole = static_cast<std::size_t>(std::max(digits - fraction, 0));
        // With the digits 123, a fraction of 0 gives "123", 2 gives "1.23", 3 gives "0.123" and 5
        // gives "0.00123".
        const std::string text = fraction == 0 ? sign + all
                                 : fraction >= digits
                                     ? sign + "0." + std::string(fraction - digits, '0') + all
                                     : sign + all.substr(0, whole) + "." + all.substr(whole);
        const double want = cRead(text);
        const std::optional<double> got = k52::readFieldValue(text);
        // Comparing bytes also tells -0.0 from 0.0, which can occur because a minus may precede
        // all zeros. A refused text counts as a difference, and testing got first keeps an empty
        // optional from being dereferenced.
        if (!got || std::memcmp(&*got, &want, sizeof want) != 0) {
            if (differing++ == 0) {
                firstDiffering = text;
            }
        }
    }
#ifndef _WIN32
    // Must come after the loop, because cRead holds a copy of this handle and uses it in each
    // call.
    freelocale(cLocale);
#endif
    EXPECT_EQ(differing, 0) << "first: " << firstDiffering;
}

// The separator is NUL when the text has none; an exponent does not count as one. A refused text
// also reports NUL, even though "1.2.3" contains points, so a caller cannot take a separator from
// a text that was not a number.
TEST(NumberReading, TellsThePointItRead) {
    EXPECT_EQ(k52::readFieldNumber("12.5").point, '.');
    EXPECT_EQ(k52::readFieldNumber(" 12,5 ").point, ',');
    EXPECT_EQ(k52::readFieldNumber("-1,5e-3").point, ',');
    EXPECT_EQ(k52::readFieldNumber("125").point, '\0');
    EXPECT_EQ(k52::readFieldNumber("1e5").point, '\0');
    const k52::FieldNumber refused = k52::readFieldNumber("1.2.3");
    EXPECT_FALSE(refused.value);
    EXPECT_EQ(refused.point, '\0');
}
