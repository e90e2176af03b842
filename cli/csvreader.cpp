// SPDX-License-Identifier: Apache-2.0
#include "cli/csvreader.h"

#include "cli/bytewords.h"

#include <algorithm>
#include <bit>
#include <cstring>
#if defined(__SSE2__) && !defined(K52_PORTABLE_SCAN)
#include <emmintrin.h>
#endif

namespace k52::screen {
namespace {

// The scanners read whole 8-byte words and 16-byte blocks, up to 15 bytes past the data, so the
// buffer carries that much slack behind its capacity.
constexpr std::size_t kSlack = 16;

using words::kOnes;
using words::lowBytes;
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;

// The high bit of every byte of `x` that is zero, with no carry from one byte to the next.
constexpr std::uint64_t zeroBytes(std::uint64_t x) {
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// A word of input with its first byte in the lowest bits, whatever the machine's byte order.
std::uint64_t loadWord(const char* p) {
    std::uint64_t word = words::load<std::uint64_t>(p);
    if constexpr (std::endian::native == std::endian::big) {
        std::uint64_t swapped = 0;
        for (int i = 0; i < 8; ++i) {
            swapped = (swapped << 8) | ((word >> (8 * i)) & 0xFF);
        }
        word = swapped;
    }
    return word;
}

// The first delimiter, line feed, carriage return or quote in [p, end), or end; `delimiters`
// is the delimiter in every byte.
const char* findStructural(const char* p, const char* end, std::uint64_t delimiters) {
    for (; p < end; p += 8) {
        const std::uint64_t word = loadWord(p);
        const std::uint64_t hits = zeroBytes(word ^ delimiters) | zeroBytes(word ^ (kOnes * '\n')) |
                                   zeroBytes(word ^ (kOnes * '\r')) |
                                   zeroBytes(word ^ (kOnes * '"'));
        if (hits != 0) {
            return std::min(p + std::countr_zero(hits) / 8, end);
        }
    }
    return end;
}

// The bytes of a block of input that are the delimiter, and those that are a quote or a carriage
// return, one bit per byte (bit i for byte i).
struct BlockHits {
    std::uint32_t delimiters;
    std::uint32_t others;
};

constexpr std::size_t kBlock = 16;

// One bit per byte from the high bits of a word's bytes.
constexpr std::uint32_t byteBits(std::uint64_t highBits) {
    return static_cast<std::uint32_t>(((highBits >> 7) * 0x0102040810204080) >> 56);
}

// Finds the delimiters, quotes and carriage returns of a block: with SSE2 where the machine has
// it, else (and when K52_PORTABLE_SCAN asks for it, so that the tests exercise it) in words.
class BlockScanner {
public:
    explicit BlockScanner(char delimiter)
        : delimiters_(kOnes * static_cast<unsigned char>(delimiter))
#if defined(__SSE2__) && !defined(K52_PORTABLE_SCAN)
          ,
          delimiter_(_mm_set1_epi8(delimiter)), quote_(_mm_set1_epi8('"')),
          carriageReturn_(_mm_set1_epi8('\r'))
#endif
    {
    }

#if defined(__SSE2__) && !defined(K52_PORTABLE_SCAN)
    BlockHits scan(const char* p) const {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i others =
            _mm_or_si128(_mm_cmpeq_epi8(block, quote_), _mm_cmpeq_epi8(block, carriageReturn_));
        return {static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, delimiter_))),
                static_cast<std::uint32_t>(_mm_movemask_epi8(others))};
    }
#else
    BlockHits scan(const char* p) const {
        const BlockHits low = scanWord(loadWord(p));
        const BlockHits high = scanWord(loadWord(p + 8));
        return {low.delimiters | high.delimiters << 8, low.others | high.others << 8};
    }
#endif

private:
    BlockHits scanWord(std::uint64_t word) const {
        // Quotes and carriage returns are below '#', as few other bytes are (spaces mostly):
        // the exact test runs only for words with such a byte.
        std::uint32_t others = 0;
        if (lowBytes(word, '#') != 0) {
            others = byteBits(zeroBytes(word ^ (kOnes * '"')) | zeroBytes(word ^ (kOnes * '\r')));
        }
        return {byteBits(zeroBytes(word ^ delimiters_)), others};
    }

    std::uint64_t delimiters_;
#if defined(__SSE2__) && !defined(K52_PORTABLE_SCAN)
    __m128i delimiter_;
    __m128i quote_;
    __m128i carriageReturn_;
#endif
};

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

CsvReader::CsvReader(ByteSource& source, std::size_t bufferSize, std::size_t recordLimit,
                     std::size_t fieldLimit)
    : source_(source), recordLimit_(recordLimit), fieldLimit_(fieldLimit),
      buffer_(std::clamp<std::size_t>(bufferSize, 4, recordLimit + 2) + kSlack) {}

void CsvReader::setDelimiter(char delimiter) {
    delimiter_ = delimiter;
}

std::size_t CsvReader::capacity() const {
    return buffer_.size() - kSlack;
}

bool CsvReader::fill() {
    lineFeedKnown_ = false;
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
    if (!startChecked_ && !checkStart()) {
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
        const bool split = splitPlainLine();
        if (!split && !tooManyFields_ && parseRecord() == Parse::needMore) {
            if (!fill()) {
                return Result::failure;
            }
            continue;
        }
        if (tooManyFields_) {
            line_ = nextLine_;
            return Result::failure;
        }
        if (raw_.size() > recordLimit_) {
            tooLong_ = true;
            return Result::failure;
        }
        // A blank line, or a row of delimiters only (the tail of many spreadsheet exports).
        const bool empty = plain_ && (first == delimiter_ || isLineEnd(first)) &&
                           std::all_of(fields().begin(), fields().end(),
                                       [](std::string_view field) { return field.empty(); });
        if (!empty) {
            return Result::record;
        }
    }
}

