// SPDX-License-Identifier: Apache-2.0
#include "cli/csvreader.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace k52::screen {
namespace {

// The scanner reads whole 8-byte words, up to 7 bytes past the data, so the buffer carries that
// much slack behind its capacity.
constexpr std::size_t kSlack = 8;

constexpr std::uint64_t kOnes = 0x0101010101010101;
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;

// The high bit of every byte of `x` that is zero, with no carry from one byte to the next.
constexpr std::uint64_t zeroBytes(std::uint64_t x) {
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// The first delimiter, line feed, carriage return or quote in [p, end), or end; `delimiters`
// is the delimiter in every byte.
const char* findStructural(const char* p, const char* end, std::uint64_t delimiters) {
    for (; p < end; p += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, p, sizeof word);
        const std::uint64_t hits = zeroBytes(word ^ delimiters) | zeroBytes(word ^ (kOnes * '\n')) |
                                   zeroBytes(word ^ (kOnes * '\r')) |
                                   zeroBytes(word ^ (kOnes * '"'));
        if (hits != 0) {
            const int bit = std::endian::native == std::endian::little ? std::countr_zero(hits)
                                                                       : std::countl_zero(hits);
            return std::min(p + bit / 8, end);
        }
    }
    return end;
}

std::string_view withoutCarriageReturn(std::string_view line) {
    return line.ends_with('\r') ? line.substr(0, line.size() - 1) : line;
}

} // namespace

CsvReader::CsvReader(ByteSource& source, std::size_t bufferSize)
    : source_(source), buffer_(std::max<std::size_t>(bufferSize, 4) + kSlack) {}

void CsvReader::setDelimiter(char delimiter) {
    delimiter_ = delimiter;
}

std::size_t CsvReader::capacity() const {
    return buffer_.size() - kSlack;
}

bool CsvReader::fill() {
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == capacity()) {
        // A single record larger than the buffer.
        buffer_.resize(capacity() * 2 + kSlack);
    }
    const std::ptrdiff_t n = source_.read(buffer_.data() + end_, capacity() - end_);
    if (n < 0) {
        return false;
    }
    if (n == 0) {
        atEnd_ = true;
    }
    end_ += static_cast<std::size_t>(n);
    return true;
}

bool CsvReader::checkStart() {
    if (startChecked_) {
        return true;
    }
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    while (end_ - begin_ < kByteOrderMark.size() && !atEnd_) {
        if (!fill()) {
            return false;
        }
    }
    const std::string_view start(buffer_.data() + begin_, end_ - begin_);
    if (start.starts_with(kByteOrderMark)) {
        begin_ += kByteOrderMark.size();
        consumed_ += kByteOrderMark.size();
    }
    startChecked_ = true;
    return true;
}

std::optional<std::string_view> CsvReader::firstLine() {
    if (!checkStart()) {
        return std::nullopt;
    }
    // Offsets from begin_, which a refill moves. A line feed inside quotes does not end the
    // line: quotes come in pairs in any field, so an even count before a line feed puts it
    // outside them whatever the delimiter.
    std::size_t lineStart = 0;
    std::size_t scanned = 0;
    bool quoted = false;
    for (;;) {
        for (; begin_ + scanned < end_; ++scanned) {
            const char c = buffer_[begin_ + scanned];
            if (c == '"') {
                quoted = !quoted;
            } else if (c == '\n' && !quoted) {
                const std::string_view line = withoutCarriageReturn(
                    std::string_view(buffer_.data() + begin_ + lineStart, scanned - lineStart));
                if (!line.empty()) {
                    return line;
                }
                lineStart = scanned + 1; // blank lines are skipped, as next() skips them
            }
        }
        if (atEnd_) {
            return withoutCarriageReturn(
                std::string_view(buffer_.data() + begin_ + lineStart, end_ - begin_ - lineStart));
        }
        if (!fill()) {
            return std::nullopt;
        }
    }
}

CsvReader::Result CsvReader::next() {
    if (!checkStart()) {
        return Result::failure;
    }
    for (;;) {
        if (begin_ == end_) {
            if (atEnd_) {
                return Result::end;
            }
            if (!fill()) {
                return Result::failure;
            }
            continue;
        }
        const char first = buffer_[begin_];
        if (parseRecord() == Parse::needMore) {
            if (!fill()) {
                return Result::failure;
            }
            continue;
        }
        const bool blankLine = fields_.size() == 1 && fields_[0].empty() && first != '"';
        if (!blankLine) {
            return Result::record;
        }
    }
}

