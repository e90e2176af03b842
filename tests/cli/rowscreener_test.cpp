// SPDX-License-Identifier: Apache-2.0
#include "cli/rowscreener.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

using k52::screen::Column;
using k52::screen::kColumnCount;
using k52::screen::kColumnNames;
using k52::screen::RowResult;
using k52::screen::RowScreener;

using Values = std::initializer_list<std::pair<Column, const char*>>;

// A row in the header order of kColumnNames, with the columns not named left empty.
std::array<std::string, kColumnCount> rowOf(Values values) {
    std::array<std::string, kColumnCount> row;
    for (const auto& [column, text] : values) {
        row[static_cast<std::size_t>(column)] = text;
    }
    return row;
}

RowScreener standardScreener() {
    const std::vector<std::string_view> header(kColumnNames.begin(), kColumnNames.end());
    std::string problem;
    auto screener = RowScreener::fromHeader(header, problem);
    EXPECT_TRUE(screener) << problem;
    return *screener;
}

RowResult screen(const std::array<std::string, kColumnCount>& row) {
    RowScreener screener = standardScreener();
    const std::vector<std::string_view> fields(row.begin(), row.end());
    RowResult result;
    screener.screen(fields, result);
    return result;
}

struct Example {
    const char* name;
    std::array<std::string, kColumnCount> row;
    const char* generalPublic;
    const char* occupational;
    friend void PrintTo(const Example& c, std::ostream* out) { *out << c.name; }
};

const Example kExamples[] = {
    {"Range2Category3BroadCoverage",
     rowOf({{Column::frequency_mhz, "900"},
            {Column::accessibility, "3"},
            {Column::directivity, "2"},
            {Column::sidelobe_db, "-10"},
            {Column::h, "20"},
            {Column::h2, "15"},
            {Column::d, "30"}}),
     "45804.42", "229022.1"},
    {"Range1Category2Dipole",
     rowOf({{Column::frequency_mhz, "150"},
            {Column::accessibility, "2"},
            {Column::directivity, "1"},
            {Column::h, "12"},
            {Column::d, "5"}}),
     "157.08", "785.4"},
    {"Range1Category1Dipole",
     rowOf({{Column::frequency_mhz, "150"},
            {Column::accessibility, "1"},
            {Column::directivity, "1"},
            {Column::h, "10"}}),
     "1608.5", "8042.48"},
    // Columns that the cell does not use are ignored, whatever they hold.
    {"UnusedColumnsIgnored",
     rowOf({{Column::frequency_mhz, "900"},
            {Column::accessibility, "3"},
            {Column::directivity, "2"},
            {Column::sidelobe_db, "-10"},
            {Column::h, "20"},
            {Column::h2, "15"},
            {Column::d, "30"},
            {Column::a, "x"},
            {Column::tilt_deg, "x"},
            {Column::beamwidth_deg, "x"}}),
     "45804.42", "229022.1"},
    {"LargeValuesUngrouped",
     rowOf({{Column::frequency_mhz, "150"},
            {Column::accessibility, "1"},
            {Column::directivity, "1"},
            {Column::h, "1002"}}),
     "25132741.23", "125663706.14"},
};

class WorkedExample : public ::testing::TestWithParam<Example> {};

TEST_P(WorkedExample, GivesTheWindowsDigits) {
    const RowResult result = screen(GetParam().row);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.generalPublic, GetParam().generalPublic);
    EXPECT_EQ(result.occupational, GetParam().occupational);
}

INSTANTIATE_TEST_SUITE_P(Examples, WorkedExample, ::testing::ValuesIn(kExamples),
                         [](const auto& info) { return std::string(info.param.name); });

// Range 2 is the only one that reads the frequency, so a range shows in the digits of a
// category-1 dipole site with h = 10.
struct FrequencyCase {
    const char* mhz;
    const char* generalPublic; // empty: the frequency is refused
};

