// SPDX-License-Identifier: Apache-2.0
#include "calc/numberreading.h"
#include "cli/csvreader.h"
#include "cli/rowscreener.h"
#include "cli/screening.h"
#include "tests/cli/testio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using k52::screen::screenCsv;
using k52::screen::testing::StringSink;
using k52::screen::testing::StringSource;

// Collects what screenCsv() reports, in the order of the calls, so that a test can compare whole
// lists afterwards. The messages arrive as views and are copied into strings, which lets them be
// read after the run has ended.
class RecordingReport : public k52::screen::ScreeningReport {
public:
    // The line is put in front of the message, so one comparison checks both.
    void rowError(std::uint64_t line, std::string_view error) override {
        rowErrors.push_back("line " + std::to_string(line) + ": " + std::string(error));
    }
    // Progress calls are ignored; no test here depends on how often they come.
    void progress(std::uint64_t, std::uint64_t, std::size_t) override {}
    void fatal(std::string_view message) override { fatals.emplace_back(message); }
    void note(std::string_view message) override { notes.emplace_back(message); }

    std::vector<std::string> rowErrors;
    std::vector<std::string> fatals;
    std::vector<std::string> notes;
};

// Holds everything a finished run leaves behind: its exit status, the text written to the output
// and the reports.
struct RunOutcome {
    int status;
    std::string output;
    RecordingReport report;
};

// Screens a text held in memory from start to end. Source and sink exist only during the call, so
// the output is copied out before they go. A site summary has its own sink, which the caller hands
// over through the options and has to keep alive.
RunOutcome run(const std::string& input, const k52::screen::ScreeningOptions& options = {}) {
    StringSource source(input);
    StringSink sink;
    RunOutcome r;
    r.status = screenCsv(source, sink, r.report, options);
    r.output = sink.text;
    return r;
}

// The output row after the header.
std::string firstRow(const std::string& output) {
    // Both searches look for plain line feeds, so this works only for rows without a line break
    // inside a quoted field. For empty output find gives npos, adding 1 wraps it to 0, and the
    // result is an empty string.
    const std::size_t start = output.find('\n') + 1;
    return output.substr(start, output.find('\n', start) + 1 - start);
}

const std::string kHeader =
    "id,frequency_mhz,accessibility,directivity,h,h2,a,d,sidelobe_db,tilt_deg,beamwidth_deg,eirp_w";
const std::string kOutputHeader = kHeader +
                                  ",general_public_w,occupational_w,verdict_general_public,"
                                  "verdict_occupational,ratio_general_public,ratio_occupational,"
                                  "eirp_used_w,error,note";

// The row must contain no line break, since the test finds the end of the output row by the next
// line feed, and the error must contain no double quote, since the test does not double them.
struct BadRow {
    const char* name;
    const char* row;   // after the header, on line 2
    const char* error; // the error column
    friend void PrintTo(const BadRow& c, std::ostream* out) { *out << c.name; }
};

// Apart from the rows meant to have several problems, each holds a single one, so that the error
// column has one known text. Category2HighGain, for example, fills h, d and sidelobe_db to leave
// only the missing formula. When several values are missing, the messages come in the order d, h,
// h2, which is not the order of the header. Field counts are checked against the header: s,150,1
// has 3 fields where 12 are needed.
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
    EXPECT_TRUE(r.output.substr(badRow, goodRow - badRow).ends_with(",,,,,,,," + error + ",\n"))
        << r.output;
    EXPECT_EQ(r.output.substr(goodRow), "good,150,1,1,10,,,,,,,,1608.5,8042.48,,,,,,,\n");
}

INSTANTIATE_TEST_SUITE_P(Rows, BadRowTest, ::testing::ValuesIn(kBadRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenCsv, CopiesTheInputColumnsInTheirOrderAndAddsTheResults) {
    const RunOutcome r =
        run("remark,beamwidth_deg,tilt_deg,sidelobe_db,d,a,h2,h,directivity,"
            "accessibility,frequency_mhz,id\r\n"
            "\"multi\r\nline, \"\"quoted\"\"\",,,-10,30,,15,20,2,3,\"900\",worked\r\n"
            "x,,,,,,,,1,2,150,bad\r\n");
    EXPECT_EQ(r.status, k52::screen::kSomeRowsFailed);
    EXPECT_EQ(r.output, "remark,beamwidth_deg,tilt_deg,sidelobe_db,d,a,h2,h,directivity,"
                        "accessibility,frequency_mhz,id,general_public_w,occupational_w,"
                        "verdict_general_public,verdict_occupational,ratio_general_public,"
                        "ratio_occupational,eirp_used_w,error,note\n"
                        "\"multi\r\nline, \"\"quoted\"\"\",,,-10,30,,15,20,2,3,900,worked,"
                        "45804.42,229022.1,,,,,,,\n"
                        "x,,,,,,,,1,2,150,bad,,,,,,,,d: Insert d value; h: Insert h value,\n");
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
                                        ",,,,,,,,,,,,,,,,,,,id: Quoted field not closed before the "
                                        "end of the input,\n");
}

