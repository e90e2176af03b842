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
    const char* text;
    const char* csv;
};

const Written kFields[] = {
    {"plain", "plain"},
    {"", ""},
    {" spaced ", " spaced "},
    {"a,b", "\"a,b\""},
    {"say \"hi\"", "\"say \"\"hi\"\"\""},
    {"\"", "\"\"\"\""},
    {"l1\nl2", "\"l1\nl2\""},
    {"cr\r", "\"cr\r\""},
};

TEST(CsvWriter, QuotesOnlyWhatNeedsIt) {
    for (const Written& w : kFields) {
        StringSink sink;
        CsvWriter writer(sink);
        writer.field(w.text);
        writer.endRecord();
        ASSERT_TRUE(writer.flush());
        EXPECT_EQ(sink.text, std::string(w.csv) + "\n") << w.text;
    }
}

TEST(CsvWriter, WhatItWritesReadsBackUnchanged) {
    StringSink sink;
    CsvWriter writer(sink, 16); // small, so that records go out in several flushes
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
    ASSERT_EQ(reader.next(), CsvReader::Result::record);
    EXPECT_EQ(std::vector<std::string>(reader.fields().begin(), reader.fields().end()), texts);
    ASSERT_EQ(reader.next(), CsvReader::Result::record);
    EXPECT_EQ(reader.fields()[0], "second");
    EXPECT_EQ(reader.next(), CsvReader::Result::end);
}

} // namespace