const FrequencyCase kFrequencies[] = {
    {"99.99", ""},
    {"100", "1608.5"},
    {"399.99", "1608.5"}, // range 1: the value itself is not used
    {"400", "1608.5"},
    {"400.5", "1610.51"}, // range 2: 400.5 x pi / 50 x 64
    {"2000", "8042.48"},
    {"2000.5", "8042.48"}, // range 3: 40 pi x 64, not 2000.5 x pi / 50 x 64 = 8044.49
    {"300000", "8042.48"},
    {"300000.01", ""},
    {"-900", ""},
};

TEST(RowScreener, FrequencyPicksTheRange) {
    for (const FrequencyCase& c : kFrequencies) {
        const RowResult result = screen(rowOf({{Column::frequency_mhz, c.mhz},
                                               {Column::accessibility, "1"},
                                               {Column::directivity, "1"},
                                               {Column::h, "10"}}));
        EXPECT_EQ(result.generalPublic, c.generalPublic) << c.mhz;
        EXPECT_EQ(result.error.empty(), *c.generalPublic != '\0') << c.mhz;
    }
}

// Every formula cell with all of its values, and the columns it needs: emptying one of those
// must name that column, emptying any other must change nothing.
struct Cell {
    const char* accessibility;
    const char* directivity;
    std::vector<Column> needs;
};

const Cell kCells[] = {
    {"1", "1", {Column::h}},
    {"1", "2", {Column::h, Column::sidelobe_db, Column::tilt_deg, Column::beamwidth_deg}},
    {"1", "3", {Column::h, Column::sidelobe_db, Column::tilt_deg, Column::beamwidth_deg}},
    {"2", "1", {Column::h, Column::d}},
    {"2", "2", {Column::h, Column::d, Column::sidelobe_db}},
    {"3", "1", {Column::h, Column::h2, Column::d}},
    {"3", "2", {Column::h, Column::h2, Column::d, Column::sidelobe_db}},
    {"3", "3", {Column::h, Column::h2, Column::d, Column::sidelobe_db}},
    {"4", "1", {Column::h, Column::a}},
    {"4",
     "2",
     {Column::h, Column::a, Column::sidelobe_db, Column::tilt_deg, Column::beamwidth_deg}},
    {"4",
     "3",
     {Column::h, Column::a, Column::sidelobe_db, Column::tilt_deg, Column::beamwidth_deg}},
};

TEST(RowScreener, EachCellNeedsExactlyItsColumns) {
    const Column optionalValues[] = {
        Column::h,        Column::h2,           Column::a, Column::d, Column::sidelobe_db,
        Column::tilt_deg, Column::beamwidth_deg};
    for (const Cell& cell : kCells) {
        const auto full = rowOf({{Column::frequency_mhz, "900"},
                                 {Column::accessibility, cell.accessibility},
                                 {Column::directivity, cell.directivity},
                                 {Column::h, "20"},
                                 {Column::h2, "15"},
                                 {Column::a, "4"},
                                 {Column::d, "30"},
                                 {Column::sidelobe_db, "-10"},
                                 {Column::tilt_deg, "5"},
                                 {Column::beamwidth_deg, "6.5"}});
        const RowResult complete = screen(full);
        ASSERT_EQ(complete.error, "") << cell.accessibility << cell.directivity;
        for (const Column column : optionalValues) {
            auto row = full;
            row[static_cast<std::size_t>(column)].clear();
            const RowResult result = screen(row);
            const bool needed =
                std::find(cell.needs.begin(), cell.needs.end(), column) != cell.needs.end();
            const std::string name(kColumnNames[static_cast<std::size_t>(column)]);
            SCOPED_TRACE("cell " + std::string(cell.accessibility) + cell.directivity + ", empty " +
                         name);
            if (needed) {
                EXPECT_TRUE(result.error.starts_with(name + ": Insert")) << result.error;
                EXPECT_EQ(result.generalPublic, "");
            } else {
                EXPECT_EQ(result.error, "");
                EXPECT_EQ(result.generalPublic, complete.generalPublic);
            }
        }
    }
}