TEST(ScreenCsv, AllRowsScreened) {
    const RunOutcome r = run(kHeader + "\na,150,1,1,10,,,,,,,2000\n\nb,900,3,2,20,15,,30,-10,,,\n");
    EXPECT_EQ(r.status, k52::screen::kAllRowsScreened);
    EXPECT_EQ(r.output, kOutputHeader + "\na,150,1,1,10,,,,,,,2000,1608.5,8042.48,assess,"
                                        "compliant,1.244,0.2487,2000,,\nb,900,3,2,20,15,,30,-10,"
                                        ",,,45804.42,229022.1,,,,,,,\n");
    EXPECT_TRUE(r.report.rowErrors.empty());
}

TEST(ScreenCsv, HeaderOnlyIsAScreenedEmptyFile) {
    // No data rows is not an error: the output then consists of the extended header alone.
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
        EXPECT_EQ(r.status, k52::screen::kRunFailed);
        EXPECT_EQ(r.output, "");
        EXPECT_EQ(r.report.fatals, std::vector<std::string>{c.message});
    }
}

// A record beyond the limit stops the run where it starts, whether it is the header or a row.
TEST(ScreenCsv, RecordLongerThanTheLimitStopsTheRun) {
    const std::string header = "frequency_mhz,accessibility,directivity,h\n";
    const std::string longCell(80, '1');
    k52::screen::ScreeningOptions options;
    options.recordLimit = 64;
    options.bufferSize = 16;
    const RunOutcome row = run(header + "150,1,1,10\n\n150,1,1," + longCell + "\n", options);
    EXPECT_EQ(row.status, k52::screen::kRunFailed);
    EXPECT_EQ(
        row.report.fatals,
        std::vector<std::string>{
            "line 4: the record is longer than 64 bytes, the most that is read as one record"});
    const RunOutcome headerRow = run(longCell + header, options);
    EXPECT_EQ(headerRow.status, k52::screen::kRunFailed);
    EXPECT_EQ(headerRow.output, "");
    EXPECT_EQ(
        headerRow.report.fatals,
        std::vector<std::string>{
            "line 1: the record is longer than 64 bytes, the most that is read as one record"});
}

// A screened file screened again gets this run's results in place of the old ones, whatever
// the old ones said and wherever they stand, and the user is told.
// A note column of the user's own is neither dropped nor doubled: the run stops before writing.
TEST(ScreenCsv, OwnNoteColumnIsRefused) {
    const RunOutcome r = run("id,frequency_mhz,accessibility,directivity,h,Note\na,150,1,1,10,x\n");
    EXPECT_EQ(r.status, k52::screen::kRunFailed);
    EXPECT_EQ(
        r.report.fatals,
        std::vector<std::string>{
            "the input has a column \"note\" of its own, which k52-screen writes: rename it"});
    EXPECT_EQ(r.output, "");
}

TEST(ScreenCsv, ResultColumnsOfAnEarlierRunAreReplaced) {
    const std::string input = kHeader + "\ns1,150,2,1,12,,,5,,,,100\ns2,150,2,1,12,,,,,,,\n";
    const RunOutcome first = run(input);
    ASSERT_EQ(first.status, k52::screen::kSomeRowsFailed);
    ASSERT_TRUE(first.report.notes.empty());
    const RunOutcome again = run(first.output);
    EXPECT_EQ(again.status, first.status);
    EXPECT_EQ(again.output, first.output);
    EXPECT_EQ(
        again.report.notes,
        std::vector<std::string>{
            "the input already has result columns (general_public_w, occupational_w, "
            "verdict_general_public, verdict_occupational, ratio_general_public, "
            "ratio_occupational, eirp_used_w, error, note): they are replaced by this run's"});

    const RunOutcome edited = run("id,General_Public_W,frequency_mhz,accessibility,directivity,h,"
                                  "d,eirp_w, ERROR \ns1,1e9,150,2,1,12,5,100,\"old, stale\"\n");
    EXPECT_EQ(edited.status, k52::screen::kAllRowsScreened);
    EXPECT_EQ(edited.output, "id,frequency_mhz,accessibility,directivity,h,d,eirp_w,"
                             "general_public_w,occupational_w,verdict_general_public,"
                             "verdict_occupational,ratio_general_public,ratio_occupational,"
                             "eirp_used_w,error,note\n"
                             "s1,150,2,1,12,5,100,157.08,785.4,compliant,compliant,0.6367,0.1274,"
                             "100,,\n");
    EXPECT_EQ(edited.report.notes,
              std::vector<std::string>{"the input already has result columns (General_Public_W, "
                                       " ERROR ): they are replaced by this run's"});
}

