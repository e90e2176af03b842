// SPDX-License-Identifier: Apache-2.0
#include "calc/exactnumber.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Whether the double holds a text's number: up to 15 significant digits (counted from the first
// to the last non-zero digit, marks skipped) and a magnitude well inside the double's range.
struct HeldRow {
    // Becomes the last part of the test's name, so it must be unique within its table and made of
    // letters and digits.
    const char* name;
    const char* text;
    // Given beside the text because the text alone does not show what was read: "1e-400" comes
    // with 0.0 and is not held, while "0.000" with the same 0.0 is.
    double value;
    bool held;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the row
// type; a failing row is then printed by its name instead of its bytes.
void PrintTo(const HeldRow& row, std::ostream* os) {
    *os << row.name;
}

class DoubleHoldsDecimal : public ::testing::TestWithParam<HeldRow> {};

TEST_P(DoubleHoldsDecimal, CountsTheSignificantDigits) {
    EXPECT_EQ(k52::doubleHoldsDecimal(GetParam().text, GetParam().value), GetParam().held);
}

// Digit count and magnitude are tested apart: "150000000000000000000" counts only as 15, so it is
// held, while "1e-300" has a single digit and fails on its magnitude alone.
INSTANTIATE_TEST_SUITE_P(
    Rows, DoubleHoldsDecimal,
    ::testing::Values(HeldRow{"Threshold", "2513.27", 2513.27, true},
                      HeldRow{"FifteenDigits", "123456789012345", 123456789012345.0, true},
                      HeldRow{"SixteenDigits", "1234567890123456", 1234567890123456.0, false},
                      HeldRow{"SeventeenDigits", "157.07999999999845", 157.07999999999845, false},
                      HeldRow{"TwentyDigits", "2513.2699999999999999", 2513.27, false},
                      HeldRow{"LeadingZerosDoNotCount", "0.000000000000001234", 1.234e-15, true},
                      HeldRow{"TrailingZerosDoNotCount", "150000000000000000000", 1.5e20, true},
                      HeldRow{"DecimalComma", "30000,5", 30000.5, true},
                      HeldRow{"GroupMarksSkipped", "1.234,5", 1234.5, true},
                      HeldRow{"LongWithGroupMarks", "2.513,2699999999999999", 2513.27, false},
                      HeldRow{"Exponent", "2.5e3", 2500.0, true},
                      HeldRow{"Zero", "0.000", 0.0, true},
                      HeldRow{"ReadAsZero", "1e-400", 0.0, false},
                      HeldRow{"NearTheEndOfTheRange", "1e-300", 1e-300, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct PositionalRow {
    const char* name;
    const char* text;
    // Written with a point whatever mark the text uses; empty where the text is no number.
    const char* digits;
};

void PrintTo(const PositionalRow& row, std::ostream* os) {
    *os << row.name;
}

class PositionalDigits : public ::testing::TestWithParam<PositionalRow> {};

TEST_P(PositionalDigits, WritesTheNumberWithoutExponent) {
    EXPECT_EQ(k52::positionalDigits(GetParam().text), GetParam().digits);
}

// The exponent only moves the point: 2.5132699999999999999e3 shifts by three places and keeps all
// 20 digits, which a detour through a double would round to 2513.27.
INSTANTIATE_TEST_SUITE_P(
    Rows, PositionalDigits,
    ::testing::Values(PositionalRow{"Plain", "2513.2699999999999999", "2513.2699999999999999"},
                      PositionalRow{"Exponent", "2.5132699999999999999e3", "2513.2699999999999999"},
                      PositionalRow{"DecimalComma", "1,5", "1.5"},
                      PositionalRow{"TrailingZeros", "12.500", "12.5"},
                      PositionalRow{"Zero", "0.000", "0"}, PositionalRow{"MinusZero", "-0", "0"},
                      PositionalRow{"Small", "5e-3", "0.005"},
                      PositionalRow{"WholeFromExponent", "12e2", "1200"},
                      PositionalRow{"Plus", "+7", "7"}, PositionalRow{"NotANumber", "1.2.3", ""},
                      PositionalRow{"Spaces", " 8 ", "8"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExactDecimal, IsTheNumberWritten) {
    EXPECT_EQ(k52::exactDecimal("0.1"), k52::Rational(1, 10));
    // Both integers are built from strings because the numerator, about 2.5 x 10^19, does not fit
    // in 64 bits.
    EXPECT_EQ(
        k52::exactDecimal("2513.2699999999999999"),
        k52::Rational(k52::Integer("25132699999999999999"), k52::Integer("10000000000000000")));
    // -1.25 x 10 = -12.5 = -25/2, with the comma taken as the decimal mark.
    EXPECT_EQ(k52::exactDecimal("-1,25e1"), k52::Rational(-25, 2));
    EXPECT_EQ(k52::exactDecimal("1e-401"), k52::Rational(0)); // read as zero, as the reader has it
    // Too large gives no value at all, unlike too small, which gives zero.
    EXPECT_EQ(k52::exactDecimal("1e401"), std::nullopt);
    EXPECT_EQ(k52::exactDecimal("1e"), std::nullopt);
    // Taken from the shortest decimal that reads back as the double, 15708/100 = 3927/25; the
    // double's own binary value would have a power of two as denominator.
    EXPECT_EQ(k52::exactShortest(157.08), k52::Rational(3927, 25)); // 157.08
}

} // namespace