// Verdicts are taken on the printed thresholds: 157.08 and 785.4 W here, from an unrounded
// general-public threshold of 157.0796... W.
struct VerdictCase {
    const char* eirp;
    const char* generalPublic;
    const char* occupational;
};

const VerdictCase kVerdicts[] = {
    {"", "", ""},
    {"157.07", "compliant", "compliant"},
    {"157.0799", "compliant", "compliant"}, // above the unrounded threshold, below the printed one
    {"157.08", "assess", "compliant"},
    {"157,08", "assess", "compliant"},
    {"785.39", "assess", "compliant"},
    {"785.4", "assess", "assess"},
    {"1e6", "assess", "assess"},
    {"0", "compliant", "compliant"},
    {"-0", "compliant", "compliant"},
};

TEST(RowScreener, VerdictsCompareWithThePrintedThreshold) {
    for (const VerdictCase& c : kVerdicts) {
        const RowResult result = screen(rowOf({{Column::frequency_mhz, "150"},
                                               {Column::accessibility, "2"},
                                               {Column::directivity, "1"},
                                               {Column::h, "12"},
                                               {Column::d, "5"},
                                               {Column::eirp_w, c.eirp}}));
        EXPECT_EQ(result.error, "") << c.eirp;
        EXPECT_EQ(result.verdictGeneralPublic, c.generalPublic) << c.eirp;
        EXPECT_EQ(result.verdictOccupational, c.occupational) << c.eirp;
    }
}

// From 1e13 W on, the printed threshold has fewer decimals than the rounded value: here
// 12314972830497.1 against 12314972830497.08, and the verdict follows the printed one.
TEST(RowScreener, VerdictFollowsThePrintedDigitsOfAHugeThreshold) {
    const RowResult result = screen(rowOf({{Column::frequency_mhz, "150"},
                                           {Column::accessibility, "1"},
                                           {Column::directivity, "1"},
                                           {Column::h, "700000"},
                                           {Column::eirp_w, "12314972830497.09"}}));
    EXPECT_EQ(result.generalPublic, "12314972830497.1");
    EXPECT_EQ(result.verdictGeneralPublic, "compliant");
    EXPECT_EQ(result.verdictOccupational, "compliant");
}

struct HeaderCase {
    std::vector<std::string_view> header;
    const char* problem; // empty: usable
};

const HeaderCase kHeaders[] = {
    {{"id", "frequency_mhz", "accessibility", "directivity", "h", "h2", "a", "d", "sidelobe_db",
      "tilt_deg", "beamwidth_deg"},
     ""},
    {{"beamwidth_deg", "note", "tilt_deg", "sidelobe_db", "d", "a", "h2", "h", "directivity",
      "accessibility", "frequency_mhz", "id", "eirp_w"},
     ""},
    {{"id", "frequency_mhz", "accessibility", "directivity", "h", "h2", "a", "sidelobe_db",
      "tilt_deg", "beamwidth_deg"},
     "the header has no column \"d\""},
    {{"id", "frequency_mhz", "accessibility", "directivity", "h", "h2", "a", "D", "sidelobe_db",
      "tilt_deg", "beamwidth_deg"},
     "the header has no column \"d\""},
    {{"id", "frequency_mhz", "accessibility", "directivity", "h", "h2", "a", "d", "sidelobe_db",
      "tilt_deg", "beamwidth_deg", "h"},
     "the header names the column \"h\" twice"},
    {{}, "the header has no column \"id\""},
};

TEST(RowScreener, HeaderNeedsEveryColumnButEirpOnce) {
    for (const HeaderCase& c : kHeaders) {
        std::string problem;
        const auto screener = RowScreener::fromHeader(c.header, problem);
        EXPECT_EQ(screener.has_value(), *c.problem == '\0') << c.problem;
        EXPECT_EQ(problem, c.problem);
    }
}

} // namespace