// Numbers are read with the file's usual decimal mark (the point after a comma delimiter, the
// comma after a semicolon, none for a tab) or the declared one; a number that may hold a group
// mark as well as a decimal mark is a row error, never a value. Each case sets one cell of a row
// (h = 20.5, h2 = 15, d = 30, sidelobe_db = -10 and eirp_w = 18000 otherwise) and gives what the
// results must equal: those of the same row with a plain number written without any mark, or an
// error.
struct MarkCase {
    // One cell written with marks, and either the mark-free number it must equal or the error it
    // must cause. The test runs both spellings through the same kind of file and compares the
    // results, so no threshold has to be worked out for each case.
    const char* name;
    char delimiter;
    std::optional<char> inputDecimal; // --input-decimal-comma or --input-decimal-point
    const char* column;
    std::string text;  // as it stands in the file
    // Fractions are written with an exponent, such as 205e-1 for 20.5, so that their reading
    // cannot depend on a decimal convention.
    std::string plain; // the number without marks; empty: `error` is the row's error
    std::string error = {};
    friend void PrintTo(const MarkCase& c, std::ostream* out) { *out << c.name; }
};

// The message shows the cell's text after the CSV quotes have been removed, so a cell "1,500" in
// quotes is passed here as plain 1,500.
std::string ambiguous(const std::string& column, const std::string& text) {
    return column + ": ambiguous number " + text +
           ": give --input-decimal-comma or --input-decimal-point";
}

// Undeclared, a single mark that is not the file's usual one is ambiguous before exactly three
// digits: 60.000 after a semicolon may mean 60 or 60000. Before one or four digits it cannot be a
// group mark and is read as decimal, as in 947.5. With both marks present, the last is the decimal
// one: 18.000,5 is 18000.5. A declared mark settles the matter, and the other mark may then only
// separate groups of three. Column a is not read for accessibility 3, so its ambiguous text does
// no harm.
const MarkCase kMarkCases[] = {
    {"SemicolonThousandsPoint", ';', {}, "eirp_w", "60.000", "", ambiguous("eirp_w", "60.000")},
    {"SemicolonDecimalPointBeforeThreeDigits",
     ';',
     {},
     "h",
     "12.500",
     "",
     ambiguous("h", "12.500")},
    {"SemicolonNegativeBeforeThreeDigits",
     ';',
     {},
     "sidelobe_db",
     "-10.000",
     "",
     ambiguous("sidelobe_db", "-10.000")},
    {"SemicolonDecimalPointBeforeOneDigit", ';', {}, "frequency_mhz", "947.5", "9475e-1"},
    {"SemicolonDecimalPointBeforeFourDigits", ';', {}, "h", "20.5000", "205e-1"},
    {"SemicolonUsualComma", ';', {}, "h", "40,725", "40725e-3"},
    {"SemicolonBothMarks", ';', {}, "eirp_w", "18.000,5", "180005e-1"},
    {"SemicolonUnusedColumnIsNotRead", ';', {}, "a", "12.500", "18000"},
    {"CommaUsualPoint", ',', {}, "h", "40.725", "40725e-3"},
    {"CommaQuotedCommaBeforeThreeDigits",
     ',',
     {},
     "eirp_w",
     "\"1,500\"",
     "",
     ambiguous("eirp_w", "1,500")},
    {"CommaQuotedDecimalComma", ',', {}, "h", "\"20,5\"", "205e-1"},
    {"CommaQuotedBothMarks", ',', {}, "eirp_w", "\"18,000.5\"", "180005e-1"},
    {"TabPointBeforeThreeDigits", '\t', {}, "h", "40.725", "", ambiguous("h", "40.725")},
    {"TabCommaBeforeThreeDigits", '\t', {}, "h", "40,725", "", ambiguous("h", "40,725")},
    {"TabPointBeforeOneDigit", '\t', {}, "h", "20.5", "205e-1"},
    {"TabBothMarks", '\t', {}, "eirp_w", "18.000,5", "180005e-1"},
    {"DeclaredCommaGroupPoint", ';', ',', "eirp_w", "60.000", "60000"},
    {"DeclaredCommaBothMarks", ';', ',', "eirp_w", "1.234,5", "12345e-1"},
    {"DeclaredCommaTwoGroups", ';', ',', "eirp_w", "1.234.567,8", "12345678e-1"},
    {"DeclaredCommaInATabFile", '\t', ',', "h", "40,725", "40725e-3"},
    {"DeclaredPointGroupComma", ';', '.', "eirp_w", "60,000", "60000"},
    {"DeclaredPointInASemicolonFile", ';', '.', "h", "12.500", "125e-1"},
    {"DeclaredPointQuotedGroups", ',', '.', "eirp_w", "\"1,234.5\"", "12345e-1"},
    {"DeclaredCommaRefusesAPointDecimal", ';', ',', "frequency_mhz", "947.5", "",
     "frequency_mhz: invalid number 947.5: with --input-decimal-comma \".\" only groups digits "
     "in threes"},
    {"DeclaredPointRefusesACommaDecimal", ';', '.', "h", "20,5", "",
     "h: invalid number 20,5: with --input-decimal-point \",\" only groups digits in threes"},
    {"BothMarksBadGroup", ';', {}, "eirp_w", "18.00,5", "", "eirp_w: Invalid EIRP value"},
    {"NotANumberKeepsItsMessage", ';', {}, "eirp_w", "x.500", "", "eirp_w: Invalid EIRP value"},
    {"MissingCellKeepsItsMessage", ';', {}, "d", "", "", "d: Insert d value"},
};

