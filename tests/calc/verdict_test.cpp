// SPDX-License-Identifier: Apache-2.0
#include "calc/verdict.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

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
    const k52::ExposureVerdict verdict = k52::judgeEirp(c.eirp, c.threshold);
    EXPECT_EQ(verdict.compliant, c.compliant);
    EXPECT_EQ(verdict.ratio, c.ratio);
}

INSTANTIATE_TEST_SUITE_P(Cases, Verdict, ::testing::ValuesIn(kVerdicts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShownThreshold, ReadsBackThePrintedDigits) {
    EXPECT_EQ(k52::shownThreshold(45804.42), 45804.42);
    EXPECT_EQ(k52::shownThreshold(9999999999999.99), 9999999999999.99);
    EXPECT_EQ(k52::shownThreshold(12345678901234.56), 12345678901234.6);
    EXPECT_EQ(k52::shownThreshold(1e300), 1e300);
}

} // namespace
