// SPDX-License-Identifier: Apache-2.0
#include "cli/screening.h"
#include "tests/cli/testio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using k52::screen::screenCsv;
using k52::screen::testing::StringSink;
using k52::screen::testing::StringSource;

class RecordingReport : public k52::screen::ScreeningReport {
public:
    void rowError(std::uint64_t line, std::string_view error) override {
        rowErrors.push_back("line " + std::to_string(line) + ": " + std::string(error));
    }
    void progress(std::uint64_t, std::uint64_t, std::size_t) override {}
    void fatal(std::string_view message) override { fatals.emplace_back(message); }

    std::vector<std::string> rowErrors;
    std::vector<std::string> fatals;
};

struct RunOutcome {
    int status;
    std::string output;
    RecordingReport report;
};

RunOutcome run(const std::string& input) {
    StringSource source(input);
    StringSink sink;
    RunOutcome r;
    r.status = screenCsv(source, sink, r.report);
    r.output = sink.text;
    return r;
}

const std::string kHeader =
    "id,frequency_mhz,accessibility,directivity,h,h2,a,d,sidelobe_db,tilt_deg,beamwidth_deg,eirp_w";
const std::string kOutputHeader = kHeader +
                                  ",general_public_w,occupational_w,verdict_general_public,"
                                  "verdict_occupational,ratio_general_public,ratio_occupational,"
                                  "error";

struct BadRow {
    const char* name;
    const char* row;   // after the header, on line 2
    const char* error; // the error column
    friend void PrintTo(const BadRow& c, std::ostream* out) { *out << c.name; }
};

const BadRow kBadRows[] = {
    {"MissingFrequency", "s,,1,1,10,,,,,,,", "frequency_mhz: Insert frequency value"},
    {"InvalidFrequency", "s,9OO,1,1,10,,,,,,,", "frequency_mhz: Invalid frequency value"},
    {"FrequencyBelowTheRanges", "s,99.9,1,1,10,,,,,,,",
     "frequency_mhz: Frequency must be from 100 to 300 000 MHz"},
    {"FrequencyAboveTheRanges", "s,300001,1,1,10,,,,,,,",
     "frequency_mhz: Frequency must be from 100 to 300 000 MHz"},
    {"MissingAccessibility", "s,150,,1,10,,,,,,,", "accessibility: Choose accessibility category"},
    {"InvalidAccessibility", "s,150,5,1,10,,,,,,,",
     "accessibility: Accessibility category must be 1, 2, 3 or 4"},
    {"MissingDirectivity", "s,150,1,,10,,,,,,,", "directivity: Choose directivity category"},
    {"InvalidDirectivity", "s,150,1,2.0,10,,,,,,,",
     "directivity: Directivity category must be 1, 2 or 3"},
    {"Category2HighGain", "s,150,2,3,10,,,5,-10,,,",
     "directivity: The selected categories have no EIRP formula"},
    {"MissingH", "s,150,1,1,,,,,,,,", "h: Insert h value"},
    {"InvalidH", "s,150,1,1,1..0,,,,,,,", "h: Invalid h value"},
    {"MissingH2", "s,150,3,1,20,,,30,,,,", "h2: Insert h' value"},
    {"MissingA", "s,150,4,1,20,,,,,,,", "a: Insert a value"},
    {"MissingD", "s,150,2,1,20,,,,,,,", "d: Insert d value"},
    {"MissingSideLobe", "s,150,2,2,20,,,5,,,,",
     "sidelobe_db: Insert maximum side-lobe amplitude value"},
    {"PositiveSideLobe", "s,150,2,2,20,,,5,10,,,",
     "sidelobe_db: Maximum side-lobe amplitude should has negative value"},
    {"InvalidSideLobe", "s,150,2,2,20,,,5,--10,,,",
     "sidelobe_db: Invalid maximum side-lobe amplitude value"},
    {"MissingTilt", "s,150,1,2,20,,,,-10,,6.5,", "tilt_deg: Insert beam tilt value"},
    {"MissingBeamwidth", "s,150,1,2,20,,,,-10,5,,",
     "beamwidth_deg: Insert vertical half-power beamwidth value"},
    {"NegativeBeamwidth", "s,150,1,2,20,,,,-10,5,-6.5,",
     "beamwidth_deg: Invalid vertical half-power beamwidth value"},
    {"SeveralValuesMissing", "s,150,3,1,,,,,,,,",
     "d: Insert d value; h: Insert h value; h2: Insert h' value"},
    // The value columns are checked once the frequency and both categories are valid.
    {"NoSelection", "s,,,,,,,,,,,",
     "frequency_mhz: Insert frequency value; accessibility: Choose accessibility category; "
     "directivity: Choose directivity category"},
    {"NoFiniteThreshold", "s,150,3,1,20,20,,0,,,,",
     "The input values give no finite EIRP threshold"},
    {"InvalidEirp", "s,150,1,1,10,,,,,,,lots", "eirp_w: Invalid EIRP value"},
    {"NegativeEirp", "s,150,1,1,10,,,,,,,-5", "eirp_w: EIRP must not be negative"},
    {"TooFewFields", "s,150,1", "The row has 3 fields, the header has 12"},
    {"TooManyFields", "s,150,1,1,10,,,,,,,,extra", "The row has 13 fields, the header has 12"},
    {"TextAfterClosingQuote", "s,150,1,1,\"10\"0,,,,,,,", "h: Text after the closing quote"},
};

