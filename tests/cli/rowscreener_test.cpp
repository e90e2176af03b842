// SPDX-License-Identifier: Apache-2.0
#include "cli/rowscreener.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <optional>
#include <ostream>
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
    // The enumerator's value is used as the index, so the order of Column must match that of
    // kColumnNames, which standardScreener() passes as the header. If a column is named twice in
    // the list, the later text wins.
    std::array<std::string, kColumnCount> row;
    for (const auto& [column, text] : values) {
        row[static_cast<std::size_t>(column)] = text;
    }
    return row;
}

// Builds a screener whose header holds every known column in the order of kColumnNames, which is
// the layout rowOf() fills. A refused header shows up as a test failure with the reason that
// fromHeader() gave.
RowScreener standardScreener() {
    const std::vector<std::string_view> header(kColumnNames.begin(), kColumnNames.end());
    std::string problem;
    auto screener = RowScreener::fromHeader(header, problem);
    EXPECT_TRUE(screener) << problem;
    return *screener;
}

// Screens one row with a screener made for this call, so no setting or result carries over between
// cases. The fields are views into the strings of the row, which therefore has to stay alive until
// screen() has filled the result. The separator is set before screening because the thresholds and
// ratios are written with it.
RowResult screen(const std::array<std::string, kColumnCount>& row, char decimalSeparator = '.') {
    RowScreener screener = standardScreener();
    screener.setDecimalSeparator(decimalSeparator);
    const std::vector<std::string_view> fields(row.begin(), row.end());
    RowResult result;
    screener.screen(fields, result);
    return result;
}

// The thresholds are kept as text, since the tests compare the printed digits and not a value
// within a tolerance. GoogleTest finds PrintTo by argument-dependent lookup and shows the case's
// name instead of the bytes of the struct.
struct Example {
    const char* name;
    std::array<std::string, kColumnCount> row;
    const char* generalPublic;
    const char* occupational;
    friend void PrintTo(const Example& c, std::ostream* out) { *out << c.name; }
};

// The dipole rows show how the digits are rounded. With h = 10 the general-public threshold is
// 1608.495... W, printed as 1608.5 without a trailing zero. The occupational one is five times the
// unrounded value, 8042.477..., so it prints as 8042.48 and not as the 8042.5 that five times the
// printed figure would give. With h = 1002 the figures reach eight and nine digits before the
// point and still have no group marks.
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
    // No EIRP is given in these rows, so only the thresholds and the absence of an error are of
    // interest. The error is compared first because a refused row has empty thresholds, and its
    // message explains the two mismatches that follow.
    const RowResult result = screen(GetParam().row);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.generalPublic, GetParam().generalPublic);
    EXPECT_EQ(result.occupational, GetParam().occupational);
}

// The lambda turns each case's name into the last part of the test's name. GoogleTest accepts only
// letters, digits and underscores there and needs the names to be unique within the suite, so a
// new case has to follow both rules.
INSTANTIATE_TEST_SUITE_P(Examples, WorkedExample, ::testing::ValuesIn(kExamples),
                         [](const auto& info) { return std::string(info.param.name); });

// Range 2 is the only one that reads the frequency, so a range shows in the digits of a
// category-1 dipole site with h = 10.
struct FrequencyCase {
    const char* mhz;
    const char* generalPublic; // empty: the frequency is refused
};

// Each limit is tested from both sides. At 400 and 2000 MHz the formulas of the neighbouring
// ranges agree (400 x pi / 50 is 8 pi, 2000 x pi / 50 is 40 pi), so those rows alone cannot tell
// which range was taken. The values just beside them can: 399.99 MHz under the range 2 formula
// would print 1608.46 and not 1608.5.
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
        // Requires an error exactly when no threshold is expected, so a refused frequency cannot
        // pass with an empty result and no message, nor an accepted one with a threshold and a
        // message.
        EXPECT_EQ(result.error.empty(), *c.generalPublic != '\0') << c.mhz;
    }
}

