// SPDX-License-Identifier: Apache-2.0
#include "cli/sitesummary.h"

#include "calc/numberreading.h"
#include "cli/csvwriter.h"
#include "tests/calc/siterulecases.h"
#include "tests/cli/testio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using k52::testing::SiteRuleCase;

class SiteSummaryRule : public ::testing::TestWithParam<SiteRuleCase> {};

// The site summary applies the core's site rule: the same table, through k52-screen's writer.
TEST_P(SiteSummaryRule, WritesTheSumsAndVerdictsOfTheRule) {
    const SiteRuleCase& c = GetParam();
    k52::screen::SiteSummary summary;
    std::uint64_t line = 2;
    std::size_t rows = 0;
    for (const auto& t : c.transmitters) {
        k52::screen::RowResult row;
        row.hasEirp = true;
        if (t) {
            row.eirp = *k52::readFieldValue(t->eirp);
            const k52::ExposureVerdict generalPublic =
                k52::judgeEirp(t->eirp, row.eirp, t->generalPublic);
            row.ratios = k52::ExposureRatios{*generalPublic.ratio, row.eirp / t->occupational};
            row.eirpWritten = generalPublic.eirpWritten;
            row.shownGeneralPublic = t->generalPublic;
            row.shownOccupational = t->occupational;
        } else {
            row.error = "h: Insert h value";
        }
        for (std::size_t i = 0; i < (t ? t->times : 1); ++i, ++rows) {
            summary.add("roof", line++, row);
        }
    }
    k52::screen::StringSink sink;
    k52::screen::CsvWriter writer(sink);
    summary.write(writer, '.');
    ASSERT_TRUE(writer.flush());
    const std::string n = std::to_string(rows);
    std::string expected = "roof," + n + ",";
    if (c.verdicts) {
        const auto word = [](bool compliant) { return compliant ? "compliant" : "assess"; };
        expected +=
            n + "," + std::string(c.printedGeneralPublic) + "," +
            std::string(c.printedOccupational) + "," + word(c.verdicts->generalPublicCompliant) +
            "," + word(c.verdicts->occupationalCompliant) + ",," +
            c.verdicts->generalPublicHeadroom + "," + c.verdicts->occupationalHeadroom + "\n";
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

// The summary of a file in which site i has i % 3 + 1 rows with these ratios, the rows spread
// through it: round r gives one more row to every site with more than r transmitters.
// Each row is an EIRP of 12.5 W against thresholds shown as `generalPublic` and `occupational`.
std::string summaryOfRounds(const std::vector<std::string>& names, double generalPublic,
                            double occupational) {
    k52::screen::SiteSummary summary;
    k52::screen::RowResult row;
    row.hasEirp = true;
    row.eirp = 12.5;
    row.shownGeneralPublic = generalPublic;
    row.shownOccupational = occupational;
    row.ratios = k52::ExposureRatios{12.5 / generalPublic, 12.5 / occupational};
    std::uint64_t line = 2;
    for (std::size_t round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (i % 3 >= round) {
                summary.add(names[i], line++, row);
            }
        }
    }
    k52::screen::StringSink sink;
    k52::screen::CsvWriter writer(sink);
    summary.write(writer, '.');
    EXPECT_TRUE(writer.flush());
    return sink.text;
}

// Many sites, their rows spread through the file, names of every length (one longer than the
// name store's blocks, one empty): each site keeps its own count, in the order of its first row.
TEST(SiteSummary, KeepsManySitesApartInTheOrderOfTheirFirstRows) {
    constexpr int kSites = 30000;
    std::vector<std::string> names;
    for (int i = 0; i < kSites; ++i) {
        names.push_back("mast-" + std::to_string((i * 7919) % kSites));
    }
    names[17] = std::string(70000, 'x');
    names[18] = std::string(70000, 'x') + "y";
    names[19] = "";
    names[20] = "m";
    const std::string text = summaryOfRounds(names, 100, 500);

    std::vector<std::string> records;
    for (std::size_t at = text.find('\n') + 1; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        records.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_EQ(records.size(), static_cast<std::size_t>(kSites));
    for (int i = 0; i < kSites; ++i) {
        const std::string count = std::to_string(i % 3 + 1);
        const std::string& name = names[static_cast<std::size_t>(i)];
        const std::string expected = name + "," + count + "," + count + ",";
        ASSERT_EQ(records[static_cast<std::size_t>(i)].substr(0, expected.size()), expected)
            << "site " << i;
    }
}

// Names one byte apart, at every position of every length up to 40 bytes (the lengths compared a
// byte, a half word, a word and more at a time), each right after the other so that the previous
// row's site must be told apart, and again later so that the index must: each keeps its own rows.
TEST(SiteSummary, KeepsNamesOneByteApartApart) {
    std::vector<std::string> names;
    for (std::size_t length = 1; length <= 40; ++length) {
        std::string base;
        for (std::size_t i = 0; i < length; ++i) {
            base += static_cast<char>('a' + (length + i) % 26);
        }
        names.push_back(base);
        for (std::size_t at = 0; at < length; ++at) {
            std::string other = base;
            other[at] = 'Z';
            names.push_back(other);
        }
    }
    std::string expected(k52::screen::kSiteColumns[0]);
    for (std::size_t i = 1; i < k52::screen::kSiteColumns.size(); ++i) {
        expected += "," + std::string(k52::screen::kSiteColumns[i]);
    }
    expected += "\n";
    const std::string sums[] = {"0.125,0.0625,", "0.25,0.125,", "0.375,0.1875,"};
    const std::string headrooms[] = {",0.875,0.9375", ",0.75,0.875", ",0.625,0.8125"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string count = std::to_string(i % 3 + 1);
        expected += names[i] + "," + count + "," + count + "," + sums[i % 3] +
                    "compliant,compliant," + headrooms[i % 3] + "\n";
    }
    EXPECT_EQ(summaryOfRounds(names, 100, 200), expected);
}

} // namespace
