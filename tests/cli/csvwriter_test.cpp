// SPDX-License-Identifier: Apache-2.0
#include "cli/csvreader.h"
#include "cli/csvwriter.h"
#include "tests/cli/testio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using k52::screen::CsvReader;
using k52::screen::CsvWriter;
using k52::screen::testing::StringSink;
using k52::screen::testing::StringSource;

struct Written {
    char delimiter;
    const char* text;
    const char* csv;
};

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
        writer.field("x");
        writer.endRecord();
        ASSERT_TRUE(writer.flush());
        EXPECT_EQ(sink.text, std::string(w.csv) + w.delimiter + "x\n") << w.text;
    }
}

TEST(CsvWriter, WhatItWritesReadsBackUnchanged) {
    for (const char delimiter : {',', ';', '\t'}) {
        StringSink sink;
        CsvWriter writer(sink, delimiter, 16); // small, so that records go out in several flushes
        std::vector<std::string> texts;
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
        ASSERT_EQ(reader.next(), CsvReader::Result::record);
        EXPECT_EQ(std::vector<std::string>(reader.fields().begin(), reader.fields().end()), texts);
        ASSERT_EQ(reader.next(), CsvReader::Result::record);
        EXPECT_EQ(reader.fields()[0], "second");
        EXPECT_EQ(reader.next(), CsvReader::Result::end);
    }
}

} // namespace
