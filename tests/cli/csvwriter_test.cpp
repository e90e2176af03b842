// SPDX-License-Identifier: Apache-2.0
#include "cli/csvreader.h"
#include "cli/csvwriter.h"
#include "tests/cli/testio.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace {

using k52::screen::CsvReader;
using k52::screen::CsvWriter;
using k52::screen::testing::StringSink;
using k52::screen::testing::StringSource;

// Checks CsvWriter through an in-memory sink: which fields it wraps in quotes, how it doubles
// quotes inside them, and whether CsvReader gets the same texts back. One table of texts drives
// both the quoting test and the round trip, so a new entry is covered by both. The tests end the
// record and require flush() to succeed before they look at sink.text, because the writer buffers
// its output.
struct Written {
    char delimiter;
    const char* text;
    const char* csv;
};

// Whether a text needs quotes depends on the delimiter: "912,5" stays bare between semicolons,
// while "a,b" is quoted between commas. Empty fields and outer spaces stay bare too.
const Written kFields[] = {
    {',', "plain", "plain"},       {',', "", ""},
    {',', " spaced ", " spaced "}, {',', "a,b", "\"a,b\""},
    {',', "a;b\tc", "a;b\tc"},     {',', "say \"hi\"", "\"say \"\"hi\"\"\""},
    {',', "\"", "\"\"\"\""},       {',', "l1\nl2", "\"l1\nl2\""},
    {',', "cr\r", "\"cr\r\""},     {';', "912,5", "912,5"},
    {';', "a;b", "\"a;b\""},       {';', "say \"hi\"", "\"say \"\"hi\"\"\""},
    {'\t', "a,b;c", "a,b;c"},      {'\t', "a\tb", "\"a\tb\""},
};

TEST(CsvWriter, QuotesOnlyWhatNeedsIt) {
    for (const Written& w : kFields) {
        StringSink sink;
        CsvWriter writer(sink, w.delimiter);
        writer.field(w.text);
        // A second field shows that the delimiter comes after the closing quote, and that an empty
        // field still takes its place: "" followed by "x" gives ",x".
        writer.field("x");
        writer.endRecord();
        ASSERT_TRUE(writer.flush());
        EXPECT_EQ(sink.text, std::string(w.csv) + w.delimiter + "x\n") << w.text;
    }
}

// The writer screens a field a word at a time: every byte of every length of field counts, and
// bytes next to the ones that need quotes do not make a field need them.
TEST(CsvWriter, QuotesAFieldForAnyOfItsBytes) {
    const std::string needsQuotes = {'"', '\n', '\r'};
    // Built from a list of characters, so that '\0' is an element like the others; a string
    // literal would end there.
    const std::string harmless = {' ',    '!',    '#',    '\x01', '\0', '-',
                                  '\x7F', '\x80', '\xFF', ':',    '<'};
    for (const char delimiter : {',', ';', '\t'}) {
        for (std::size_t length = 1; length <= 40; ++length) {
            for (std::size_t at = 0; at < length; ++at) {
                for (const char c : needsQuotes + delimiter + harmless) {
                    std::string text(length, 'x');
                    text[at] = c;
                    const bool quoted = needsQuotes.find(c) != std::string::npos || c == delimiter;
                    std::string csv = text;
                    if (quoted) {
                        // Only a quote is doubled; a line end or delimiter goes between the quotes
                        // unchanged. With length 3 and a quote at 1, the text x"x becomes "x""x".
                        csv = c == '"' ? text.substr(0, at) + "\"\"" + text.substr(at + 1) : text;
                        csv = "\"" + csv + "\"";
                    }
                    StringSink sink;
                    // A small buffer: screening a field does not depend on its size, and a
                    // megabyte for each of these 37 000 writers was nearly all of the test's
                    // time under the sanitizers and under Wine.
                    CsvWriter writer(sink, delimiter, 256);
                    writer.field(text);
                    writer.endRecord();
                    ASSERT_TRUE(writer.flush());
                    EXPECT_EQ(sink.text, csv + "\n")
                        << "delimiter " << int{delimiter} << " length " << length << " byte "
                        << int{c} << " at " << at;
                }
            }
        }
    }
}

TEST(CsvWriter, WritesSeveralFieldsAsOneByOne) {
    const std::array<std::string_view, 5> texts = {"", "50217.48", "a,b", "", "say \"hi\""};
    StringSink together;
    CsvWriter writer(together, ',');
    writer.field("first");
    writer.fields(texts);
    writer.endRecord();
    writer.fields(texts);
    writer.endRecord();
    ASSERT_TRUE(writer.flush());
    const std::string row = ",,50217.48,\"a,b\",,\"say \"\"hi\"\"\"";
    // The row starts with the delimiter that separates "first" from the empty first text. In the
    // second record fields() comes first, so that delimiter must be absent, and substr(1) drops
    // it.
    EXPECT_EQ(together.text, "first" + row + "\n" + row.substr(1) + "\n");
}

TEST(CsvWriter, WhatItWritesReadsBackUnchanged) {
    for (const char delimiter : {',', ';', '\t'}) {
        StringSink sink;
        CsvWriter writer(sink, delimiter, 16); // small, so that records go out in several flushes
        std::vector<std::string> texts;
        // Only the texts are used here, not the table's own delimiters, so each text is tried with
        // all three.
        for (const Written& w : kFields) {
            texts.emplace_back(w.text);
            writer.field(w.text);
        }
        writer.endRecord();
        writer.field("second");
        writer.endRecord();
        ASSERT_TRUE(writer.flush());

        StringSource source(sink.text);
        CsvReader reader(source);
        reader.setDelimiter(delimiter);
        // One of the fields holds a line feed, so the record spans two lines of the CSV and must
        // still come back as one.
        ASSERT_EQ(reader.next(), CsvReader::Result::record);
        EXPECT_EQ(std::vector<std::string>(reader.fields().begin(), reader.fields().end()), texts);
        ASSERT_EQ(reader.next(), CsvReader::Result::record);
        EXPECT_EQ(reader.fields()[0], "second");
        EXPECT_EQ(reader.next(), CsvReader::Result::end);
    }
}

} // namespace