std::string CsvReader::failure() const {
    if (tooManyFields_) {
        return "the record has more than " + std::to_string(fieldLimit_) +
               " fields, the most that is read as one record";
    }
    if (tooLong_) {
        constexpr std::size_t kMiB = std::size_t{1} << 20;
        const std::string limit = recordLimit_ % kMiB == 0
                                      ? std::to_string(recordLimit_ / kMiB) + " MiB"
                                      : std::to_string(recordLimit_) + " bytes";
        return "the record is longer than " + limit + ", the most that is read as one record";
    }
    return source_.failure();
}

// Makes room for at least `count` more fields after `out`, the end of the fields so far, and
// returns where that end is now; nullptr, with tooManyFields_ set, once the record has more
// fields than the limit. The room never grows beyond the limit and one block.
std::string_view* CsvReader::growFields(std::string_view* out, std::size_t count) {
    const auto used = static_cast<std::size_t>(out - fields_.data());
    if (used > fieldLimit_) {
        tooManyFields_ = true;
        return nullptr;
    }
    fields_.resize(std::min(std::max(2 * fields_.size(), used + count), fieldLimit_ + kBlock + 1));
    return fields_.data() + used;
}

// Most records are one line without quotes or carriage returns: such a line is split at its
// delimiters in one pass over 16-byte blocks, with the line feed found by memchr. Anything else
// (a quote, a carriage return, no line feed in the buffer) is left to the general parser;
// returns false then, with nothing consumed.
bool CsvReader::splitPlainLine() {
    const char* const base = buffer_.data();
    // The next line feed is looked for once per buffer fill, not once per record, so that a file
    // with carriage-return line ends is not searched to the end of the buffer for every record.
    if (!lineFeedKnown_ || lineFeedAt_ < begin_) {
        const auto* lineFeed =
            static_cast<const char*>(std::memchr(base + begin_, '\n', end_ - begin_));
        lineFeedAt_ = lineFeed == nullptr ? end_ : static_cast<std::size_t>(lineFeed - base);
        lineFeedKnown_ = true;
    }
    if (lineFeedAt_ == end_) {
        return false;
    }
    const char* const start = base + begin_;
    const char* lineEnd = base + lineFeedAt_;
    if (lineEnd > start && lineEnd[-1] == '\r') {
        --lineEnd; // CRLF
    }
    const BlockScanner scanner(delimiter_);
    std::string_view* out = fields_.data();
    std::string_view* roomEnd = out + fields_.size();
    const char* fieldStart = start;
    // Splits at the delimiters among the bytes of the block at `p` that `keep` has bits for;
    // false when they hold a quote or a carriage return.
    auto split = [&](const char* p, std::uint32_t keep) {
        const auto [delimiterBits, otherBits] = scanner.scan(p);
        if ((otherBits & keep) != 0) {
            return false;
        }
        // Room for a field per byte, checked once a block rather than once a field.
        if (roomEnd - out < static_cast<std::ptrdiff_t>(kBlock)) {
            out = growFields(out, kBlock);
            if (out == nullptr) {
                return false;
            }
            roomEnd = fields_.data() + fields_.size();
        }
        for (std::uint32_t bits = delimiterBits & keep; bits != 0; bits &= bits - 1) {
            const char* const delimiter = p + std::countr_zero(bits);
            *out++ = std::string_view(fieldStart, static_cast<std::size_t>(delimiter - fieldStart));
            fieldStart = delimiter + 1;
        }
        return true;
    };
    const char* p = start;
    for (; lineEnd - p >= static_cast<std::ptrdiff_t>(kBlock); p += kBlock) {
        if (!split(p, (std::uint32_t{1} << kBlock) - 1)) {
            return false;
        }
    }
    // The last block reaches past the line end, into the buffer or its slack: the bytes beyond
    // the line are masked off.
    if (p < lineEnd && !split(p, (std::uint32_t{1} << (lineEnd - p)) - 1)) {
        return false;
    }
    if (out == roomEnd && (out = growFields(out, 1)) == nullptr) {
        return false;
    }
    *out++ = std::string_view(fieldStart, static_cast<std::size_t>(lineEnd - fieldStart));
    fieldCount_ = static_cast<std::size_t>(out - fields_.data());
    if (fieldCount_ > fieldLimit_) {
        tooManyFields_ = true;
        return false;
    }
    problem_ = Problem::none;
    plain_ = true;
    raw_ = std::string_view(start, static_cast<std::size_t>(lineEnd - start));
    line_ = nextLine_++;
    const std::size_t after = lineFeedAt_ + 1;
    consumed_ += after - begin_;
    begin_ = after;
    return true;
}

// Parses the record at begin_. Returns needMore, changing nothing but the scratch state, when
// the buffer ends before the record does and more input may follow.
CsvReader::Parse CsvReader::parseRecord() {
    const char* const base = buffer_.data();
    const char* const end = base + end_;
    const char* const recordStart = base + begin_;
    const char* p = recordStart;
    fieldCount_ = 0;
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
                    problemField_ = fieldCount_;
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
                    problemField_ = fieldCount_;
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
        if (fieldCount_ == fields_.size() &&
            growFields(fields_.data() + fieldCount_, 1) == nullptr) {
            return Parse::complete; // next() reports the failure
        }
        fields_[fieldCount_++] = field;
        if (fieldCount_ > fieldLimit_) {
            tooManyFields_ = true;
            return Parse::complete;
        }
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