// The results of a row with one cell set to `text` (or to nothing), by the CSV reader.
std::vector<std::string> resultsOf(const MarkCase& c, const std::string& text) {
    // Both lists are parallel. The row is accessibility 3 with directivity 2, which reads h, h2, d
    // and sidelobe_db; column a is present but unused, for the case that checks that such a cell
    // is left unread.
    const std::string columns[] = {
        "frequency_mhz", "accessibility", "directivity", "h", "h2", "d", "sidelobe_db", "a",
        "eirp_w"};
    const std::string cells[] = {"9475e-1", "3", "2", "205e-1", "15", "30", "-10", "", "18000"};
    std::string input;
    std::string row;
    for (std::size_t i = 0; i < std::size(columns); ++i) {
        input += (i == 0 ? "" : std::string(1, c.delimiter)) + columns[i];
        row += (i == 0 ? "" : std::string(1, c.delimiter)) +
               (columns[i] == c.column ? text : cells[i]);
    }
    // The input's decimal mark is passed on only if the case declares one; an empty optional
    // leaves the choice to the file's delimiter.
    k52::screen::ScreeningOptions options;
    options.inputDecimalSeparator = c.inputDecimal;
    const RunOutcome r = run(input + "\n" + row + "\n", options);
    // The output row is parsed, not split at the delimiter, because results can be quoted: in a
    // comma file the error about 1,500 contains a comma itself. The delimiter must be set before
    // the first record is read.
    StringSource source(firstRow(r.output));
    k52::screen::CsvReader reader(source);
    reader.setDelimiter(c.delimiter);
    EXPECT_EQ(reader.next(), k52::screen::CsvReader::Result::record);
    // The first nine fields are the copied input. They are left out since they differ between the
    // two spellings; what remains are the seven result columns.
    return {reader.fields().begin() + std::size(columns), reader.fields().end()};
}

class MarkTest : public ::testing::TestWithParam<MarkCase> {};

TEST_P(MarkTest, ReadsTheNumberOrRefusesIt) {
    const MarkCase& c = GetParam();
    std::vector<std::string> results = resultsOf(c, c.text);
    ASSERT_EQ(results.size(), k52::screen::kResultColumns.size());
    if (c.plain.empty()) {
        std::vector<std::string> refused(k52::screen::kResultColumns.size());
        refused[k52::screen::resultColumn("error")] = c.error;
        EXPECT_EQ(results, refused);
        return;
    }
    // The EIRP used is the same number, written as the core read it.
    constexpr std::size_t eirpUsed = k52::screen::resultColumn("eirp_used_w");
    std::vector<std::string> plain = resultsOf(c, c.plain);
    EXPECT_EQ(k52::readFieldValue(results[eirpUsed]), k52::readFieldValue(plain[eirpUsed]));
    results[eirpUsed] = plain[eirpUsed];
    EXPECT_EQ(results, plain);
    EXPECT_EQ(results[7], "");
    EXPECT_NE(results[0], "");
}

