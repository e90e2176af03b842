// SPDX-License-Identifier: Apache-2.0
#include "cli/csvreader.h"
#include "cli/csvwriter.h"
#include "tests/cli/testio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using k52::screen::CsvReader;
using k52::screen::testing::StringSource;
using Problem = CsvReader::Problem;

// Feeds CSV text to CsvReader in pieces of various sizes and compares what it reports for each
// record: the fields, the line it starts on and any quoting problem. The main table is run with
// several chunk and buffer sizes, since the result must not depend on where a read happens to
// stop. Later tests reuse that table for records that can be copied unchanged, then cover the
// look-ahead to the first line, the limits on a record's bytes and fields, and a source that
// fails.
struct Record {
    std::vector<std::string> fields;
    std::uint64_t line;
    Problem problem = Problem::none;
    std::size_t problemField = 0;
};

struct ReadCase {
    const char* name;
    // A std::string, not a plain literal, so that a row can contain a zero byte; such a row has to
    // give its length, because the conversion from a literal stops at the first zero.
    std::string input;
    std::vector<Record> records;
    // Last, so that comma rows can leave it out.
    char delimiter = ',';
    friend void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }
};

const ReadCase kCases[] = {
    {"Plain", "a,b\n1,2\n", {{{"a", "b"}, 1}, {{"1", "2"}, 2}}},
    {"NoFinalLineEnd", "a,b\n1,2", {{{"a", "b"}, 1}, {{"1", "2"}, 2}}},
    {"Crlf", "a,b\r\n1,2\r\n", {{{"a", "b"}, 1}, {{"1", "2"}, 2}}},
    {"CrlfWithoutFinalLineFeed", "a,b\r", {{{"a", "b"}, 1}}},
    {"EmptyFields", ",a,\nx,,\n", {{{"", "a", ""}, 1}, {{"x", "", ""}, 2}}},
    {"TrailingComma", "a,\n", {{{"a", ""}, 1}}},
    {"QuotedComma", "\"x,y\",z\n", {{{"x,y", "z"}, 1}}},
    {"DoubledQuotes", "\"he said \"\"hi\"\"\",\"\"\"\"\n", {{{"he said \"hi\"", "\""}, 1}}},
    {"QuotedLineBreaksKeepTheLineCount",
     "\"l1\nl2\r\nl3\",b\r\nnext,1\n",
     {{{"l1\nl2\r\nl3", "b"}, 1}, {{"next", "1"}, 4}}},
    {"QuotedEmptyFieldIsARecord", "\"\"\nb\n", {{{""}, 1}, {{"b"}, 2}}},
    {"BlankLinesAreSkipped", "a\n\n\r\nb\n\n", {{{"a"}, 1}, {{"b"}, 4}}},
    {"ByteOrderMarkIsDropped", "\xEF\xBB\xBFid,h\n", {{{"id", "h"}, 1}}},
    {"QuoteInsideUnquotedFieldIsText", "ab\"c,d\n", {{{"ab\"c", "d"}, 1}}},
    {"CarriageReturnEndsARecord", "a\rb,c\r,d\n", {{{"a"}, 1}, {{"b", "c"}, 2}, {{"", "d"}, 3}}},
    {"CarriageReturnLineEnds",
     "a,b\r1,2\r3,4",
     {{{"a", "b"}, 1}, {{"1", "2"}, 2}, {{"3", "4"}, 3}}},
    {"MixedLineEnds",
     "a\rb\nc\r\nd\r\re\n\nf",
     {{{"a"}, 1}, {{"b"}, 2}, {{"c"}, 3}, {{"d"}, 4}, {{"e"}, 6}, {{"f"}, 8}}},
    {"QuotedCarriageReturnsKeepTheLineCount",
     "\"x\ry\r\r\nz\",b\rnext\r",
     {{{"x\ry\r\r\nz", "b"}, 1}, {{"next"}, 5}}},
    {"QuotedCarriageReturnBeforeTheQuote",
     "\"x\r\"\r\"\r\"\r1\r",
     {{{"x\r"}, 1}, {{"\r"}, 3}, {{"1"}, 5}}},
    {"DelimiterOnlyRowsAreSkipped",
     "a,b\n,\n,,,\r\n,\r1,2\n,,",
     {{{"a", "b"}, 1}, {{"1", "2"}, 5}}},
    {"QuotedEmptyFieldsAreARecord", "\"\",\n,\"\"\n", {{{"", ""}, 1}, {{"", ""}, 2}}},
    {"SpacesAreNotEmpty", ", \n", {{{"", " "}, 1}}},
    {"SemicolonOnlyRowsAreSkipped", "a;b\n;;\n,\n", {{{"a", "b"}, 1}, {{","}, 3}}, ';'},
    {"QuotedAtEndOfInput", "x,\"a\"", {{{"x", "a"}, 1}}},
    {"TextAfterClosingQuote",
     "\"ab\"c,\"d\"\"\"e\nok\n",
     {{{"abc", "d\"e"}, 1, Problem::textAfterClosingQuote, 0}, {{"ok"}, 2}}},
    {"UnterminatedQuote",
     "a,\"bc\nd,e\n",
     {{{"a", "bc\nd,e\n"}, 1, Problem::unterminatedQuote, 1}}},
    {"Semicolon", "a;b,c\n1;\"x;y\"\n", {{{"a", "b,c"}, 1}, {{"1", "x;y"}, 2}}, ';'},
    {"SemicolonDecimalComma", "912,5;-10\r\n", {{{"912,5", "-10"}, 1}}, ';'},
    {"Tab", "a\tb c\n\"t\tab\"\t,\n", {{{"a", "b c"}, 1}, {{"t\tab", ","}, 2}}, '\t'},
    {"Empty", "", {}},
    {"OnlyByteOrderMark", "\xEF\xBB\xBF", {}},
    // Lines are split 16 bytes at a time: delimiters, quotes and line ends on either side of
    // those bounds.
    {"DelimitersAroundBlockBounds",
     std::string(15, 'a') + ",b," + std::string(14, 'c') + ",\n" + std::string(16, 'd') + "\n",
     {{{std::string(15, 'a'), "b", std::string(14, 'c'), ""}, 1}, {{std::string(16, 'd')}, 2}}},
    {"LinesOfBlockLengths",
     "0123456789abcde\n0123456789abcdef\n0123456789abcdefg\n",
     {{{"0123456789abcde"}, 1}, {{"0123456789abcdef"}, 2}, {{"0123456789abcdefg"}, 3}}},
    {"ManyFields",
     "x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x\ny\n",
     {{std::vector<std::string>(40, "x"), 1}, {{"y"}, 2}}},
    {"CarriageReturnAfterTheFirstBlock",
     "0123456789abcdefg\rh,i\n",
     {{{"0123456789abcdefg"}, 1}, {{"h", "i"}, 2}}},
    {"QuoteAfterTheFirstBlock",
     "0123456789abcdefgh,\"x,y\"\nz\n",
     {{{"0123456789abcdefgh", "x,y"}, 1}, {{"z"}, 2}}},
    {"CrlfAfterTheFirstBlock",
     "0123456789abcdef,\r\n1\r\n",
     {{{"0123456789abcdef", ""}, 1}, {{"1"}, 2}}},
    {"SpacesControlAndHighBytes",
     std::string("a b,\xC3\xA9t\xC3\xA9, !#\x01,\x00z\n", 18),
     {{{"a b", "\xC3\xA9t\xC3\xA9", " !#\x01", std::string("\x00z", 2)}, 1}}},
    {"PlainLinesAfterAQuotedLineBreak",
     "\"a\nb\",c\nd,e\nf\n",
     {{{"a\nb", "c"}, 1}, {{"d", "e"}, 3}, {{"f"}, 4}}},
    {"CarriageReturnLinesThenLineFeeds",
     "a\rb\rc\nd\ne",
     {{{"a"}, 1}, {{"b"}, 2}, {{"c"}, 3}, {{"d"}, 4}, {{"e"}, 5}}},
};