// Every formula cell with all of its values, and the columns it needs: emptying one of those
// must name that column, emptying any other must change nothing.
struct Cell {
    // Both categories are written as they stand in a row. The order within needs has no meaning,
    // as the test only looks up whether a column is in it.
    const char* accessibility;
    const char* directivity;
    std::vector<Column> needs;
};

// Four accessibility and three directivity categories make twelve pairs, but eleven cells:
// accessibility 2 with directivity 3 has no formula and is refused whatever the other columns
// hold.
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

// A row at 900 MHz of the choices given with every field's value.
std::array<std::string, kColumnCount> everyValue(const char* accessibility,
                                                 const char* directivity) {
    return rowOf({{Column::frequency_mhz, "900"},
                  {Column::accessibility, accessibility},
                  {Column::directivity, directivity},
                  {Column::h, "20"},
                  {Column::h2, "15"},
                  {Column::a, "4"},
                  {Column::d, "30"},
                  {Column::sidelobe_db, "-10"},
                  {Column::tilt_deg, "5"},
                  {Column::beamwidth_deg, "6.5"}});
}

TEST(RowScreener, EachCellNeedsExactlyItsColumns) {
    const Column optionalValues[] = {
        Column::h,        Column::h2,           Column::a, Column::d, Column::sidelobe_db,
        Column::tilt_deg, Column::beamwidth_deg};
    for (const Cell& cell : kCells) {
        const auto full = everyValue(cell.accessibility, cell.directivity);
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

// A row whose formula reads `column`, every value given: an unreadable value there must be
// named in the row's error. None for the columns of free text. A new column stops the switch
// compiling until it is placed here.
std::optional<std::array<std::string, kColumnCount>> rowReading(Column column) {
    switch (column) {
    case Column::id:
    case Column::site:
        return std::nullopt;
    case Column::h2:
    case Column::d:
        return everyValue("3", "2");
    case Column::frequency_mhz:
    case Column::accessibility:
    case Column::directivity:
    case Column::h:
    case Column::a:
    case Column::sidelobe_db:
    case Column::tilt_deg:
    case Column::beamwidth_deg:
    case Column::eirp_w:
    case Column::tx_power_w:
    case Column::tx_power_dbm:
    case Column::carriers:
    case Column::loss_db:
    case Column::gain_dbi:
    case Column::gain_dbd:
    case Column::erp_w:
    case Column::frequency_range:
        return everyValue("4", "2");
    case Column::count:
        break;
    }
    return std::nullopt;
}

// Every column is read: a column named in the header but never read would take any value.
TEST(RowScreener, EachColumnIsRead) {
    for (std::size_t i = 0; i < kColumnCount; ++i) {
        auto row = rowReading(static_cast<Column>(i));
        if (!row) {
            continue;
        }
        ASSERT_EQ(screen(*row).error, "") << kColumnNames[i];
        (*row)[i] = "x";
        const std::string name(kColumnNames[i]);
        EXPECT_NE(screen(*row).error.find(name + ": "), std::string::npos)
            << name << ": " << screen(*row).error;
    }
}

// Verdicts and ratios are taken on the printed thresholds: 157.08 and 785.4 W here, from an
// unrounded general-public threshold of 157.0796... W. Ratios are rounded up, and a compliant
// one takes more digits to stay below 1.
struct VerdictCase {
    const char* eirp;
    const char* generalPublic;
    const char* occupational;
    const char* ratioGeneralPublic;
    const char* ratioOccupational;
};

const VerdictCase kVerdicts[] = {
    {"", "", "", "", ""},
    {"157.07", "compliant", "compliant", "0.99994", "0.2"},
    {"157.0799", "compliant", "compliant", "0.9999994", "0.2"}, // above the unrounded threshold
    {"157.08", "assess", "compliant", "1", "0.2"},
    {"157,08", "assess", "compliant", "1", "0.2"},
    // More digits than a double holds: judged on the digits, not on the nearest double.
    {"157.07999999999845", "compliant", "compliant", "0.999999999999991", "0.2"},
    {"100", "compliant", "compliant", "0.6367", "0.1274"}, // 0.63661..., 0.12732...
    {"785.39", "assess", "compliant", "5", "0.99999"},
    {"785.4", "assess", "assess", "5", "1"},
    {"1e6", "assess", "assess", "6367", "1274"},
    {"1e9", "assess", "assess", "6367000", "1274000"},
    {"0.001", "compliant", "compliant", "0.000006367", "0.000001274"},
    {"0", "compliant", "compliant", "0", "0"},
    {"-0", "compliant", "compliant", "0", "0"},
};

TEST(RowScreener, VerdictsAndRatiosUseThePrintedThreshold) {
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
        EXPECT_EQ(result.ratioGeneralPublic, c.ratioGeneralPublic) << c.eirp;
        EXPECT_EQ(result.ratioOccupational, c.ratioOccupational) << c.eirp;
    }
}

// The EIRP from a budget's columns instead of eirp_w, or beside it, against 157.08 and 785.4 W
// (a category 2 dipole at 150 MHz, h = 12, d = 5). EIRPs from Python:
// repr(10*2*10**((5-3)/10)), repr(10**((40-30)/10)*10**((0+2.15)/10)), repr(100*10**(2.15/10)).
struct BudgetRow {
    const char* name;
    Values budget;
    const char* eirpUsed; // empty: `error` is the row's error
    const char* verdict = "";
    const char* error = "";
    friend void PrintTo(const BudgetRow& c, std::ostream* out) { *out << c.name; }
};

const BudgetRow kBudgetRows[] = {
    {"Watts",
     {{Column::tx_power_w, "10"},
      {Column::carriers, "2"},
      {Column::loss_db, "3"},
      {Column::gain_dbi, "5"}},
     "31.697863849222273",
     "compliant"},
    {"DbmAndDbdWithoutCarriersOrLosses",
     {{Column::tx_power_dbm, "40"}, {Column::gain_dbd, "0"}},
     "16.405897731995395",
     "compliant"},
    {"Erp", {{Column::erp_w, "100"}}, "164.05897731995393", "assess"},
    {"AgreesWithTheWrittenEirp",
     {{Column::eirp_w, "31.7"},
      {Column::tx_power_w, "10"},
      {Column::carriers, "2"},
      {Column::loss_db, "3"},
      {Column::gain_dbi, "5"}},
     "31.7",
     "compliant"},
    {"WrittenEirpBeyondItsLastDigit",
     {{Column::eirp_w, "31.6"},
      {Column::tx_power_w, "10"},
      {Column::carriers, "2"},
      {Column::loss_db, "3"},
      {Column::gain_dbi, "5"}},
     "",
     "",
     "eirp_w: 31.6 W is not the budget's EIRP of 31.697863849222273 W"},
    {"TwoPowers",
     {{Column::tx_power_w, "10"}, {Column::tx_power_dbm, "40"}, {Column::gain_dbi, "5"}},
     "",
     "",
     "tx_power_dbm: give tx_power_w or tx_power_dbm, not both"},
    {"NoGain",
     {{Column::tx_power_w, "10"}},
     "",
     "",
     "gain_dbi: Insert antenna gain (gain_dbi or gain_dbd)"},
    {"NoPower",
     {{Column::carriers, "2"}, {Column::gain_dbi, "5"}},
     "",
     "",
     "tx_power_w: Insert transmitter power (tx_power_w or tx_power_dbm)"},
    {"NoCarriers",
     {{Column::tx_power_w, "10"}, {Column::carriers, "0"}, {Column::gain_dbi, "5"}},
     "",
     "",
     "carriers: Number of carriers must be 1 or more"},
    {"NegativeLoss",
     {{Column::tx_power_w, "10"}, {Column::loss_db, "-1"}, {Column::gain_dbi, "5"}},
     "",
     "",
     "loss_db: Losses must not be negative (0 dB or more)"},
    {"GainAbove60Dbi",
     {{Column::tx_power_w, "10"}, {Column::gain_dbi, "61"}},
     "",
     "",
     "gain_dbi: Antenna gain must not be above 60 dBi"},
    {"ErpAndPower",
     {{Column::erp_w, "100"}, {Column::tx_power_w, "10"}},
     "",
     "",
     "erp_w: give erp_w or a transmitter power, not both"},
    // 10^((150 - 30) / 10) W × 10^(30 / 10) = 1e15 W
    {"EirpOf1e15",
     {{Column::tx_power_dbm, "150"}, {Column::gain_dbi, "30"}},
     "",
     "",
     "tx_power_dbm: The EIRP would be 1e15 W or more: check the power, the gain and the units"},
    {"NotANumber",
     {{Column::tx_power_w, "10"}, {Column::carriers, "two"}, {Column::gain_dbi, "5"}},
     "",
     "",
     "carriers: Invalid number two"},
};

class BudgetColumns : public ::testing::TestWithParam<BudgetRow> {};

TEST_P(BudgetColumns, GiveTheEirpTheVerdictsTake) {
    const BudgetRow& c = GetParam();
    auto row = rowOf({{Column::frequency_mhz, "150"},
                      {Column::accessibility, "2"},
                      {Column::directivity, "1"},
                      {Column::h, "12"},
                      {Column::d, "5"}});
    for (const auto& [column, text] : c.budget) {
        row[static_cast<std::size_t>(column)] = text;
    }
    const RowResult result = screen(row);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.eirpUsed, c.eirpUsed);
    EXPECT_EQ(result.verdictGeneralPublic, c.verdict);
    // The site summary counts a row without a problem as one with an EIRP.
    if (*c.error == '\0') {
        EXPECT_TRUE(result.hasEirp);
    }
}

