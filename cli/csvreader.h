// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "cli/bytestream.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace k52::screen {

// The longest record the reader takes, line end excluded: far beyond any real transmitter list,
// and small enough that a file without line ends (or with one stray quote) cannot exhaust memory.
inline constexpr std::size_t kRecordLimit = std::size_t{64} << 20;
// The most fields a record may have: four times the columns a spreadsheet holds. A view per
// field takes 16 bytes, so without it a record of delimiters alone would take sixteen times its
// size in views (and the header's names twice that again).
inline constexpr std::size_t kFieldLimit = std::size_t{1} << 16;

// Streams CSV records (RFC 4180: quoted fields with embedded delimiters, doubled quotes and line
// breaks; LF, CRLF or CR line ends; the delimiter is a comma unless set otherwise) from a byte
// source without copying unquoted fields: the views point into the read buffer and stay valid
// until the next call to next(). Memory stays at the buffer size unless a single record is larger
// than it, and a record never grows it beyond about twice `recordLimit`; the views of the fields
// never take more than `fieldLimit` of them.
class CsvReader {
public:
    enum class Result { record, end, failure };
    enum class Problem {
        none,
        textAfterClosingQuote, // "ab"c: the text after the quote is kept in the field
        unterminatedQuote,     // the field runs to the end of the input
    };

    explicit CsvReader(ByteSource& source, std::size_t bufferSize = std::size_t{1} << 20,
                       std::size_t recordLimit = kRecordLimit,
                       std::size_t fieldLimit = kFieldLimit);

    // The delimiter between fields: any byte but a quote, a carriage return or a line feed.
    void setDelimiter(char delimiter);
    char delimiter() const { return delimiter_; }

    // The text of the first line that is not blank, without its line end, read ahead without
    // consuming it so that the delimiter can be chosen from it; nothing when the input cannot be
    // read. A line end inside quotes does not end it; a line longer than the record limit is cut
    // there (next() then reports it).
    std::optional<std::string_view> firstLine();

    // Moves to the next record. Lines that are entirely empty and records made only of
    // delimiters are skipped; a UTF-8 byte order mark at the start of the input is dropped.
    // A record longer than the limit, or with more fields than the field limit, is a failure,
    // with recordTooLong() set and line() at its start.
    Result next();

    std::span<const std::string_view> fields() const { return {fields_.data(), fieldCount_}; }
    // The input line, counted from 1, on which the current record starts.
    std::uint64_t line() const { return line_; }
    Problem problem() const { return problem_; }
    // The index of the field with the problem.
    std::size_t problemField() const { return problemField_; }
    // True when no field of the record is quoted or holds a quote: then the record's text,
    // rawRecord() without its line end, is already its CSV encoding.
    bool plain() const { return plain_; }
    std::string_view rawRecord() const { return raw_; }
    // Input bytes taken up by the records read so far.
    std::uint64_t bytesConsumed() const { return consumed_; }
    // What went wrong after next() returned failure.
    std::string failure() const;
    bool recordTooLong() const { return tooLong_ || tooManyFields_; }
    std::size_t recordLimit() const { return recordLimit_; }

private:
    enum class Parse { complete, needMore };
    Parse parseRecord();
    bool splitPlainLine();
    std::string_view* growFields(std::string_view* out, std::size_t count);
    bool tooManyFields();
    bool fill();
    bool checkStart();
    std::size_t capacity() const;

    ByteSource& source_;
    std::size_t recordLimit_;
    std::size_t fieldLimit_;
    bool tooLong_ = false;
    bool tooManyFields_ = false;
    std::vector<char> buffer_;
    std::size_t begin_ = 0; // unread bytes are [begin_, end_)
    std::size_t end_ = 0;
    bool atEnd_ = false;
    // Where the next line feed at or after begin_ is, end_ when the buffer holds none; valid
    // until the next fill.
    std::size_t lineFeedAt_ = 0;
    bool lineFeedKnown_ = false;
    bool startChecked_ = false;
    char delimiter_ = ',';
    // Quoted fields with doubled quotes are unescaped here; it is reserved to the buffer size
    // before each record so that the views into it never move while the record is parsed.
    std::string scratch_;
    // The fields of the record are the first fieldCount_; the rest is room kept for later ones.
    std::vector<std::string_view> fields_;
    std::size_t fieldCount_ = 0;
    std::uint64_t line_ = 1;
    std::uint64_t nextLine_ = 1;
    std::uint64_t consumed_ = 0;
    Problem problem_ = Problem::none;
    std::size_t problemField_ = 0;
    bool plain_ = true;
    std::string_view raw_;
};

} // namespace k52::screen
