// SPDX-License-Identifier: Apache-2.0
#include "calc/siterule.h"

#include "tests/calc/siterulecases.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using k52::testing::SiteRuleCase;

class SiteRule : public ::testing::TestWithParam<SiteRuleCase> {};

// Feeds each entry to addTransmitter, empty ones too: an unscreened transmitter still counts in
// sums.transmitters and makes judgeSite withhold its verdict.
TEST_P(SiteRule, SumsAndVerdicts) {
    const SiteRuleCase& c = GetParam();
    k52::SiteSums sums;
    for (const auto& ratios : c.transmitters) {
        k52::addTransmitter(sums, ratios);
    }
    EXPECT_EQ(sums.transmitters, c.transmitters.size());
    const std::optional<k52::SiteVerdicts> verdicts = k52::judgeSite(sums);
    // Must stop the test on a mismatch, as the expected verdicts are dereferenced below once the
    // actual ones exist.
    ASSERT_EQ(verdicts.has_value(), c.verdicts.has_value());
    if (verdicts) {
        EXPECT_EQ(verdicts->generalPublicCompliant, c.verdicts->generalPublicCompliant);
        EXPECT_EQ(verdicts->occupationalCompliant, c.verdicts->occupationalCompliant);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SiteRule, ::testing::ValuesIn(k52::testing::siteRuleCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Empty sums lie below 1, yet nothing was judged, so the answer is no verdict and not a pass.
TEST(SiteRuleEmpty, ASiteWithoutTransmittersHasNoVerdict) {
    EXPECT_FALSE(k52::judgeSite(k52::SiteSums{}).has_value());
}

} // namespace