INSTANTIATE_TEST_SUITE_P(RowScreener, BudgetColumns, ::testing::ValuesIn(kBudgetRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Ratios at the ends of the exponent range and just above a printed digit, against 2,513.27 and
// 12,566.37 W (h = 12), 1,608.5 and 8,042.48 W (h = 10), and thresholds of about 2.5e305 W
// (h = 1e152); expected figures from exact rational arithmetic.
struct RatioRow {
    // The expected ratios are strings built at start-up because some have more than three hundred
    // zeros after the point.
    const char* name;
    const char* h;
    const char* eirp;
    std::string generalPublic;
    std::string occupational;
    friend void PrintTo(const RatioRow& c, std::ostream* out) { *out << c.name; }
};

const RatioRow kRatioRows[] = {
    {"TinyEirp", "12", "1e-302", "0." + std::string(305, '0') + "3979",
     "0." + std::string(306, '0') + "7958"},
    {"HugeThreshold", "1e152", "1", "0." + std::string(305, '0') + "3979",
     "0." + std::string(306, '0') + "7958"},
    {"JustAboveAHalf", "10", "804.2500000004", "0.5001", "0.1001"},
    // Both read as the double 2513.27; as written one is below the threshold, one above.
    {"WrittenJustBelowTheThreshold", "12", "2513.2699999999999999", "0.99999999999999999997",
     "0.2"},
    {"WrittenJustAboveTheThreshold", "12", "2513.2700000000000001", "1.001", "0.2"},
};

class RatioColumns : public ::testing::TestWithParam<RatioRow> {};

TEST_P(RatioColumns, NeverBelowTheExactRatio) {
    const RatioRow& c = GetParam();
    const RowResult result = screen(rowOf({{Column::frequency_mhz, "150"},
                                           {Column::accessibility, "1"},
                                           {Column::directivity, "1"},
                                           {Column::h, c.h},
                                           {Column::eirp_w, c.eirp}}));
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.ratioGeneralPublic, c.generalPublic);
    EXPECT_EQ(result.ratioOccupational, c.occupational);
}

INSTANTIATE_TEST_SUITE_P(RowScreener, RatioColumns, ::testing::ValuesIn(kRatioRows),
                         [](const auto& info) { return std::string(info.param.name); });

// An EIRP with group marks is judged on its digits as well: read by the declared mark, and by the
// file's usual one.
TEST(RowScreener, VerdictOnTheDigitsOfAGroupedEirp) {
    const struct {
        std::optional<char> declared;
        std::optional<char> usual;
        const char* eirp;
    } cases[] = {{',', ',', "2.513,2699999999999999"},
                 {std::nullopt, ',', "2.513,2699999999999999"},
                 {'.', '.', "2,513.2699999999999999"}};
    for (const auto& c : cases) {
        RowScreener screener = standardScreener();
        screener.setInputMarks(c.declared, c.usual);
        const auto row = rowOf({{Column::frequency_mhz, "150"},
                                {Column::accessibility, "1"},
                                {Column::directivity, "1"},
                                {Column::h, "12"},
                                {Column::eirp_w, c.eirp}});
        const std::vector<std::string_view> fields(row.begin(), row.end());
        RowResult result;
        screener.screen(fields, result);
        EXPECT_EQ(result.error, "") << c.eirp;
        EXPECT_EQ(result.verdictGeneralPublic, "compliant") << c.eirp;
        EXPECT_EQ(result.ratioGeneralPublic, "0.99999999999999999997") << c.eirp;
    }
}

// The two corrected range-2 high-gain cells (categories 1 and 3, directivity 3) say so in the
// note column; no other cell does, and a row without thresholds has no note.
TEST(RowScreener, CorrectedCellsCarryTheNote) {
    const std::string_view note =
        "Corrected formula: the published cell overstates its candidate 2";
    const struct {
        const char* frequency;
        const char* accessibility;
        const char* directivity;
        const char* h;
        bool noted;
    } cases[] = {{"900", "1", "3", "30", true},  {"900", "3", "3", "30", true},
                 {"900", "4", "3", "30", false}, {"900", "1", "2", "30", false},
                 {"150", "1", "3", "30", false}, {"3000", "3", "3", "30", false},
                 {"900", "1", "3", "", false}};
    for (const auto& c : cases) {
        const RowResult result = screen(rowOf({{Column::frequency_mhz, c.frequency},
                                               {Column::accessibility, c.accessibility},
                                               {Column::directivity, c.directivity},
                                               {Column::h, c.h},
                                               {Column::h2, "20"},
                                               {Column::a, "5"},
                                               {Column::d, "30"},
                                               {Column::sidelobe_db, "-10"},
                                               {Column::tilt_deg, "2"},
                                               {Column::beamwidth_deg, "6.5"}}));
        const std::string name = std::string(c.frequency) + " MHz, " + c.accessibility + "/" +
                                 c.directivity + ", h " + c.h;
        EXPECT_EQ(result.error.empty(), *c.h != '\0') << name << result.error;
        EXPECT_EQ(result.note, c.noted ? note : std::string_view()) << name;
    }
}

// frequency_range gives the range where frequency_mhz is empty, in the window's captions (any
// case, spaces optional, an en dash for the hyphen); the two must agree where both are given.
TEST(RowScreener, RangeFromItsLabel) {
    const auto row = [](const char* frequency, const char* range) {
        return rowOf({{Column::frequency_mhz, frequency},
                      {Column::frequency_range, range},
                      {Column::accessibility, "1"},
                      {Column::directivity, "1"},
                      {Column::h, "10"}});
    };
    const RowResult range1 = screen(row("150", ""));
    const RowResult range3 = screen(row("18000", ""));
    ASSERT_EQ(range1.generalPublic, "1608.5");
    ASSERT_NE(range3.generalPublic, range1.generalPublic);
    const struct {
        const char* range;
        const RowResult& same;
    } labels[] = {{"100 - 400 MHz", range1},
                  {"100-400 mhz", range1},
                  {"2 000 - 300 000 MHz", range3},
                  {"2000 \xE2\x80\x93 300000 MHz", range3},
                  {"2\xC2\xA0"
                   "000 - 300\xE2\x80\xAF"
                   "000 MHz",
                   range3}};
    for (const auto& c : labels) {
        const RowResult result = screen(row("", c.range));
        EXPECT_EQ(result.error, "") << c.range;
        EXPECT_EQ(result.generalPublic, c.same.generalPublic) << c.range;
        EXPECT_EQ(result.occupational, c.same.occupational) << c.range;
    }
    EXPECT_EQ(screen(row("150", "100 - 400 MHz")).generalPublic, "1608.5");

    const struct {
        const char* frequency;
        const char* range;
        const char* error;
    } refused[] = {
        {"150", "400 - 2 000 MHz",
         "frequency_range: 400 - 2 000 MHz disagrees with frequency_mhz 150, which is in 100 - "
         "400 MHz"},
        {"400", "100 - 400 MHz",
         "frequency_range: 100 - 400 MHz disagrees with frequency_mhz 400, which is in 400 - "
         "2 000 MHz"},
        {"", "18 GHz",
         "frequency_range: unknown range 18 GHz: give 100 - 400 MHz, 400 - 2 000 MHz or 2 000 - "
         "300 000 MHz"},
        // Range 2's formula reads the frequency itself.
        {"", "400 - 2 000 MHz", "frequency_mhz: Insert frequency value"},
        {"", "", "frequency_mhz: Insert frequency value"},
    };
    for (const auto& c : refused) {
        const RowResult result = screen(row(c.frequency, c.range));
        EXPECT_EQ(result.error, c.error) << c.frequency << " / " << c.range;
        EXPECT_EQ(result.generalPublic, "") << c.frequency << " / " << c.range;
    }
}

// With a decimal comma, thresholds and ratios are written with it, and nothing else changes.
TEST(RowScreener, DecimalCommaInAndOut) {
    // 30000.5 / 46440.59 is 0.64599..., which rounds up to 0.6460 and loses its trailing zero,
    // hence 0,646. The separator passed to screen() is the one for writing; the verdict cases
    // above also read 157,08 while writing with a point.
    const RowResult result = screen(rowOf({{Column::frequency_mhz, "912,5"},
                                           {Column::accessibility, "3"},
                                           {Column::directivity, "2"},
                                           {Column::sidelobe_db, "-10,0"},
                                           {Column::h, "20"},
                                           {Column::h2, "15"},
                                           {Column::d, "30"},
                                           {Column::eirp_w, "30000,5"}}),
                                    ',');
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.generalPublic, "46440,59");
    EXPECT_EQ(result.occupational, "232202,97");
    EXPECT_EQ(result.ratioGeneralPublic, "0,646");
    EXPECT_EQ(result.ratioOccupational, "0,1292");
}