// Parses the record at begin_. Returns needMore, changing nothing but the scratch state, when
// the buffer ends before the record does and more input may follow.
CsvReader::Parse CsvReader::parseRecord() {
    const char* const base = buffer_.data();
    const char* const end = base + end_;
    const char* const recordStart = base + begin_;
    const char* p = recordStart;
    fields_.clear();
    scratch_.clear();
    if (scratch_.capacity() < capacity()) {
        scratch_.reserve(capacity());
    }
    problem_ = Problem::none;
    plain_ = true;
    std::uint64_t quotedLineFeeds = 0;
    const char delimiter = delimiter_;
    const std::uint64_t delimiters = kOnes * static_cast<unsigned char>(delimiter);

    // Moves `from` to the delimiter, line feed or end that closes an unquoted text, and returns
    // where the text ends: before the CR of a CRLF, or of a CR at the very end.
    auto scanUnquoted = [&](const char*& from) {
        const char* q = from;
        for (;;) {
            q = findStructural(q, end, delimiters);
            if (q == end || *q == delimiter || *q == '\n') {
                break;
            }
            if (*q == '\r' && (q + 1 == end || q[1] == '\n')) {
                break;
            }
            plain_ = false; // a quote or a CR inside the text
            ++q;
        }
        const char* stop = q;
        if (q < end && *q == '\r') {
            ++q;
        }
        from = q;
        return stop;
    };

    for (;;) {
        std::string_view field;
        if (p < end && *p == '"') {
            plain_ = false;
            const char* const start = ++p;
            const std::size_t scratchStart = scratch_.size();
            bool unescaped = false; // the field's text lives in scratch_
            bool closed = false;
            while (!closed) {
                const auto* q = static_cast<const char*>(std::memchr(p, '"', end - p));
                if (q == nullptr) {
                    if (!atEnd_) {
                        return Parse::needMore;
                    }
                    problem_ = Problem::unterminatedQuote;
                    problemField_ = fields_.size();
                    q = end;
                    closed = true;
                } else if (q + 1 == end && !atEnd_) {
                    return Parse::needMore; // a closing quote or the first of a doubled one
                } else if (q + 1 < end && q[1] == '"') {
                    scratch_.append(unescaped ? p : start, q + 1);
                    unescaped = true;
                    p = q + 2;
                    continue;
                } else {
                    closed = true;
                }
                if (unescaped) {
                    scratch_.append(p, q);
                }
                quotedLineFeeds += static_cast<std::uint64_t>(std::count(start, q, '\n'));
                p = q == end ? end : q + 1;
                field = unescaped ? std::string_view(scratch_).substr(scratchStart)
                                  : std::string_view(start, static_cast<std::size_t>(q - start));
            }
            const char* const trailing = p;
            const char* const stop = scanUnquoted(p);
            if (p == end && !atEnd_) {
                return Parse::needMore;
            }
            if (stop > trailing) {
                if (problem_ == Problem::none) {
                    problem_ = Problem::textAfterClosingQuote;
                    problemField_ = fields_.size();
                }
                if (!unescaped) {
                    scratch_.append(field);
                }
                scratch_.append(trailing, stop);
                field = std::string_view(scratch_).substr(scratchStart);
            }
        } else {
            const char* const start = p;
            const char* const stop = scanUnquoted(p);
            if (p == end && !atEnd_) {
                return Parse::needMore;
            }
            field = std::string_view(start, static_cast<std::size_t>(stop - start));
        }
        fields_.push_back(field);
        if (p < end && *p == delimiter) {
            ++p;
            continue;
        }
        break;
    }

    // p is at the line feed that ends the record, or at the end of the input.
    const char* contentEnd = p;
    if (contentEnd > recordStart && contentEnd[-1] == '\r') {
        --contentEnd;
    }
    raw_ = std::string_view(recordStart, static_cast<std::size_t>(contentEnd - recordStart));
    std::uint64_t lineFeeds = quotedLineFeeds;
    if (p < end) {
        ++p;
        ++lineFeeds;
    }
    line_ = nextLine_;
    nextLine_ += lineFeeds;
    consumed_ += static_cast<std::uint64_t>(p - recordStart);
    begin_ = static_cast<std::size_t>(p - base);
    return Parse::complete;
}

} // namespace k52::screen
