// SPDX-License-Identifier: Apache-2.0
#include "calc/siterule.h"

#include "calc/numberreading.h"
#include "tests/calc/siterulecases.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using k52::testing::SiteRuleCase;

// Sums the exposure ratios of a site's transmitters and checks the verdict on the sums. The table
// test judges every written EIRP against both thresholds, feeds the two ratios to addTransmitter,
// then hands judgeSite the sums with a callback that can add the same verdicts up exactly. The
// tests after it cover the steps around that path: which ratios count, a site with no
// transmitters, sums clear enough to leave the callback uncalled, and a sum's text turned into a
// percentage.
class SiteRule : public ::testing::TestWithParam<SiteRuleCase> {};

TEST_P(SiteRule, SumsAndVerdicts) {
    const SiteRuleCase& c = GetParam();
    k52::SiteSums sums;
    std::vector<k52::ExposureVerdict> verdicts;
    for (const auto& t : c.transmitters) {
        // An empty entry has no repeat count, so it goes round once and enters the sums as a
        // transmitter without ratios. It adds nothing to verdicts, which therefore stays in pairs.
        for (std::size_t i = 0; i < (t ? t->times : 1); ++i) {
            if (!t) {
                k52::addTransmitter(sums, std::nullopt);
                continue;
            }
            const double eirp = *k52::readFieldValue(t->eirp);
            // The text goes in beside its double because the double can lose the difference:
            // 2513.2699999999999999 and 2513.27 lie closer together than neighbouring doubles, yet
            // the first must pass against 2513.27.
            verdicts.push_back(k52::judgeEirp(t->eirp, eirp, t->generalPublic));
            verdicts.push_back(k52::judgeEirp(t->eirp, eirp, t->occupational));
            // The last two verdicts are this transmitter's, general public first. Reading the
            // ratios without a check relies on the table's thresholds being above zero.
            k52::addTransmitter(sums, k52::ExposureRatios{*verdicts[verdicts.size() - 2].ratio,
                                                          *verdicts.back().ratio});
        }
    }
    int exactCalls = 0;
    // Runs inside judgeSite, so verdicts must be complete before that call. Even positions hold
    // the general public and odd ones the occupational group; a push between the two would swap
    // the groups from there on.
    const auto addExact = [&](k52::ExactSiteSums& exact) {
        ++exactCalls;
        for (std::size_t i = 0; i < verdicts.size(); i += 2) {
            k52::addExactTransmitter(exact, verdicts[i], verdicts[i + 1]);
        }
    };
    const std::optional<k52::SiteVerdicts> judged = k52::judgeSite(sums, addExact);
    // Stops here on a mismatch, as the comparisons below read c.verdicts, which is empty for a
    // withheld case.
    ASSERT_EQ(judged.has_value(), c.verdicts.has_value());
    EXPECT_LE(exactCalls, 1);
    if (judged) {
        EXPECT_EQ(judged->generalPublicCompliant, c.verdicts->generalPublicCompliant);
        EXPECT_EQ(judged->occupationalCompliant, c.verdicts->occupationalCompliant);
        // The expected sums come from the printed fields, because the table leaves the two sums
        // inside its SiteVerdicts empty.
        EXPECT_EQ(judged->generalPublicSum, c.printedGeneralPublic);
        EXPECT_EQ(judged->occupationalSum, c.printedOccupational);
        EXPECT_EQ(judged->generalPublicHeadroom, c.verdicts->generalPublicHeadroom);
        EXPECT_EQ(judged->occupationalHeadroom, c.verdicts->occupationalHeadroom);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SiteRule, ::testing::ValuesIn(k52::testing::siteRuleCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A transmitter counts towards its site's sums only with two finite ratios; an infinite one (an
// EIRP over a threshold that shows as almost 0) would make every sum infinite.
TEST(ExposureRatios, OnlyTwoFiniteRatiosCount) {
    const auto verdict = [](std::optional<double> ratio) {
        k52::ExposureVerdict v;
        v.ratio = ratio;
        return v;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const auto both = k52::exposureRatios(verdict(0.25), verdict(0.5));
    ASSERT_TRUE(both.has_value());
    EXPECT_EQ(both->generalPublic, 0.25);
    EXPECT_EQ(both->occupational, 0.5);
    EXPECT_FALSE(k52::exposureRatios(verdict(std::nullopt), verdict(0.5)).has_value());
    EXPECT_FALSE(k52::exposureRatios(verdict(0.25), verdict(std::nullopt)).has_value());
    EXPECT_FALSE(k52::exposureRatios(verdict(inf), verdict(0.5)).has_value());
    EXPECT_FALSE(k52::exposureRatios(verdict(0.25), verdict(inf)).has_value());
}

TEST(SiteRuleEmpty, ASiteWithoutTransmittersHasNoVerdict) {
    EXPECT_FALSE(k52::judgeSite(k52::SiteSums{}, [](k52::ExactSiteSums&) {}).has_value());
}

// Most sites are decided by their double sums: the exact sums are not worked out.
TEST(SiteRuleFastPath, PlainSumsNeedNoExactSums) {
    k52::SiteSums sums;
    // The general public ratios are about 0.39298, 0.32748 and 0.39298, together 1.11343, which
    // rounds up to 1.114. The occupational ones make 0.22269, shown as 0.2227. Both lie far enough
    // from 1 for doubles to decide.
    k52::addTransmitter(sums, k52::ExposureRatios{18000 / 45804.42, 18000 / 229022.1});
    k52::addTransmitter(sums, k52::ExposureRatios{30000 / 91608.84, 30000 / 458044.21});
    k52::addTransmitter(sums, k52::ExposureRatios{40000 / 101787.6, 40000 / 508938.01});
    bool exactCalled = false;
    const auto judged = k52::judgeSite(sums, [&](k52::ExactSiteSums&) { exactCalled = true; });
    ASSERT_TRUE(judged.has_value());
    EXPECT_FALSE(exactCalled);
    EXPECT_EQ(judged->generalPublicSum, "1.114");
    EXPECT_EQ(judged->occupationalSum, "0.2227");
}

struct PercentRow {
    const char* name;
    const char* sum;
    // Empty for a sum above 100: 100 still gives 10000.0, 100.1 gives nothing.
    std::optional<std::string> percent;
};

void PrintTo(const PercentRow& row, std::ostream* os) {
    *os << row.name;
}

class SumPercent : public ::testing::TestWithParam<PercentRow> {};

TEST_P(SumPercent, HasTheSumsDigits) {
    // The point moves two places within the text, so 0.99995 keeps its digits as 99.995. At least
    // one decimal remains, as in 100.0 for 1.
    EXPECT_EQ(k52::sumPercent(GetParam().sum), GetParam().percent);
}

INSTANTIATE_TEST_SUITE_P(Rows, SumPercent,
                         ::testing::Values(PercentRow{"FourDigits", "0.6062", "60.62"},
                                           PercentRow{"One", "1", "100.0"},
                                           PercentRow{"Zero", "0", "0.0"},
                                           PercentRow{"Small", "0.003", "0.3"},
                                           PercentRow{"NearOne", "0.99995", "99.995"},
                                           PercentRow{"Above", "1.114", "111.4"},
                                           PercentRow{"Hundred", "100", "10000.0"},
                                           PercentRow{"JustAboveHundred", "100.1", std::nullopt},
                                           PercentRow{"Large", "6367000", std::nullopt},
                                           PercentRow{"WholeBelowHundred", "99", "9900.0"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