INSTANTIATE_TEST_SUITE_P(Numbers, MarkTest, ::testing::ValuesIn(kMarkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One input per way of writing a header. The expected status is given as a number: 0 for all rows
// screened, 1 for some rows failed, 2 for unusable input.
struct HeaderLine {
    const char* name;
    std::string input;             // a header line and one row
    std::optional<char> delimiter; // given; none: detected
    int status;
    std::string outcome; // the first output row, or the fatal message when the status is 2
    friend void PrintTo(const HeaderLine& c, std::ostream* out) { *out << c.name; }
};

const HeaderLine kHeaderLines[] = {
    {"Comma",
     "frequency_mhz,accessibility,directivity,h,d\n150,2,1,12,5\n",
     {},
     0,
     "150,2,1,12,5,157.08,785.4,,,,,,,\n"},
    {"Semicolon",
     "frequency_mhz;accessibility;directivity;h;d\n150;2;1;12;5\n",
     {},
     0,
     "150;2;1;12;5;157,08;785,4;;;;;;;\n"},
    {"Tab",
     "frequency_mhz\taccessibility\tdirectivity\th\td\n150\t2\t1\t12\t5\n",
     {},
     0,
     "150\t2\t1\t12\t5\t157.08\t785.4\t\t\t\t\t\t\t\n"},
    {"CarriageReturnLineEnds",
     "frequency_mhz;accessibility;directivity;h;d\r150;2;1;12;5\r",
     {},
     0,
     "150;2;1;12;5;157,08;785,4;;;;;;;\n"},
    {"DelimiterOnlyRowsAreSkipped",
     "frequency_mhz,accessibility,directivity,h,d\n,,,,\n150,2,1,12,5\n,,,,\n,,,,\n",
     {},
     0,
     "150,2,1,12,5,157.08,785.4,,,,,,,\n"},
    {"MixedCase",
     "Frequency_MHz,ACCESSIBILITY,Directivity,H,D\n150,2,1,12,5\n",
     {},
     0,
     "150,2,1,12,5,157.08,785.4,,,,,,,\n"},
    {"Spaces",
     " frequency_mhz ; accessibility;directivity ;\th; d \r\n150;2;1;12;5\r\n",
     {},
     0,
     "150;2;1;12;5;157,08;785,4;;;;;;;\n"},
    // A semicolon header with commas in its names: the semicolon finds more of them.
    {"SemicolonWithCommasInNames",
     "note, free;frequency_mhz;accessibility;directivity;h\nx;150;1;1;10\n",
     {},
     0,
     "x;150;1;1;10;1608,5;8042,48;;;;;;;\n"},
    {"MissingUnusedColumn",
     "frequency_mhz,accessibility,directivity,h\n150,1,1,10\n",
     {},
     0,
     "150,1,1,10,1608.5,8042.48,,,,,,,\n"},
    {"MissingNeededColumn",
     "frequency_mhz,accessibility,directivity,h\n150,2,1,12\n",
     {},
     1,
     "150,2,1,12,,,,,,,,d: Insert d value,\n"},
    // The range's label may stand for the frequency where the formula needs none.
    {"RangeLabelWithoutFrequency",
     "frequency_range,accessibility,directivity,h\n100 - 400 MHz,1,1,10\n",
     {},
     0,
     "100 - 400 MHz,1,1,10,1608.5,8042.48,,,,,,,\n"},
    {"MissingColumnEveryRowNeeds",
     "frequency_mhz;accessibility;directivity;d\n150;2;1;5\n",
     {},
     2,
     "the header has no column \"h\"; its columns are \"frequency_mhz\", \"accessibility\", "
     "\"directivity\", \"d\""},
    {"GivenDelimiterThatDoesNotSplitIt", "frequency_mhz;accessibility;directivity;h\n150;1;1;10\n",
     ',', 2,
     "the header has no column \"frequency_mhz\"; its columns are "
     "\"frequency_mhz;accessibility;directivity;h\""},
    {"GivenDelimiter", "frequency_mhz|accessibility|directivity|h\n150|1|1|10\n", '|', 0,
     "150|1|1|10|1608.5|8042.48|||||||\n"},
    {"NamedTwice",
     "frequency_mhz,accessibility,directivity,h,H \n150,1,1,10,10\n",
     {},
     2,
     "the header names the column \"h\" twice"},
};

class HeaderLineTest : public ::testing::TestWithParam<HeaderLine> {};

TEST_P(HeaderLineTest, GivesItsOutcome) {
    const HeaderLine& c = GetParam();
    k52::screen::ScreeningOptions options;
    options.delimiter = c.delimiter;
    const RunOutcome r = run(c.input, options);
    EXPECT_EQ(r.status, c.status);
    if (c.status == k52::screen::kRunFailed) {
        EXPECT_EQ(r.report.fatals, std::vector<std::string>{c.outcome});
        EXPECT_EQ(r.output, "");
    } else {
        EXPECT_TRUE(r.report.fatals.empty());
        EXPECT_EQ(firstRow(r.output), c.outcome) << r.output;
    }
}

INSTANTIATE_TEST_SUITE_P(Headers, HeaderLineTest, ::testing::ValuesIn(kHeaderLines),
                         [](const auto& info) { return std::string(info.param.name); });

// A decimal comma is read in any cell, unquoted where the delimiter allows it, and the output
// follows the input's convention unless told otherwise.
TEST(ScreenCsv, DecimalCommasInAndOut) {
    const std::string semicolon = "frequency_mhz;accessibility;directivity;sidelobe_db;h;h2;d;"
                                  "eirp_w\n912,5;3;2;-10,0;20;15;30,0;30000,5\n";
    const std::string comma = "frequency_mhz,accessibility,directivity,sidelobe_db,h,h2,d,"
                              "eirp_w\n\"912,5\",3,2,-10.0,20,15,30,30000.5\n";
    const std::string tab = "frequency_mhz\taccessibility\tdirectivity\tsidelobe_db\th\th2\td\t"
                            "eirp_w\n912,5\t3\t2\t-10\t20\t15\t30\t30000,5\n";
    struct Case {
        const std::string& input;
        std::optional<char> decimalSeparator;
        std::string row;
    };
    const Case cases[] = {
        {semicolon,
         {},
         "912,5;3;2;-10,0;20;15;30,0;30000,5;46440,59;232202,97;compliant;compliant;"
         "0,646;0,1292;30000,5;;\n"},
        {semicolon, '.',
         "912,5;3;2;-10,0;20;15;30,0;30000,5;46440.59;232202.97;compliant;"
         "compliant;0.646;0.1292;30000.5;;\n"},
        {comma,
         {},
         "\"912,5\",3,2,-10.0,20,15,30,30000.5,46440.59,232202.97,compliant,compliant,"
         "0.646,0.1292,30000.5,,\n"},
        {comma, ',',
         "\"912,5\",3,2,-10.0,20,15,30,30000.5,\"46440,59\",\"232202,97\",compliant,"
         "compliant,\"0,646\",\"0,1292\",\"30000,5\",,\n"},
        {tab,
         {},
         "912,5\t3\t2\t-10\t20\t15\t30\t30000,5\t46440.59\t232202.97\tcompliant\tcompliant\t"
         "0.646\t0.1292\t30000.5\t\t\n"},
    };
    for (const Case& c : cases) {
        k52::screen::ScreeningOptions options;
        options.decimalSeparator = c.decimalSeparator;
        const RunOutcome r = run(c.input, options);
        EXPECT_EQ(r.status, k52::screen::kAllRowsScreened);
        EXPECT_EQ(firstRow(r.output), c.row);
    }
}

struct SitesCase {
    const char* name;
    std::string rows; // after the header "site,frequency_mhz,accessibility,directivity,h,d,eirp_w"
    // One line per site, in the order in which the sites first appear. The ratios of a site's rows
    // are added before rounding: three rows of 60 W give 180 / 157.08 = 1.1459..., printed as
    // 1.146 and therefore assess, though each row alone is compliant. A single row without a
    // usable ratio leaves the sums and verdicts empty, because a partial sum would understate the
    // site. Rows without a name are counted together but not added up, since they need not belong
    // to one site.
    std::string summary; // after the summary's header
    friend void PrintTo(const SitesCase& c, std::ostream* out) { *out << c.name; }
};

// Category 2 dipoles at 150 MHz, h = 12, d = 5: thresholds 157.08 and 785.4 W.
const SitesCase kSites[] = {
    {"AllCompliant", "A,150,2,1,12,5,50\nA,150,2,1,12,5,50\nB,150,2,1,12,5,100\n",
     "A,2,2,0.6367,0.1274,compliant,compliant,,0.3633,0.8726\n"
     "B,1,1,0.6367,0.1274,compliant,compliant,,0.3633,0.8726\n"},
    // Each row passes on its own; together they do not.
    {"EachCompliantButNotTheSum",
     "roof,150,2,1,12,5,60\nroof,150,2,1,12,5,60\nroof,150,2,1,12,5,60\n",
     "roof,3,3,1.146,0.2292,assess,compliant,,none,0.7708\n"},
    // 109.956 + 31.416 + 15.708 W is 0.7 + 0.2 + 0.1 of 157.08 W: exactly 1, short of it in
    // floating point.
    {"SumOfExactlyOne", "s,150,2,1,12,5,109.956\ns,150,2,1,12,5,31.416\ns,150,2,1,12,5,15.708\n",
     "s,3,3,1,0.2,assess,compliant,,none,0.8\n"},
    // The sums are exact: rows of exactly 1e-5 of 2 513.27 W each (category 1, h = 12), 0.9 and
    // 15 625 x 6.4e-6 of it, 0.1 and 0.2 of it, and 1 + 9.1e-17 that adds up to 1 in floating
    // point; worked out with exact fractions.
    {"HundredThousandRowsMakeExactlyOne",
     [] {
         std::string rows;
         for (int i = 0; i < 100'000; ++i) {
             rows += "big,150,1,1,12,,0.0251327\n";
         }
         return rows;
     }(),
     "big,100000,100000,1,0.2,assess,compliant,,none,0.8\n"},
    {"MixedRowsMakeExactlyOne",
     [] {
         std::string rows = "m,150,1,1,12,,2261.943\n";
         for (int i = 0; i < 15'625; ++i) {
             rows += "m,150,1,1,12,,0.016084928\n";
         }
         return rows;
     }(),
     "m,15626,15626,1,0.2,assess,compliant,,none,0.8\n"},
    {"TenthAndTwoTenths", "t,150,1,1,12,,251.327\nt,150,1,1,12,,502.654\n",
     "t,2,2,0.3,0.06,compliant,compliant,,0.7,0.94\n"},
    {"JustAboveOne", "s,150,2,1,12,5,100\ns,150,1,1,12,,913.276366182837\n",
     "s,2,2,1.001,0.2,assess,compliant,,none,0.8\n"},
    // A site of one transmitter agrees with its row, also where the EIRP has more digits than a
    // double holds.
    {"OneRowJustBelowItsThreshold", "s,150,2,1,12,5,157.07999999999845\n",
     "s,1,1,0.999999999999991,0.2,compliant,compliant,,0,0.8\n"},
    {"OneRowWrittenBelowTheThreshold", "w,150,1,1,12,,2513.2699999999999999\n",
     "w,1,1,0.99999999999999999997,0.2,compliant,compliant,,0,0.8\n"},
    {"RowsNeedNotBeAdjacent", "A,150,2,1,12,5,100\nB,150,2,1,12,5,10\nA,150,2,1,12,5,100\n",
     "A,2,2,1.274,0.2547,assess,compliant,,none,0.7453\n"
     "B,1,1,0.06367,0.01274,compliant,compliant,,0.9363,0.9872\n"},
    {"OneRowUnscreened", "A,150,2,1,12,5,10\nA,150,2,1,12,5,\nA,150,2,1,12,5,\n",
     "A,3,1,,,,,not screened: line 3 (no eirp_w) and 1 more row,,\n"},
    {"RowsUnscreenedAfterTheFirst",
     "A,150,2,1,12,5,\nA,150,2,1,12,5,10\nA,150,2,1,12,,10\nA,150,2,1,12,5,\n",
     "A,4,1,,,,,not screened: line 2 (no eirp_w) and 2 more rows,,\n"},
    {"OneBadRow", "A,150,2,1,12,,10\nA,150,2,1,12,5,10\n",
     "A,2,1,,,,,not screened: line 2 (no threshold),,\n"},
    // A category 1 dipole at h = 2 m has thresholds of 0 W: an EIRP is never below them, and the
    // ratio is infinite.
    {"ZeroThreshold", "A,150,1,1,2,,10\n", "A,1,0,,,,,not screened: line 2 (no finite ratio),,\n"},
    {"SiteNamesTrimmed", "A ,150,2,1,12,5,10\n\tA,150,2,1,12,5,10\n",
     "A,2,2,0.1274,0.02547,compliant,compliant,,0.8726,0.9745\n"},
    {"NoSiteName", "A,150,2,1,12,5,10\n,150,2,1,12,5,10\n ,150,2,1,12,5,10\n",
     "A,1,1,0.06367,0.01274,compliant,compliant,,0.9363,0.9872\n"
     ",2,2,,,,,\"rows without a site name, the first on line 3\",,\n"},
};

class SitesTest : public ::testing::TestWithParam<SitesCase> {};

TEST_P(SitesTest, SumsTheRatiosOfEachSite) {
    const SitesCase& c = GetParam();
    StringSource source("site,frequency_mhz,accessibility,directivity,h,d,eirp_w\n" + c.rows);
    StringSink output;
    StringSink sites;
    RecordingReport report;
    k52::screen::ScreeningOptions options;
    options.sites = &sites;
    screenCsv(source, output, report, options);
    EXPECT_EQ(sites.text, "site,transmitters,screened,sum_ratio_general_public,"
                          "sum_ratio_occupational,verdict_general_public,verdict_occupational,"
                          "error,headroom_general_public,headroom_occupational\n" +
                              c.summary);
}

INSTANTIATE_TEST_SUITE_P(Sites, SitesTest, ::testing::ValuesIn(kSites),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenCsv, SiteSummaryNeedsASiteColumn) {
    StringSink sites;
    k52::screen::ScreeningOptions options;
    options.sites = &sites;
    const RunOutcome r = run(kHeader + "\n", options);
    EXPECT_EQ(r.status, k52::screen::kRunFailed);
    EXPECT_EQ(r.report.fatals, std::vector<std::string>{"a site summary needs a column \"site\""});
    EXPECT_EQ(sites.text, "");
}

} // namespace

namespace {

k52::screen::ScreeningOptions solving(k52::Field field) {
    k52::screen::ScreeningOptions options;
    options.solve = field;
    return options;
}

// --solve adds two columns after the results: the sets of the two worked cases of the core's
// tests (a scanned by hand on both sides of Q's valley, h between two valleys), and empty cells
// for a row without an EIRP, a row with an error and a row whose formula does not use the field.
TEST(ScreenCsv, SolveAddsTheCompliantSetsOfTheField) {
    const std::string input = kHeader + "\nx,300,4,2,12,,10,,-10,0,1,40000"
                                        "\ny,300,3,1,20,30,,5,,,,5000"
                                        "\nnoEirp,300,4,2,12,,10,,-10,0,1,"
                                        "\nbad,300,4,2,12,,,,-10,0,1,40000"
                                        "\nnoA,300,1,1,20,,,,,,,5000\n";
    const RunOutcome a = run(input, solving(k52::Field::a_txt));
    EXPECT_EQ(a.status, 1);
    EXPECT_EQ(a.output,
              kOutputHeader + ",compliant_a_general_public,compliant_a_occupational\n" +
                  "x,300,4,2,12,,10,,-10,0,1,40000,25132.74,125663.71,assess,compliant,1.592,"
                  "0.3184,40000,,,<=4.92|>=20.31,any\n"
                  "y,300,3,1,20,30,,5,,,,5000,3926.99,19634.95,assess,compliant,1.274,0.2547,5000,"
                  ",,,\n"
                  "noEirp,300,4,2,12,,10,,-10,0,1,,25132.74,125663.71,,,,,,,,,\n"
                  "bad,300,4,2,12,,,,-10,0,1,40000,,,,,,,,a: Insert a value,,,\n"
                  "noA,300,1,1,20,,,,,,,5000,8143.01,40715.04,compliant,compliant,0.6141,0.1229,"
                  "5000,,,,\n");
    const RunOutcome h = run(input, solving(k52::Field::h_txt));
    EXPECT_NE(h.output.find(",,16.11..19.22|>=40.78,8.31..23.82|>=36.18\n"), std::string::npos)
        << h.output;
}

// An EIRP written with more digits than a double holds is weighed on its digits, as the row's
// verdict is: 5003.72999999999999999 W (the double 5003.73) is below the 5,003.73 W that
// h = 16.11 m gives, so the set of h starts there, not at 16.12 m.
TEST(ScreenCsv, SolveWeighsTheEirpAsWritten) {
    const RunOutcome h = run(kHeader + "\ny,300,3,1,20,30,,5,,,,5003.72999999999999999\n",
                             solving(k52::Field::h_txt));
    EXPECT_NE(h.output.find(",16.11..19.22|"), std::string::npos) << h.output;
}

// Bounds are written with the output's decimal separator, as thresholds are.
TEST(ScreenCsv, SolveWritesBoundsWithTheDecimalComma) {
    const std::string input = "id;frequency_mhz;accessibility;directivity;h;a;sidelobe_db;"
                              "tilt_deg;beamwidth_deg;eirp_w\nx;300;4;2;12;10;-10;0;1;40000\n";
    const RunOutcome r = run(input, solving(k52::Field::a_txt));
    EXPECT_TRUE(r.output.ends_with(";<=4,92|>=20,31;any\n")) << r.output;
}

// The sets of an earlier run with --solve, of any field, are result columns too: a file solved
// for h and screened again for a carries no stale set of h.
TEST(ScreenCsv, SolvedColumnsOfAnEarlierRunAreReplaced) {
    const std::string input = kHeader + "\nx,300,4,2,12,,10,,-10,0,1,40000\n";
    const RunOutcome first = run(input, solving(k52::Field::h_txt));
    const RunOutcome again = run(first.output, solving(k52::Field::a_txt));
    EXPECT_EQ(again.output, run(input, solving(k52::Field::a_txt)).output);
    ASSERT_EQ(again.report.notes.size(), 1U);
    EXPECT_NE(again.report.notes[0].find("compliant_h_general_public, compliant_h_occupational"),
              std::string::npos)
        << again.report.notes[0];
}

} // namespace
