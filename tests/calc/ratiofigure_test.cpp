// SPDX-License-Identifier: Apache-2.0
#include "calc/ratiofigure.h"

#include "calc/resultformat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Checks that ratioFigure and percentFigure print a quotient rounded up, and that the figure
// agrees with the verdict passed in beside the numbers. Two tables give fixed inputs and expected
// texts, including the extremes of double defined here. A third suite draws random pairs and needs
// no expected text: shortest() turns the doubles into Exact decimals, parsed() does the same for
// the printed figure, and checkFigure() compares them by multiplication, so no division or
// floating-point rounding enters the check. Exact values must stay normalized, because compare()
// and the digit positions depend on it.
constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kMinNormal = std::numeric_limits<double>::min();
constexpr double kMinSubnormal = std::numeric_limits<double>::denorm_min();

// Spells out long figures countably: "0." + zeros(299) + "1" is 10^-300.
std::string zeros(std::size_t n) {
    return std::string(n, '0');
}

// Expected figures worked out with exact rational arithmetic in another language, from the
// shortest decimals of the two doubles.
struct RatioCase {
    const char* name;
    double numerator;
    double denominator;
    // The verdict is given separately and may contradict the two numbers: 0.99996 over 1 shows as
    // "0.99996" when compliant and as "1" when not.
    bool compliant;
    char separator;
    // Empty when the numerator is infinite or not a number, as there is no figure to show.
    std::string figure;
    // GoogleTest finds this by argument lookup and prints the case name on failure instead of the
    // raw contents of the struct.
    friend void PrintTo(const RatioCase& c, std::ostream* out) { *out << c.name; }
};

// The rule is four significant digits, rounded up, without trailing zeros: 1/3 gives 0.3334 and
// 1.00001 gives 1.001. A compliant quotient that would round to 1 gets more digits until it stays
// below: 45804.41 / 45804.42 is about 0.99999978, so seven digits give 0.9999998.
const RatioCase kRatios[] = {
    {"Zero", 0.0, 45804.42, true, '.', "0"},
    {"MinusZero", -0.0, 45804.42, true, '.', "0"},
    {"Thousandth", 0.001, 1.0, true, '.', "0.001"},
    {"FifthDigitRoundsUp", 0.12341, 1.0, true, '.', "0.1235"},
    {"NinthDigitRoundsUp", 0.123400001, 1.0, true, '.', "0.1235"},
    {"Half", 0.5, 1.0, true, '.', "0.5"},
    {"SevenTenthsByDivision", 7.0, 10.0, true, '.', "0.7"},
    {"SevenTenthsTyped", 0.7, 1.0, true, '.', "0.7"},
    {"ThirdRoundedUp", 1.0, 3.0, true, '.', "0.3334"},
    {"SumAboveItsDecimals", 0.1 + 0.2, 1.0, true, '.', "0.3001"},
    {"DigitBeyondTheTwelfth", 0.1234000000001, 1.0, true, '.', "0.1235"},
    {"HalfAndAHair", 804.2500000004, 1608.5, true, '.', "0.5001"},
    {"WorkedExampleCompliant", 45782.0, 45804.42, true, '.', "0.9996"},
    {"MoreDigitsToStayBelowOne", 45804.41, 45804.42, true, '.', "0.9999998"},
    {"CompliantSumBelowOne", 0.99996, 1.0, true, '.', "0.99996"},
    {"CompliantFiveDigits", 0.99994, 1.0, true, '.', "0.99994"},
    {"SumNotCompliantShowsOne", 0.99996, 1.0, false, '.', "1"},
    {"LargestBelowOne", 0.9999999999999999, 1.0, true, '.', "0.9999999999999999"},
    {"LargestBelowOneNotCompliant", 0.9999999999999999, 1.0, false, '.', "1"},
    {"One", 1.0, 1.0, false, '.', "1"},
    {"JustAboveOne", 1.00001, 1.0, false, '.', "1.001"},
    {"RoundsUpToTen", 9.9991, 1.0, false, '.', "10"},
    {"DecimalComma", 12.5, 1.0, false, ',', "12,5"},
    {"RoundsUpToAThousand", 999.95, 1.0, false, '.', "1000"},
    {"Thousands", 1234.5, 1.0, false, '.', "1235"},
    {"ThousandsRoundedUp", 6366.1828, 1.0, false, '.', "6367"},
    {"Millions", 6366183.0, 1.0, false, '.', "6367000"},
    {"FifteenDigitsOverSeven", 123456789012345.6, 7.0, false, '.', "17640000000000"},
    {"TenToThe22", 1e22, 1.0, false, '.', "1" + zeros(22)},
    {"Micro", 0.0000063661, 1.0, true, ',', "0,000006367"},
    {"TenToTheMinus300", 1e-300, 1.0, true, '.', "0." + zeros(299) + "1"},
    {"TinyEirp", 1e-302, 804.25, true, '.', "0." + zeros(304) + "1244"},
    {"SmallestNormalOverThree", kMinNormal, 3.0, true, '.', "0." + zeros(308) + "7417"},
    {"SmallestSubnormal", kMinSubnormal, 1.0, true, '.', "0." + zeros(323) + "5"},
    {"SubnormalOverNormal", kMinSubnormal, 2.2250738585072009e-308, true, '.',
     "0.0000000000000002248"},
    {"OneOverLargest", 1.0, kMax, true, '.', "0." + zeros(308) + "5563"},
    {"SmallestOverLargest", kMinSubnormal, kMax, true, '.', "0." + zeros(631) + "2782"},
    {"Largest", kMax, 1.0, false, '.', "1798" + zeros(305)},
    {"LargestOverCents", kMax, 0.01, false, '.', "1798" + zeros(307)},
    {"LargestOverSmallest", kMax, kMinSubnormal, false, '.', "3596" + zeros(628)},
    {"InfiniteSum", std::numeric_limits<double>::infinity(), 1.0, false, '.', ""},
    {"NotANumber", std::numeric_limits<double>::quiet_NaN(), 1.0, false, '.', ""},
};

