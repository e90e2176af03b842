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

// Line ends in a quoted text: LF, CRLF and a lone CR each count once.
std::uint64_t lineEndsIn(const char* from, const char* to) {
    std::uint64_t count = 0;
    for (const char* c = from; c < to; ++c) {
        count += *c == '\n' || (*c == '\r' && (c + 1 == to || c[1] != '\n')) ? 1 : 0;
    }
    return count;
}

bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

} // namespace

CsvReader::CsvReader(ByteSource& source, std::size_t bufferSize, std::size_t recordLimit)
    : source_(source), recordLimit_(recordLimit),
      buffer_(std::clamp<std::size_t>(bufferSize, 4, recordLimit + 2) + kSlack) {}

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
        // A single record larger than the buffer. Room for the longest record and a CRLF is
        // enough to see where it ends.
        const std::size_t largest = recordLimit_ + 2;
        if (capacity() >= largest) {
            tooLong_ = true;
            line_ = nextLine_;
            return false;
        }
        buffer_.resize(std::min(capacity() * 2, largest) + kSlack);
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
    // Offsets from begin_, which a refill moves. A line end inside quotes does not end the line.
    // Not knowing the delimiter, a quote opens a quoted text at the start of the line or after
    // any delimiter that could be chosen; elsewhere it is text, as next() reads it, so that a
    // stray quote inside a name does not make the line run to the end of the input.
    std::size_t lineStart = 0;
    std::size_t scanned = 0;
    bool quoted = false;
    bool closedJustBefore = false; // the byte before closed a quoted text
    for (;;) {
        for (; begin_ + scanned < end_; ++scanned) {
            const char c = buffer_[begin_ + scanned];
            if (quoted) {
                quoted = c != '"';
                closedJustBefore = !quoted;
                continue;
            }
            const bool wasClosed = closedJustBefore;
            closedJustBefore = false;
            if (c == '"') {
                const char before = scanned == lineStart ? ',' : buffer_[begin_ + scanned - 1];
                quoted = wasClosed || before == ',' || before == ';' || before == '\t';
            } else if (isLineEnd(c)) {
                if (scanned > lineStart) {
                    return std::string_view(buffer_.data() + begin_ + lineStart,
                                            scanned - lineStart);
                }
                lineStart = scanned + 1; // blank lines are skipped, as next() skips them
            }
        }
        if (atEnd_) {
            return std::string_view(buffer_.data() + begin_ + lineStart, end_ - begin_ - lineStart);
        }
        if (!fill()) {
            if (tooLong_) {
                return std::string_view(buffer_.data() + begin_ + lineStart,
                                        std::min(end_ - begin_ - lineStart, recordLimit_));
            }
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
        if (raw_.size() > recordLimit_) {
            tooLong_ = true;
            return Result::failure;
        }
        // A blank line, or a row of delimiters only (the tail of many spreadsheet exports).
        const bool empty = plain_ && (first == delimiter_ || isLineEnd(first)) &&
                           std::all_of(fields_.begin(), fields_.end(),
                                       [](std::string_view field) { return field.empty(); });
        if (!empty) {
            return Result::record;
        }
    }
}

std::string CsvReader::failure() const {
    if (tooLong_) {
        constexpr std::size_t kMiB = std::size_t{1} << 20;
        const std::string limit = recordLimit_ % kMiB == 0
                                      ? std::to_string(recordLimit_ / kMiB) + " MiB"
                                      : std::to_string(recordLimit_) + " bytes";
        return "the record is longer than " + limit + ", the most that is read as one record";
    }
    return source_.failure();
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
    std::uint64_t quotedLineEnds = 0;
    const char delimiter = delimiter_;
    const std::uint64_t delimiters = kOnes * static_cast<unsigned char>(delimiter);

    // Moves `from` to the delimiter, line end or end of the buffer that closes an unquoted text.
    auto scanUnquoted = [&](const char*& from) {
        const char* q = from;
        for (;;) {
            q = findStructural(q, end, delimiters);
            if (q == end || *q != '"') {
                break;
            }
            plain_ = false; // a quote inside the text
            ++q;
        }
        from = q;
    };
    // Whether the buffer ends before it shows how the text at `at` is closed: at its end, or at a
    // CR that may be the first half of a CRLF.
    auto mayGoOn = [&](const char* at) {
        return !atEnd_ && (at == end || (*at == '\r' && at + 1 == end));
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
                quotedLineEnds += lineEndsIn(start, q);
                p = q == end ? end : q + 1;
                field = unescaped ? std::string_view(scratch_).substr(scratchStart)
                                  : std::string_view(start, static_cast<std::size_t>(q - start));
            }
            const char* const trailing = p;
            scanUnquoted(p);
            if (mayGoOn(p)) {
                return Parse::needMore;
            }
            const char* const stop = p;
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
            scanUnquoted(p);
            if (mayGoOn(p)) {
                return Parse::needMore;
            }
            field = std::string_view(start, static_cast<std::size_t>(p - start));
        }
        fields_.push_back(field);
        if (p < end && *p == delimiter) {
            ++p;
            continue;
        }
        break;
    }

    // p is at the line end that ends the record, or at the end of the input.
    raw_ = std::string_view(recordStart, static_cast<std::size_t>(p - recordStart));
    std::uint64_t lineEnds = quotedLineEnds;
    if (p < end) {
        ++lineEnds;
        if (*p++ == '\r' && p < end && *p == '\n') {
            ++p;
        }
    }
    line_ = nextLine_;
    nextLine_ += lineEnds;
    consumed_ += static_cast<std::uint64_t>(p - recordStart);
    begin_ = static_cast<std::size_t>(p - base);
    return Parse::complete;
}

} // namespace k52::screen
