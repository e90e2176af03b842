// SPDX-License-Identifier: Apache-2.0
#include "calc/siterule.h"
#include "cli/ratio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using k52::sumBelowOne;
using k52::screen::formatRatio;

struct RatioCase {
    double ratio;
    bool belowOne;
    char separator;
    std::string text;
};

const RatioCase kRatios[] = {
    {0.0, true, '.', "0"},
    {-0.0, true, '.', "0"},
    {0.5, true, '.', "0.5"},
    {0.7, true, '.', "0.7"},                // 0.6999999999999999556 as a double: noise, not digits
    {0.1 + 0.2, true, '.', "0.3"},          // 0.30000000000000004
    {0.12341, true, '.', "0.1235"},         // rounded up
    {0.1234000000001, true, '.', "0.1234"}, // below the 12th digit
    {0.123400001, true, '.', "0.1235"},
    {0.99994, true, '.', "0.9999"},
    {0.99996, true, '.', "0.9999"}, // would round up to 1 but is below it
    {0.99996, false, '.', "1"},
    {1.0, false, '.', "1"},
    {1.00001, false, '.', "1.001"},
    {9.9991, false, '.', "10"},
    {12.5, false, ',', "12,5"},
    {999.95, false, '.', "1000"},
    {1234.5, false, '.', "1235"},
    {6366.1828, false, '.', "6367"},
    {6366183.0, false, '.', "6367000"},
    {1e22, false, '.', "10000000000000000000000"},
    {0.001, true, '.', "0.001"},
    {0.0000063661, true, ',', "0,000006367"},
    {1e-300, true, '.', "0." + std::string(299, '0') + "1"},
    {std::numeric_limits<double>::infinity(), false, '.', ""},
    {std::numeric_limits<double>::quiet_NaN(), false, '.', ""},
};

TEST(Ratio, RoundedUpToFourDigitsAndNeverUnderOneWhenBelow) {
    for (const RatioCase& c : kRatios) {
        std::string text = "previous";
        formatRatio(c.ratio, c.belowOne, c.separator, text);
        EXPECT_EQ(text, c.text) << c.ratio;
    }
}

// A printed ratio is never below the ratio, except where it must stay below 1.
TEST(Ratio, NeverUnderstates) {
    for (double ratio = 1e-5; ratio < 1e5; ratio *= 1.000731) {
        std::string text;
        formatRatio(ratio, false, '.', text);
        const double printed = std::stod(text);
        EXPECT_GE(printed, ratio * (1 - 1e-12)) << ratio;
        EXPECT_LE(printed, ratio * 1.001 + 1e-300) << ratio;
    }
}

TEST(Ratio, SumsOfExactlyOneDoNotPass) {
    EXPECT_EQ(0.7 + 0.2 + 0.1, 0.9999999999999999); // the floating-point sum falls short
    EXPECT_FALSE(sumBelowOne(0.7 + 0.2 + 0.1));
    EXPECT_FALSE(sumBelowOne(1.0));
    EXPECT_FALSE(sumBelowOne(1.5));
    EXPECT_FALSE(sumBelowOne(std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(sumBelowOne(0.0));
    EXPECT_TRUE(sumBelowOne(0.999999999));
    EXPECT_TRUE(sumBelowOne(0.5 + 0.25 + 0.125));
}

} // namespace