// Chunk sizes of the source and buffer sizes of the reader: small ones make every record
// cross a refill and force the buffer to grow.
class CsvReaderTest
    : public ::testing::TestWithParam<std::tuple<ReadCase, std::size_t, std::size_t>> {};

TEST_P(CsvReaderTest, ReadsEveryRecord) {
    const auto& [c, chunk, bufferSize] = GetParam();
    StringSource source(c.input, chunk);
    CsvReader reader(source, bufferSize);
    // Set before the first call to next, so that the first record is already split at the right
    // character.
    reader.setDelimiter(c.delimiter);
    for (const Record& expected : c.records) {
        // Without a record the fields and line below would mean nothing, so the test stops here.
        ASSERT_EQ(reader.next(), CsvReader::Result::record);
        const auto fields = reader.fields();
        // The fields are views, copied into strings so that they can be compared with the expected
        // list.
        EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.end()), expected.fields);
        EXPECT_EQ(reader.line(), expected.line);
        EXPECT_EQ(reader.problem(), expected.problem);
        // The field's index, counted from 0, has a meaning only when there is a problem.
        if (expected.problem != Problem::none) {
            EXPECT_EQ(reader.problemField(), expected.problemField);
        }
    }
    EXPECT_EQ(reader.next(), CsvReader::Result::end);
    // Bytes that appear in no field count as well: the byte order mark, quotes, line ends and
    // skipped lines.
    EXPECT_EQ(reader.bytesConsumed(), c.input.size());
}