class RatioFigure : public ::testing::TestWithParam<RatioCase> {};

TEST_P(RatioFigure, RoundsTheExactQuotientUp) {
    const RatioCase& c = GetParam();
    EXPECT_EQ(k52::ratioFigure(c.numerator, c.denominator, c.compliant, c.separator), c.figure);
}

// The case name becomes part of the test name, so names in the table must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(RatioFigures, RatioFigure, ::testing::ValuesIn(kRatios),
                         [](const auto& info) { return std::string(info.param.name); });

const k52::RegionalSymbols kEn{".", ",", {3}};
const k52::RegionalSymbols kDe{",", ".", {3}};
// The group separator is U+202F, which takes several bytes in UTF-8, so it is handled as a string
// and not as a char.
const k52::RegionalSymbols kFr{",", "\u202F", {3}};

struct PercentCase {
    const char* name;
    double numerator;
    double denominator;
    bool compliant;
    // Points to one of the symbol sets above. The test dereferences it unchecked, so a row must
    // not leave it null.
    const k52::RegionalSymbols* symbols;
    // No value means the quotient is more than a hundred times 1; exactly a hundred times still
    // has a figure, "10,000.0".
    std::optional<std::string> figure;
    friend void PrintTo(const PercentCase& c, std::ostream* out) { *out << c.name; }
};

// The rule is one decimal, rounded up: 10000 / 45804.42 is 21.83...%, shown as 21.9, and the
// tiniest positive quotient shows 0.1. A compliant quotient gets more decimals if it would
// otherwise show 100.0: 99.951...% becomes 99.96.
const PercentCase kPercents[] = {
    {"Zero", 0.0, 157.08, true, &kEn, "0.0"},
    {"SmallestSubnormal", kMinSubnormal, 45804.42, true, &kEn, "0.1"},
    {"OneOverLargest", 1.0, kMax, true, &kEn, "0.1"},
    {"RoundedUp", 10000.0, 45804.42, true, &kEn, "21.9"},
    {"WorkedExample40000", 40000.0, 45804.42, true, &kEn, "87.4"},
    {"ExactHalf", 22902.21, 45804.42, true, &kEn, "50.0"},
    {"Third", 1.0, 3.0, true, &kEn, "33.4"},
    {"TwoThirds", 2.0, 3.0, true, &kEn, "66.7"},
    {"CompliantTwoDecimals", 45782.0, 45804.42, true, &kEn, "99.96"},
    {"CompliantFiveDecimals", 45804.41, 45804.42, true, &kEn, "99.99998"},
    {"CompliantLargeThreshold", 12345678901234.58, 12345678901234.6, true, &kEn,
     "99.9999999999999"},
    {"LargestBelowOne", 0.9999999999999999, 1.0, true, &kEn, "99.99999999999999"},
    {"Equal", 45804.42, 45804.42, false, &kEn, "100.0"},
    {"NotCompliantBelowOne", 0.5, 1.0, false, &kEn, "100.0"},
    {"Above", 63000.0, 45804.42, false, &kEn, "137.6"},
    {"Grouped", 1000000.0, 45804.42, false, &kEn, "2,183.2"},
    {"GroupedGerman", 1000000.0, 45804.42, false, &kDe, "2.183,2"},
    {"GroupedFrench", 1000000.0, 45804.42, false, &kFr, "2\u202F183,2"},
    {"GermanCompliant", 45782.0, 45804.42, true, &kDe, "99,96"},
    {"JustBelowAHundredTimes", 4580441.99, 45804.42, false, &kEn, "10,000.0"},
    {"ExactlyAHundredTimes", 4580442.0, 45804.42, false, &kEn, "10,000.0"},
    {"AboveAHundredTimes", 4580442.01, 45804.42, false, &kEn, std::nullopt},
    {"LargestOverCents", kMax, 0.01, false, &kEn, std::nullopt},
};

