// SPDX-License-Identifier: Apache-2.0
#include "calc/headroom.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct HeadroomCase {
    const char* name;
    double eirp;
    double threshold; // as the press returns it
    const char* text;
    friend void PrintTo(const HeadroomCase& c, std::ostream* out) { *out << c.name; }
};

const HeadroomCase kHeadroom[] = {
    {"below", 40000.0, 45804.42,
     "General public: an EIRP below 45,804.42 W complies; this one is 5,804.42 W below the "
     "threshold"},
    {"over", 50000.0, 45804.42,
     "General public: an EIRP below 45,804.42 W complies; this one is 4,195.58 W over it"},
    {"atTheThreshold", 45804.42, 45804.42,
     "General public: an EIRP below 45,804.42 W complies; this one is at the threshold"},
    // 0.005 W of room is less than a cent: the margin is rounded down, never up.
    {"roomBelowACent", 45804.415, 45804.42,
     "General public: an EIRP below 45,804.42 W complies; this one is 0 W below the threshold"},
    // A thousandth of a watt over is stated as a whole cent over.
    {"excessBelowACent", 157.081, 157.08,
     "General public: an EIRP below 157.08 W complies; this one is 0.01 W over it"},
    {"tinyEirp", 1e-300, 0.01,
     "General public: an EIRP below 0.01 W complies; this one is 0 W below the threshold"},
    // The threshold as shown (15 significant digits) is what the margin is taken from.
    {"shownThreshold", 1.5, 12345678901234.56,
     "General public: an EIRP below 12,345,678,901,234.6 W complies; this one is "
     "12,345,678,901,233.1 W below the "
     "threshold"},
    {"zeroThreshold", 10.0, 0.0,
     "General public: no EIRP complies with a threshold shown as 0 W; this one is 10 W over it"},
    // Cents of 10^18 W do not fit 64 bits: the margin is stated as a bound.
    {"hugeThreshold", 10.0, 1e18,
     "General public: an EIRP below 1,000,000,000,000,000,000 W complies; this one is more than "
     "10^17 W below the "
     "threshold"},
};

class Headroom : public ::testing::TestWithParam<HeadroomCase> {};

TEST_P(Headroom, StatesTheMarginRoundedToTheSafeSide) {
    const HeadroomCase& c = GetParam();
    EXPECT_EQ(k52::headroomText("General public", k52::eirpHeadroom(c.eirp, c.threshold),
                                k52::RegionalSymbols{}),
              c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, Headroom, ::testing::ValuesIn(kHeadroom),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Headroom, MarginInTheRegionalFormat) {
    const k52::RegionalSymbols german{",", ".", {3}, "-"};
    EXPECT_EQ(k52::headroomText("Occupational", k52::eirpHeadroom(1000.5, 229022.1), german),
              "Occupational: an EIRP below 229.022,1 W complies; this one is 228.021,6 W below the "
              "threshold");
}

} // namespace