// Six runs for each row: three chunk sizes by two buffer sizes. A chunk of 1 separates CR from LF
// and splits the byte order mark; a buffer of 4 is smaller than most records. The size 1 << 20
// exceeds every input, so nothing is split there.
INSTANTIATE_TEST_SUITE_P(Cases, CsvReaderTest,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(1, 3, 1 << 20),
                                            ::testing::Values(4, 1 << 20)),
                         [](const auto& info) {
                             // GoogleTest needs a distinct name for each run, hence the two sizes
                             // after the row's name, as in Plain_chunk3_buffer4.
                             return std::string(std::get<0>(info.param).name) + "_chunk" +
                                    std::to_string(std::get<1>(info.param)) + "_buffer" +
                                    std::to_string(std::get<2>(info.param));
                         });

// A plain record is copied to the output as it stands, so its text must be exactly what the
// writer would make of its fields.
TEST(CsvReader, PlainRecordsAreTheirOwnEncoding) {
    for (const ReadCase& c : kCases) {
        for (const std::size_t bufferSize : {std::size_t{4}, std::size_t{1} << 20}) {
            StringSource source(c.input, 3);
            CsvReader reader(source, bufferSize);
            reader.setDelimiter(c.delimiter);
            while (reader.next() == CsvReader::Result::record) {
                if (!reader.plain()) {
                    continue;
                }
                // A new sink for each record, so that its text is that record's alone.
                k52::screen::testing::StringSink sink;
                k52::screen::CsvWriter writer(sink, c.delimiter);
                for (const std::string_view field : reader.fields()) {
                    writer.field(field);
                }
                writer.endRecord();
                // Hands over whatever the writer still holds before the sink is read.
                writer.flush();
                // rawRecord leaves out the line end, whichever it was, while the writer closes a
                // record with a line feed; the added "\n" makes up for that.
                EXPECT_EQ(std::string(reader.rawRecord()) + "\n", sink.text) << c.name;
            }
        }
    }
}

TEST(CsvReader, OnlyRecordsWithoutQuotesOrCarriageReturnsArePlain) {
    // A carriage return that belongs to the line end does no harm, as it is not part of the
    // record's text. A quote does, even in the middle of a field where it is mere text, since the
    // writer would have to quote that field.
    const std::pair<const char*, bool> cases[] = {
        {"a,b\n", true}, {"a,b\r\n", true},    {"a,b", true},       {"a,\r\n", true},
        {"a,b\r", true}, {"\"a\",b\n", false}, {"a\"b,c\n", false}, {"\"a\rb\",c\n", false},
    };
    for (const auto& [input, plain] : cases) {
        StringSource source(input);
        CsvReader reader(source);
        ASSERT_EQ(reader.next(), CsvReader::Result::record);
        EXPECT_EQ(reader.plain(), plain) << input;
    }
}