class PercentFigure : public ::testing::TestWithParam<PercentCase> {};

TEST_P(PercentFigure, RoundsTheExactQuotientUp) {
    const PercentCase& c = GetParam();
    EXPECT_EQ(k52::percentFigure(c.numerator, c.denominator, c.compliant, *c.symbols), c.figure);
}

INSTANTIATE_TEST_SUITE_P(PercentFigures, PercentFigure, ::testing::ValuesIn(kPercents),
                         [](const auto& info) { return std::string(info.param.name); });

// An independent check in decimal long arithmetic: a number is a digit string times a power of
// ten, and the two sides of every inequality are multiplied out digit by digit.
struct Exact {
    std::string digits; // no leading zeros; empty for zero
    // The power of ten of the last digit: 12.5 is "125" with exponent -1.
    int exponent = 0;
};

// Gives each number a single form by dropping zeros at both ends: "00120" with exponent 0 becomes
// "12" with exponent 1.
Exact normalized(std::string digits, int exponent) {
    // With no non-zero digit the search returns npos; the minimum turns that into the whole
    // length, so all zeros are erased.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    // Zero gets exponent 0 whatever it came with.
    return {digits, digits.empty() ? 0 : exponent};
}

// The shortest decimal that reads back as the double.
Exact shortest(double value) {
    // Enough room: the shortest scientific form has at most 17 digits, plus signs, point and
    // exponent. The value must be finite and not negative, since a minus would end up among the
    // digits.
    std::array<char, 40> text;
    const char* end =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific)
            .ptr;
    // to_chars writes no terminating null, so the length comes from the returned end pointer.
    const std::string_view s(text.data(), static_cast<std::size_t>(end - text.data()));
    const std::size_t e = s.find('e');
    std::string digits;
    for (char c : s.substr(0, e)) {
        if (c != '.') {
            digits.push_back(c);
        }
    }
    const int exponent = std::stoi(std::string(s.substr(e + 1)));
    // The printed exponent belongs to the first digit and Exact counts from the last. 4.580442e+04
    // has seven digits, so 4 - 7 + 1 = -2 and the value is 4580442 x 10^-2.
    return normalized(digits, exponent - static_cast<int>(digits.size()) + 1);
}

// A printed figure: digits with one decimal separator and group separators to drop.
Exact parsed(std::string_view text, std::string_view decimal, std::string_view group) {
    std::string digits;
    int decimals = 0;
    bool fraction = false;
    while (!text.empty()) {
        // The group test below first rules out an empty separator: an empty prefix matches any
        // text and removes nothing, so the loop would not end.
        if (text.starts_with(decimal)) {
            fraction = true;
            text.remove_prefix(decimal.size());
        } else if (!group.empty() && text.starts_with(group)) {
            text.remove_prefix(group.size());
        } else {
            // A stray character is reported but still consumed, so the loop goes on to the end of
            // the text.
            EXPECT_TRUE(text.front() >= '0' && text.front() <= '9') << text;
            digits.push_back(text.front());
            decimals += fraction ? 1 : 0;
            text.remove_prefix(1);
        }
    }
    // Each digit after the decimal separator lowers the exponent by one: "2,183.2" becomes 21832 x
    // 10^-1.
    return normalized(digits, -decimals);
}

