// SPDX-License-Identifier: Apache-2.0
// formatThreshold prints a value that is already rounded to cents (below 1e13) by a short path;
// over every class of value a threshold cell can hold, the text must be the general path's.
#include "calc/choice.h"
#include "calc/resultformat.h"
#include "calc/thresholds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// Builds one region's symbols. The group sizes count from the decimal separator leftwards and the
// last one repeats: {3} groups by thousands, {3, 2} turns 1234567 into 12,34,567, and an empty
// list means no grouping at all.
k52::RegionalSymbols symbols(const char* decimal, const char* group, std::vector<int> sizes,
                             const char* minus = "-") {
    k52::RegionalSymbols s;
    s.decimalSeparator = decimal;
    s.groupSeparator = group;
    s.groupSizes = std::move(sizes);
    s.minusSign = minus;
    return s;
}

// Separators of one and of several bytes, no grouping (k52-screen), Indian grouping and a minus
// sign outside ASCII.
const std::vector<k52::RegionalSymbols> kRegions = {
    symbols(".", "", {}),
    symbols(",", "", {}),
    symbols(".", ",", {3}),
    symbols(",", ".", {3}),
    symbols(",", "\u202F", {3}),
    symbols(".", ",", {3, 2}),
    symbols(",", "\u00A0", {3}, "\u2212"),
};

std::vector<double> withNegatives(std::vector<double> values) {
    // The size is taken before the loop because the loop appends to the same vector; a bound read
    // anew on each pass would never be reached. A zero in the input gains a -0.0 partner.
    const std::size_t n = values.size();
    for (std::size_t i = 0; i < n; ++i) {
        values.push_back(-values[i]);
    }
    return values;
}

// Cents drawn evenly from [low, high), as doubles rounded to cents.
std::vector<double> randomCents(std::uint64_t low, std::uint64_t high, int count) {
    // The seed comes from the bounds alone, so a range draws the same values on each run and a
    // failure can be repeated. The distribution includes both ends, hence high - 1; low must be
    // less than high.
    std::mt19937_64 random(low ^ high);
    std::uniform_int_distribution<std::uint64_t> cents(low, high - 1);
    std::vector<double> values;
    for (int i = 0; i < count; ++i) {
        // The counts passed in stay below 2^53, so the conversion to double is exact and the
        // division is the only step that rounds. The result is the double nearest to that number
        // of cents.
        values.push_back(static_cast<double>(cents(random)) / 100.0);
    }
    return values;
}

std::vector<double> everyCentBelow(double limit) {
    std::vector<double> values;
    // Each value is divided from a whole count instead of adding 0.01 repeatedly, which would pile
    // up rounding errors. A limit of 10 gives c from 0 to 999, that is 0.00 to 9.99.
    for (int c = 0; c < static_cast<int>(limit * 100); ++c) {
        values.push_back(c / 100.0);
    }
    return values;
}