// The first line is read ahead whole, however the input arrives, and then read again as the
// first record.
TEST(CsvReader, FirstLineIsReadAheadWithoutBeingConsumed) {
    struct Case {
        std::string input;
        std::string firstLine;
        std::uint64_t line; // where the first record starts; 0: there is none
    };
    const Case cases[] = {
        {"a,b\nc,d\n", "a,b", 1},
        {"\xEF\xBB\xBF"
         "a;b\r\nc;d\r\n",
         "a;b", 1},
        {"\"x\ny\";\"\"\"q\"\nz\n", "\"x\ny\";\"\"\"q\"", 1},
        {"no line end", "no line end", 1},
        {"\n\r\n\"\"\nx\n", "\"\"", 3},
        {"a;b\rc;d\r", "a;b", 1},
        {"\r\ra;b\rc", "a;b", 3},
        {"\"q\rr\";b\rc", "\"q\rr\";b", 1},
        // A quote inside a name is text, so it does not carry the line on to the next one.
        {"a\"b;c\nd\"\n", "a\"b;c", 1},
        {"x\"\";y\nz\n", "x\"\";y", 1},
        {"\"a\"\"\n\";b\nz\n", "\"a\"\"\n\";b", 1},
        {std::string(50, 'h') + "\n1\n", std::string(50, 'h'), 1},
        {"", "", 0},
        {"\n\n", "", 0},
    };
    for (const Case& c : cases) {
        for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 20}) {
            StringSource source(c.input, chunk);
            // Four bytes are fewer than most of these first lines, so the look-ahead has to keep
            // reading and enlarge the buffer while holding on to what it has seen.
            CsvReader reader(source, 4);
            EXPECT_EQ(reader.firstLine(), c.firstLine) << c.input;
            // The order a caller needs: look at the first line, choose the delimiter from it, then
            // read. The delimiter must still take effect for the first record although its bytes
            // are already in the buffer.
            reader.setDelimiter(';');
            if (c.line == 0) {
                // Input without a record gives an empty first line, not a failure, and reading
                // then ends normally.
                EXPECT_EQ(reader.next(), CsvReader::Result::end);
                continue;
            }
            ASSERT_EQ(reader.next(), CsvReader::Result::record) << c.input;
            EXPECT_EQ(reader.line(), c.line);
        }
    }
}

// A record longer than the limit is refused where it starts, however the input arrives, and the
// buffer never has to hold much more than the limit.
TEST(CsvReader, RefusesARecordLongerThanTheLimit) {
    struct Case {
        const char* name;
        std::string input;
        std::size_t records;    // read before the long one
        std::uint64_t longLine; // 0: every record is read
    };
    const Case cases[] = {
        {"AtTheLimit", "0123456789\r\n0123456789\r0123456789", 3, 0},
        {"OneByteOver", "ab\n\n01234567890\nc\n", 1, 3},
        {"NoLineEnd", std::string(100, 'x'), 0, 1},
        {"QuotedLineBreaksCount", "a\n\"01234\n56789\"\n", 1, 2},
        {"StrayQuoteRunsOn", "a,b\n\"c,d\ne,f\ng,h\n", 1, 2},
    };
    for (const Case& c : cases) {
        for (const std::size_t chunk : {std::size_t{1}, std::size_t{4}, std::size_t{1} << 20}) {
            StringSource source(c.input, chunk);
            // Starts with a buffer below the limit, so it has to grow before a record can be
            // refused.
            CsvReader reader(source, 4, 10);
            for (std::size_t i = 0; i < c.records; ++i) {
                ASSERT_EQ(reader.next(), CsvReader::Result::record) << c.name;
            }
            if (c.longLine == 0) {
                EXPECT_EQ(reader.next(), CsvReader::Result::end) << c.name;
                // Reaching the end must not leave the mark of an overlong record behind.
                EXPECT_FALSE(reader.recordTooLong());
                continue;
            }
            EXPECT_EQ(reader.next(), CsvReader::Result::failure) << c.name;
            EXPECT_TRUE(reader.recordTooLong()) << c.name;
            EXPECT_EQ(reader.line(), c.longLine) << c.name;
            EXPECT_EQ(reader.failure(), "the record is longer than 10 bytes, the most that is read "
                                        "as one record")
                << c.name;
        }
    }
}