// From 1e13 W on, the printed threshold has fewer decimals than the rounded value: here
// 12314972830497.1 against 12314972830497.08, and the verdict follows the printed one.
TEST(RowScreener, VerdictFollowsThePrintedDigitsOfAHugeThreshold) {
    // The EIRP lies between the rounded value ending in .08 and the printed one ending in .1.
    // Compared with the former it would get assess, so the compliant verdict shows which of the
    // two was used.
    const RowResult result = screen(rowOf({{Column::frequency_mhz, "150"},
                                           {Column::accessibility, "1"},
                                           {Column::directivity, "1"},
                                           {Column::h, "700000"},
                                           {Column::eirp_w, "12314972830497.09"}}));
    EXPECT_EQ(result.generalPublic, "12314972830497.1");
    EXPECT_EQ(result.verdictGeneralPublic, "compliant");
    EXPECT_EQ(result.verdictOccupational, "compliant");
}

// The views refer to string literals, which live as long as the program, so the table can hold
// them without copies.
struct HeaderCase {
    std::vector<std::string_view> header;
    const char* problem; // empty: usable
};

// Names match after white space around them is removed and without regard to case, which makes "
// H" a second h. Unknown columns such as note and site are accepted, and the order is free. When
// several needed columns are missing, only the first is named: the empty header lacks all of them
// but the message speaks of frequency_mhz. The message lists the header's names as they were
// given.
const HeaderCase kHeaders[] = {
    {{"id", "frequency_mhz", "accessibility", "directivity", "h", "h2", "a", "d", "sidelobe_db",
      "tilt_deg", "beamwidth_deg"},
     ""},
    {{"beamwidth_deg", "note", "tilt_deg", "sidelobe_db", "d", "a", "h2", "h", "directivity",
      "accessibility", "frequency_mhz", "id", "eirp_w", "site"},
     ""},
    // Only some formulas read d, a, h2 and the antenna values.
    {{"frequency_mhz", "accessibility", "directivity", "h"}, ""},
    {{" Frequency_MHz", "ACCESSIBILITY ", "\tDirectivity", "H", "Site"}, ""},
    {{"id", "frequency_mhz", "accessibility", "directivity", "d"},
     "the header has no column \"h\"; its columns are \"id\", \"frequency_mhz\", "
     "\"accessibility\", \"directivity\", \"d\""},
    {{"id", "frequency_mhz", "accessibility", "directivity", "h", "d", " H"},
     "the header names the column \"h\" twice"},
    {{"frequency", "accessibility", "directivity", "h"},
     "the header has no column \"frequency_mhz\"; its columns are \"frequency\", "
     "\"accessibility\", \"directivity\", \"h\""},
    // A no-break space is not white space to the number reader, so not to header names either.
    {{"frequency_mhz", "accessibility", "directivity", "h\xC2\xA0"},
     "the header has no column \"h\"; its columns are \"frequency_mhz\", \"accessibility\", "
     "\"directivity\", \"h\xC2\xA0\""},
    {{}, "the header has no column \"frequency_mhz\"; its columns are none"},
};