Exact times(const Exact& a, const Exact& b) {
    // A product has at most as many digits as both factors together. A factor of zero has no
    // digits and leaves all slots at 0.
    std::vector<int> product(a.digits.size() + b.digits.size(), 0);
    for (std::size_t i = a.digits.size(); i-- > 0;) {
        for (std::size_t j = b.digits.size(); j-- > 0;) {
            // Sums stay uncarried here. A pair adds at most 81, which leaves an int ample room for
            // strings of this length.
            product[i + j + 1] += (a.digits[i] - '0') * (b.digits[j] - '0');
        }
    }
    // Carries run from the right. The first slot needs none, because the product fits the slots.
    for (std::size_t i = product.size(); i-- > 1;) {
        product[i - 1] += product[i] / 10;
        product[i] %= 10;
    }
    std::string digits;
    for (int d : product) {
        digits.push_back(static_cast<char>('0' + d));
    }
    // The first slot may be 0, as in 2 x 3 = "06"; normalizing drops it.
    return normalized(digits, a.exponent + b.exponent);
}

int compare(const Exact& a, const Exact& b) {
    if (a.digits.empty() || b.digits.empty()) {
        // Zero is settled first. Its magnitude below would be 0, which would rank it above 0.001
        // with magnitude -2.
        return a.digits.empty() == b.digits.empty() ? 0 : a.digits.empty() ? -1 : 1;
    }
    const auto magnitude = [](const Exact& x) {
        return x.exponent + static_cast<int>(x.digits.size());
    };
    if (magnitude(a) != magnitude(b)) {
        return magnitude(a) < magnitude(b) ? -1 : 1;
    }
    // This also needs trailing zeros gone: "12" sorts before "123" as 1.2 before 1.23, but "12"
    // and "120" would not come out equal.
    const int c = a.digits.compare(b.digits); // same magnitude: digit strings compare in order
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// x - 10^position, for x a positive multiple of 10^position.
Exact minusUnit(const Exact& x, int position) {
    // Padding brings the last digit to the wanted position, which must not lie above x's exponent,
    // or the count would be negative. For 1 and position -3, "1" becomes "1000".
    std::string digits =
        x.digits + std::string(static_cast<std::size_t>(x.exponent - position), '0');
    std::size_t i = digits.size();
    // Borrows through the zeros: "1000" becomes "0999", that is 0.999. The loop has no bounds
    // check and ends because x is positive and so has a non-zero digit.
    while (digits[--i] == '0') {
        digits[i] = '9';
    }
    --digits[i];
    return normalized(digits, position);
}

const Exact kOne{"1", 0};

int lastPosition(const Exact& x) {
    return x.exponent;
}
// For 0.3334, "3334" with exponent -4, the first digit is at -1 and the last at -4.
int leadingPosition(const Exact& x) {
    return x.exponent + static_cast<int>(x.digits.size()) - 1;
}

// Checks a figure of n / d: never below it, the smallest such figure at its last digit, no more
// digits than its rule gives (`position`: the last digit's position without the extension),
// and on the side of 1 that the verdict says.
void checkFigure(const Exact& figure, int position, double numerator, double denominator,
                 bool compliant) {
    const Exact n = shortest(numerator);
    const Exact d = shortest(denominator);
    const bool belowOne = compare(n, d) < 0;
    // Compares figure x d with n, since the quotient itself may have no finite decimal form.
    EXPECT_GE(compare(times(figure, d), n), 0) << "below the quotient";
    EXPECT_EQ(compare(figure, kOne) < 0, compliant && belowOne) << "against the verdict";
    if (!compliant && belowOne && compare(figure, kOne) == 0) {
        return; // raised to 1 to agree with the verdict
    }
    // Only a zero numerator may show as zero. Returning here also keeps zero away from minusUnit.
    if (figure.digits.empty()) {
        EXPECT_TRUE(n.digits.empty());
        return;
    }
    // Dropped trailing zeros must not loosen the check: 0.5 ends at -1, but four digits reach -4,
    // so 0.4999 is what has to be too small. An extended figure such as 0.99996 ends lower, at -5,
    // and is checked there.
    const int last = std::min(lastPosition(figure), position);
    EXPECT_LT(compare(times(minusUnit(figure, last), d), n), 0) << "not the smallest";
    if (last < position) {
        // The decimals beyond the rule's were needed: one fewer would have shown 1.
        EXPECT_TRUE(compliant);
        // The largest value below 1 with one decimal fewer must be too small. For 0.99996 that is
        // 1 - 10^-4 = 0.9999.
        EXPECT_LT(compare(times(minusUnit(kOne, last + 1), d), n), 0) << "longer than needed";
    }
}

double randomDouble(std::mt19937_64& random, int lowExponent, int highExponent) {
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    std::uniform_int_distribution<int> exponent(lowExponent, highExponent);
    // Drawing the binary exponent evenly spreads values over all magnitudes; exponents below -1022
    // give subnormals.
    return std::ldexp(mantissa(random), exponent(random));
}

struct Range {
    const char* name;
    // Binary exponents, both ends included, for randomDouble.
    int numeratorLow, numeratorHigh;
    int denominatorLow, denominatorHigh;
    bool nearOne; // numerators just below or at the denominator
    friend void PrintTo(const Range& c, std::ostream* out) { *out << c.name; }
};

// -1074 is the exponent of the smallest subnormal and 1023 the largest a double has. In the
// near-one rows the numerator exponents are placeholders, since that draw is replaced.
const Range kRanges[] = {
    {"Ordinary", -20, 40, -7, 50, false},
    {"NearOne", 0, 0, -30, 60, true},
    {"Subnormal", -1074, -1023, -1074, 1023, false},
    {"NearTheLargest", 1000, 1023, -1074, 1023, false},
    {"WholeRange", -1074, 1023, -1074, 1023, false},
    {"WholeRangeNearOne", 0, 0, -1074, 1023, true},
};

class FigureAgainstExactArithmetic : public ::testing::TestWithParam<Range> {};

TEST_P(FigureAgainstExactArithmetic, NeverBelowAndSmallest) {
    const Range& r = GetParam();
    // A fixed seed repeats the same draws on each run, so a failure can be reproduced.
    std::mt19937_64 random(20261220);
    for (int i = 0; i < 1500; ++i) {
        const double denominator = randomDouble(random, r.denominatorLow, r.denominatorHigh);
        double numerator = randomDouble(random, r.numeratorLow, r.numeratorHigh);
        if (r.nearOne) {
            const int step = static_cast<int>(random() % 64);
            // Steps 0 to 7 take the denominator itself. Later steps go below it by a fraction
            // 2^-step, from 1/256 down until the difference is lost in rounding.
            numerator = step < 8 ? denominator : denominator * (1.0 - std::ldexp(1.0, -step));
            for (int down = step % 4; down > 0; --down) {
                // Moves up to three neighbouring doubles further down, to reach quotients that
                // need the most digits.
                numerator = std::nextafter(numerator, 0.0);
            }
        }
        if (!std::isfinite(numerator) || denominator == 0.0) {
            continue;
        }
        // The verdict matches the numbers here; verdicts that contradict them are left to the
        // tables.
        const bool compliant = numerator < denominator;
        SCOPED_TRACE(::testing::Message() << std::hexfloat << numerator << " / " << denominator);

        const std::string ratio = k52::ratioFigure(numerator, denominator, compliant, '.');
        const Exact figure = parsed(ratio, ".", "");
        // The position of the fourth significant digit: for 0.3334 it is -1 - 3 = -4.
        const int fourth = figure.digits.empty() ? 0 : leadingPosition(figure) - 3;
        checkFigure(figure, fourth, numerator, denominator, compliant);
        if (!figure.digits.empty() && compare(figure, kOne) >= 0) {
            // From 1 upwards no extra digits are allowed. Zeros at the end do not count, so
            // 6367000 has four digits.
            EXPECT_LE(figure.digits.size(), 4U) << ratio;
        }

        const std::optional<std::string> percent =
            k52::percentFigure(numerator, denominator, compliant, kEn);
        const Exact hundred{"1", 2};
        if (!percent) {
            // A missing figure is right only above a hundred times; the comparison is exact, so
            // equality fails.
            EXPECT_GT(compare(shortest(numerator), times(hundred, shortest(denominator))), 0)
                << "a hundred times or less, said to be more";
            continue;
        }
        const std::size_t point = percent->find('.');
        ASSERT_NE(point, std::string::npos) << *percent;
        EXPECT_GE(percent->size() - point - 1, 1U) << *percent;
        Exact asRatio = parsed(*percent, ".", ",");
        // Divides by 100 without touching the digits, so the percentage can be checked as a ratio.
        asRatio.exponent -= 2;
        // One decimal of a percentage is 10^-3 of the ratio.
        checkFigure(asRatio, -3, numerator, denominator, compliant);
    }
}

INSTANTIATE_TEST_SUITE_P(RatioFigures, FigureAgainstExactArithmetic, ::testing::ValuesIn(kRanges),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