// A record may have as many fields as the field limit, not one more: in the split of plain lines
// and in the general parser (quotes, carriage returns, a record longer than the buffer), with the
// input in any chunks. The failure names the record's first line.
TEST(CsvReader, FieldLimit) {
    struct Case {
        const char* name;
        std::string input;
        std::size_t records;    // read before the failure, if any
        std::uint64_t wideLine; // 0: every record is read
    };
    // Eight fields, exactly the limit used below; appending ",i" makes nine.
    const std::string eight = "a,b,c,d,e,f,g,h";
    // Inside quotes the eight letters are a single field, and the eight digits after it bring the
    // count to nine. Eight bare commas also delimit nine fields, and the limit applies although a
    // shorter row of that kind would be skipped. Forty commas give 41 fields in a record longer
    // than the 16-byte buffer.
    const Case cases[] = {
        {"AtTheLimit", eight + "\n" + eight + "\n", 2, 0},
        {"OneOver", "x\n" + eight + ",i\ny\n", 1, 2},
        {"OneOverQuoted", "x\n\"" + eight + "\",1,2,3,4,5,6,7,8\n", 1, 2},
        {"OneOverCarriageReturns", "x\r" + eight + ",i\ry\r", 1, 2},
        {"DelimitersOnly", ",,,,,,,,\n", 0, 1},
        {"LongerThanTheBuffer", "x\n" + std::string(40, ',') + "z\n", 1, 2},
    };
    for (const Case& c : cases) {
        for (const std::size_t chunk : {std::size_t{1}, std::size_t{4}, std::size_t{1} << 20}) {
            StringSource source(c.input, chunk);
            // The byte limit of 1000 is far above these inputs, so a failure can come only from
            // the limit of 8 fields.
            CsvReader reader(source, 16, 1000, 8);
            for (std::size_t i = 0; i < c.records; ++i) {
                ASSERT_EQ(reader.next(), CsvReader::Result::record) << c.name << " " << chunk;
            }
            if (c.wideLine == 0) {
                EXPECT_EQ(reader.next(), CsvReader::Result::end) << c.name;
                continue;
            }
            EXPECT_EQ(reader.next(), CsvReader::Result::failure) << c.name << " " << chunk;
            // The same flag serves both limits; the failure text tells which one was passed.
            EXPECT_TRUE(reader.recordTooLong()) << c.name;
            EXPECT_EQ(reader.line(), c.wideLine) << c.name;
            EXPECT_EQ(reader.failure(),
                      "the record has more than 8 fields, the most that is read as one record")
                << c.name;
        }
    }
}

// The look-ahead for the delimiter stops at the limit too.
TEST(CsvReader, FirstLineStopsAtTheLimit) {
    // An opening quote and 100 letters with no closing quote, so the line feeds that follow do not
    // end the record.
    std::string text(101, 'x');
    text.front() = '"';
    text += "\na\n";
    StringSource source(text);
    CsvReader reader(source, 4, 10);
    // Ten bytes, the quote and nine letters. The look-ahead returns the cut text without failing;
    // the refusal comes from next, with the line where the record began.
    EXPECT_EQ(reader.firstLine(), "\"xxxxxxxxx");
    EXPECT_EQ(reader.next(), CsvReader::Result::failure);
    EXPECT_TRUE(reader.recordTooLong());
    EXPECT_EQ(reader.line(), 1U);
}

// A source whose every read fails: -1 reports an error, as opposed to the end of the input.
class FailingSource : public k52::screen::ByteSource {
public:
    std::ptrdiff_t read(char*, std::size_t) override { return -1; }
    std::string failure() const override { return "device gone"; }
};

TEST(CsvReader, ReportsAFailedRead) {
    FailingSource source;
    CsvReader reader(source);
    // An empty optional, where input without records gives an empty string; a caller can thus tell
    // a failed read from an empty file. The following call to next still reports the failure, with
    // the source's own message.
    EXPECT_EQ(reader.firstLine(), std::nullopt);
    EXPECT_EQ(reader.next(), CsvReader::Result::failure);
    EXPECT_EQ(reader.failure(), "device gone");
}

} // namespace