TEST(RowScreener, HeaderNeedsWhatEveryRowReadsOnce) {
    for (const HeaderCase& c : kHeaders) {
        std::string problem;
        const auto screener = RowScreener::fromHeader(c.header, problem);
        // A usable header must give a screener and leave the problem text empty; an unusable one
        // must give none and the exact message.
        EXPECT_EQ(screener.has_value(), *c.problem == '\0') << c.problem;
        EXPECT_EQ(problem, c.problem);
    }
}

// A cell is read as the number reader reads a number: ASCII white space around it is ignored,
// any other character is part of it.
TEST(RowScreener, OneWhiteSpaceRuleForEveryCell) {
    struct Case {
        const char* around; // put before and after every cell of the row
        bool screened;
    };
    const Case cases[] = {
        {" ", true}, {"\t", true}, {"\r\n", true}, {"\xC2\xA0", false}, {"\xE2\x80\xAF", false},
    };
    for (const Case& c : cases) {
        auto row = rowOf({{Column::frequency_mhz, "150"},
                          {Column::accessibility, "2"},
                          {Column::directivity, "1"},
                          {Column::h, "12"},
                          {Column::d, "5"},
                          {Column::eirp_w, "100"}});
        for (std::string& cell : row) {
            cell = c.around + cell + c.around;
        }
        const RowResult result = screen(row);
        EXPECT_EQ(result.generalPublic, c.screened ? "157.08" : "") << c.around;
        EXPECT_EQ(result.verdictGeneralPublic, c.screened ? "compliant" : "") << c.around;
        // Every cell is refused alike: numbers, categories and the EIRP; the budget's cells are
        // not empty, so an ERP and a power are both given.
        if (!c.screened) {
            EXPECT_EQ(result.error, "frequency_mhz: Invalid frequency value; accessibility: "
                                    "Accessibility category must be 1, 2, 3 or 4; directivity: "
                                    "Directivity category must be 1, 2 or 3; eirp_w: Invalid EIRP "
                                    "value; erp_w: give erp_w or a transmitter power, not both");
        }
    }
}

} // namespace