// The thresholds of every formula cell of every range, from random geometries, as the flow
// returns them (rounded to cents) and as they are before rounding.
std::vector<double> formulaCellThresholds(bool rounded) {
    // The fixed seed gives both calls, rounded and unrounded, the same geometries. The draws don't
    // depend on the flag, and all of them are made before a combination can be skipped, so the two
    // sequences stay in step.
    std::mt19937_64 random(52);
    auto uniform = [&random](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    std::vector<double> values;
    for (int range = 1; range <= 3; ++range) {
        for (int acc = 1; acc <= 4; ++acc) {
            for (int dir = 1; dir <= 3; ++dir) {
                for (int i = 0; i < 200; ++i) {
                    k52::ThresholdInputs in;
                    in.h = uniform(2.5, 60);
                    // Drawn after h, which is its upper bound.
                    in.h2 = uniform(0, in.h);
                    in.a = uniform(0.5, 30);
                    in.d = uniform(0.5, 200);
                    in.f = uniform(400, 2000);
                    // Drawn evenly in decibels and then turned into a power ratio: -30 gives 0.001
                    // and -3 gives about 0.5.
                    in.sideLobe = std::pow(10.0, uniform(-30, -3) / 10.0);
                    in.tilt = uniform(0, 0.3);
                    in.beamwidth = uniform(0.05, 0.6);
                    const auto c = k52::computeThresholdCandidates({range, acc, dir}, in);
                    // A combination that yields no candidates adds nothing, so the total of 3 * 4
                    // * 3 * 200 * 3 = 21600 values is an upper bound.
                    if (!c) {
                        continue;
                    }
                    for (const double v : {c->candidate1, c->candidate2, 5 * c->candidate1}) {
                        values.push_back(rounded ? k52::roundToCents(v) : v);
                    }
                }
            }
        }
    }
    return values;
}

// One named group of test values. The values are held as a function, so they are built when the
// test runs and not while static objects are initialised. PrintTo makes GoogleTest show the name
// in place of the object's bytes.
struct ValueClass {
    const char* name;
    std::function<std::vector<double>()> values;
    friend void PrintTo(const ValueClass& c, std::ostream* out) { *out << c.name; }
};

const double kLimit = 1e13;
const double kInfinity = std::numeric_limits<double>::infinity();

const ValueClass kClasses[] = {
    {"Zeros",
     [] {
         return std::vector<double>{0.0, -0.0};
     }},
    {"EveryCentBelowTen", [] { return withNegatives(everyCentBelow(10)); }},
    {"WholeWatts",
     [] {
         std::vector<double> v;
         // Powers of 7 bring irregular digits, powers of 10 long runs of zeros. Both stay exact as
         // doubles below the limit.
         for (double w = 1; w < kLimit; w *= 7) {
             v.push_back(std::floor(w));
         }
         for (double p = 1; p < kLimit; p *= 10) {
             v.push_back(p);
         }
         return withNegatives(v);
     }},
    {"CentsUpToAMillionWatts", [] { return withNegatives(randomCents(0, 100'000'000, 20000)); }},
    {"FifteenDigitCents",
     [] { return withNegatives(randomCents(100'000'000'000'000, 1'000'000'000'000'000, 20000)); }},
    {"CentsJustBelowTheLimit",
     [] {
         // Doubles just below 1e13 are 2^-9, about 0.002, apart. The last one, from nextafter, is
         // therefore about 9999999999999.998: below the limit, yet not whole cents, and nearer to
         // 1e13 than to the cent below it.
         return withNegatives({9999999999999.99, 9999999999999.98, 9999999999999.9, 9999999999999.0,
                               999999999999.99, std::nextafter(kLimit, 0.0)});
     }},
    {"AtAndAboveTheLimit",
     [] {
         return withNegatives({kLimit, std::nextafter(kLimit, kInfinity), 1.5e13, 99999999999999.99,
                               1e15, 1e16, 12345678901234567.0, 1e20, 1.7976931348623157e308});
     }},
    {"NotWholeCents",
     [] {
         // Values at or near half a cent, where rounding could go either way: 0.125 is an exact
         // tie, while 1.005 and 2.675 are stored slightly below theirs. 0.1 + 0.2 lies just above
         // the double nearest to 0.3.
         return withNegatives({0.001, 0.004, 0.005, 0.0051, 0.015, 0.125, 0.994, 0.995, 1.005,
                               2.675, 9.999, 1.0 / 3.0, 3.141592653589793, 45804.420889339184,
                               123456789.123456, 0.1 + 0.2, 9999999999999.995});
     }},
    {"Tiny",
     [] {
         // Nonzero values well under half a cent; the negative ones check that both paths treat
         // the sign alike.
         return withNegatives({std::numeric_limits<double>::denorm_min(),
                               std::numeric_limits<double>::min(), 1e-300, 1e-3});
     }},
    {"NotFinite",
     [] {
         return std::vector<double>{kInfinity, -kInfinity,
                                    std::numeric_limits<double>::quiet_NaN()};
     }},
    {"FormulaCellsRounded", [] { return formulaCellThresholds(true); }},
    {"FormulaCellsUnrounded", [] { return formulaCellThresholds(false); }},
};

class WholeCents : public ::testing::TestWithParam<ValueClass> {};

TEST_P(WholeCents, ShortPathPrintsWhatTheGeneralPathPrints) {
    const std::vector<double> values = GetParam().values();
    // Without this, a class that produced no values would pass with nothing compared.
    ASSERT_FALSE(values.empty());
    for (const k52::RegionalSymbols& region : kRegions) {
        int differences = 0;
        for (const double value : values) {
            const std::string general = k52::formatThresholdDigitByDigit(value, region);
            const std::string text = k52::formatThreshold(value, region);
            // The count goes up only when the texts differ, and it goes on after the fifth
            // message. The log stays short while the check after the loop still reports the full
            // number. Hexfloat shows the exact double, which the default format would round.
            if (text != general && ++differences <= 5) {
                ADD_FAILURE() << "value " << std::hexfloat << value << " (" << std::defaultfloat
                              << value << "): " << text << " instead of " << general;
            }
        }
        EXPECT_EQ(differences, 0) << "decimal '" << region.decimalSeparator << "', group '"
                                  << region.groupSeparator << "'";
    }
}

// The class name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(ResultFormat, WholeCents, ::testing::ValuesIn(kClasses),
                         [](const auto& info) { return std::string(info.param.name); });

// Expected texts worked out by hand, for values the short path takes.
TEST(ResultFormat, WholeCentsByHand) {
    const k52::RegionalSymbols enUs = symbols(".", ",", {3});
    const k52::RegionalSymbols plain = symbols(",", "", {});
    // Zeros at the end of the cents are dropped, and the separator with them when nothing follows:
    // 0.1 is not "0.10", and 100.0 is just "100".
    EXPECT_EQ(k52::formatThreshold(0.01, enUs), "0.01");
    EXPECT_EQ(k52::formatThreshold(0.1, enUs), "0.1");
    EXPECT_EQ(k52::formatThreshold(100.0, enUs), "100");
    EXPECT_EQ(k52::formatThreshold(-0.5, enUs), "-0.5");
    EXPECT_EQ(k52::formatThreshold(229022.1, plain), "229022,1");
    EXPECT_EQ(k52::formatThreshold(9999999999999.99, enUs), "9,999,999,999,999.99");
    EXPECT_EQ(k52::formatThreshold(1234567.05, symbols(".", ",", {3, 2})), "12,34,567.05");
}

} // namespace