class BadRowTest : public ::testing::TestWithParam<BadRow> {};

// A bad row gets empty thresholds and verdicts, its problem in the error column and on the
// error report with its line, and the run goes on to the next row.
TEST_P(BadRowTest, IsReportedAndTheRunGoesOn) {
    const BadRow& c = GetParam();
    const RunOutcome r = run(kHeader + "\n" + c.row + "\ngood,150,1,1,10,,,,,,,\n");
    ASSERT_EQ(r.status, k52::screen::kSomeRowsFailed);
    ASSERT_TRUE(r.report.fatals.empty());
    ASSERT_EQ(r.report.rowErrors.size(), 1u);
    EXPECT_EQ(r.report.rowErrors[0], "line 2: " + std::string(c.error));

    std::string error = c.error;
    if (error.find(',') != std::string::npos) {
        error.insert(error.begin(), '"');
        error.push_back('"');
    }
    const std::size_t badRow = r.output.find('\n') + 1;
    const std::size_t goodRow = r.output.find('\n', badRow) + 1;
    EXPECT_TRUE(r.output.substr(badRow, goodRow - badRow).ends_with(",,,,,,," + error + "\n"))
        << r.output;
    EXPECT_EQ(r.output.substr(goodRow), "good,150,1,1,10,,,,,,,,1608.5,8042.48,,,,,\n");
}

INSTANTIATE_TEST_SUITE_P(Rows, BadRowTest, ::testing::ValuesIn(kBadRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenCsv, CopiesTheInputColumnsInTheirOrderAndAddsTheResults) {
    const RunOutcome r =
        run("note,beamwidth_deg,tilt_deg,sidelobe_db,d,a,h2,h,directivity,"
            "accessibility,frequency_mhz,id\r\n"
            "\"multi\r\nline, \"\"quoted\"\"\",,,-10,30,,15,20,2,3,\"900\",worked\r\n"
            "x,,,,,,,,1,2,150,bad\r\n");
    EXPECT_EQ(r.status, k52::screen::kSomeRowsFailed);
    EXPECT_EQ(r.output, "note,beamwidth_deg,tilt_deg,sidelobe_db,d,a,h2,h,directivity,"
                        "accessibility,frequency_mhz,id,general_public_w,occupational_w,"
                        "verdict_general_public,verdict_occupational,ratio_general_public,"
                        "ratio_occupational,error\n"
                        "\"multi\r\nline, \"\"quoted\"\"\",,,-10,30,,15,20,2,3,900,worked,"
                        "45804.42,229022.1,,,,,\n"
                        "x,,,,,,,,1,2,150,bad,,,,,,,d: Insert d value; h: Insert h value\n");
    // The quoted line break puts the bad row on line 4.
    EXPECT_EQ(r.report.rowErrors,
              std::vector<std::string>{"line 4: d: Insert d value; h: Insert h value"});
}

// An unclosed quote takes the rest of the input into one field: nothing after it is screened.
TEST(ScreenCsv, UnterminatedQuoteIsOneBadRow) {
    const RunOutcome r = run(kHeader + "\n\"s,150,1,1,10,,,,,,,\ngood,150,1,1,10,,,,,,,\n");
    EXPECT_EQ(r.status, k52::screen::kSomeRowsFailed);
    EXPECT_EQ(r.report.rowErrors,
              std::vector<std::string>{
                  "line 2: id: Quoted field not closed before the end of the input"});
    EXPECT_EQ(r.output, kOutputHeader + "\n\"s,150,1,1,10,,,,,,,\ngood,150,1,1,10,,,,,,,\n\""
                                        ",,,,,,,,,,,,,,,,,,id: Quoted field not closed before the "
                                        "end of the input\n");
}

TEST(ScreenCsv, AllRowsScreened) {
    const RunOutcome r = run(kHeader + "\na,150,1,1,10,,,,,,,2000\n\nb,900,3,2,20,15,,30,-10,,,\n");
    EXPECT_EQ(r.status, k52::screen::kAllRowsScreened);
    EXPECT_EQ(r.output, kOutputHeader + "\na,150,1,1,10,,,,,,,2000,1608.5,8042.48,assess,"
                                        "compliant,1.244,0.2487,\nb,900,3,2,20,15,,30,-10,,,,"
                                        "45804.42,229022.1,,,,,\n");
    EXPECT_TRUE(r.report.rowErrors.empty());
}

TEST(ScreenCsv, HeaderOnlyIsAScreenedEmptyFile) {
    const RunOutcome r = run(kHeader + "\n");
    EXPECT_EQ(r.status, k52::screen::kAllRowsScreened);
    EXPECT_EQ(r.output, kOutputHeader + "\n");
}

struct Unusable {
    std::string input;
    const char* message;
};

TEST(ScreenCsv, UnusableInputWritesNothing) {
    const Unusable cases[] = {
        {"", "the input is empty: it needs a header row"},
        {"\n\r\n", "the input is empty: it needs a header row"},
        {"id,frequency_mhz\n1,150\n",
         "the header has no column \"accessibility\"; its columns are \"id\", \"frequency_mhz\""},
        {"\"id\"x,frequency_mhz\n", "the header row has broken quoting"},
    };
    for (const Unusable& c : cases) {
        const RunOutcome r = run(c.input);
        EXPECT_EQ(r.status, k52::screen::kInputUnusable);
        EXPECT_EQ(r.output, "");
        EXPECT_EQ(r.report.fatals, std::vector<std::string>{c.message});
    }
}

} // namespace
