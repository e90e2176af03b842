// SPDX-License-Identifier: Apache-2.0
#include "cli/sitesummary.h"

#include "cli/csvwriter.h"
#include "tests/calc/siterulecases.h"
#include "tests/cli/testio.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using k52::testing::SiteRuleCase;

class SiteSummaryRule : public ::testing::TestWithParam<SiteRuleCase> {};

// The site summary applies the core's site rule: the same table, through k52-screen's writer.
TEST_P(SiteSummaryRule, WritesTheSumsAndVerdictsOfTheRule) {
    const SiteRuleCase& c = GetParam();
    k52::screen::SiteSummary summary;
    std::uint64_t line = 2;
    for (const auto& ratios : c.transmitters) {
        k52::screen::RowResult row;
        row.hasEirp = true;
        row.ratios = ratios;
        if (!ratios) {
            row.error = "h: Insert h value";
        }
        summary.add("roof", line++, row);
    }
    k52::screen::StringSink sink;
    k52::screen::CsvWriter writer(sink);
    summary.write(writer, '.');
    ASSERT_TRUE(writer.flush());
    const std::string n = std::to_string(c.transmitters.size());
    std::string expected = "roof," + n + ",";
    if (c.verdicts) {
        const auto word = [](bool compliant) { return compliant ? "compliant" : "assess"; };
        expected += n + "," + std::string(c.printedGeneralPublic) + "," +
                    std::string(c.printedOccupational) + "," +
                    word(c.verdicts->generalPublicCompliant) + "," +
                    word(c.verdicts->occupationalCompliant) + ",\n";
    }
    const std::string& out = sink.text;
    const std::string record = out.substr(out.find('\n') + 1);
    if (c.verdicts) {
        EXPECT_EQ(record, expected);
    } else {
        EXPECT_EQ(record.rfind(expected, 0), 0u) << record;
        EXPECT_NE(record.find(",,,,not screened: line "), std::string::npos) << record;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SiteSummaryRule, ::testing::ValuesIn(k52::testing::siteRuleCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
