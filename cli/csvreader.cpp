#include "csvreader.h"

#include <algorithm>
#include <cstring>

namespace k52::screen {

CsvReader::CsvReader(ByteSource& source, std::size_t bufferSize)
    : source_(source), buffer_(std::max<std::size_t>(bufferSize, 4)) {}

bool CsvReader::fill() {
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == buffer_.size()) {
        // A single record larger than the buffer.
        buffer_.resize(buffer_.size() * 2);
    }
    const std::ptrdiff_t n = source_.read(buffer_.data() + end_, buffer_.size() - end_);
    if (n < 0) {
        return false;
    }
    if (n == 0) {
        atEnd_ = true;
    }
    end_ += static_cast<std::size_t>(n);
    return true;
}

CsvReader::Result CsvReader::next() {
    if (!startChecked_) {
        constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
        while (end_ - begin_ < kByteOrderMark.size() && !atEnd_) {
            if (!fill()) {
                return Result::failure;
            }
        }
        const std::string_view start(buffer_.data() + begin_, end_ - begin_);
        if (start.starts_with(kByteOrderMark)) {
            begin_ += kByteOrderMark.size();
            consumed_ += kByteOrderMark.size();
        }
        startChecked_ = true;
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
    const char* p = base + begin_;
    fields_.clear();
    scratch_.clear();
    if (scratch_.capacity() < buffer_.size()) {
        scratch_.reserve(buffer_.size());
    }
    problem_ = Problem::none;

    // Scans unquoted text up to the next comma or line end, without the CR of a CRLF.
    auto scanUnquoted = [&](const char*& from, const char*& stop) {
        const char* q = from;
        while (q < end && *q != ',' && *q != '\n') {
            ++q;
        }
        stop = q;
        if (stop > from && stop[-1] == '\r' && (q == end || *q == '\n')) {
            --stop;
        }
        from = q;
    };

    for (;;) {
        std::string_view field;
        if (p < end && *p == '"') {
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
                p = q == end ? end : q + 1;
                field = unescaped ? std::string_view(scratch_).substr(scratchStart)
                                  : std::string_view(start, static_cast<std::size_t>(q - start));
            }
            const char* trailing = p;
            const char* stop = nullptr;
            scanUnquoted(p, stop);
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
            const char* stop = nullptr;
            scanUnquoted(p, stop);
            if (p == end && !atEnd_) {
                return Parse::needMore;
            }
            field = std::string_view(start, static_cast<std::size_t>(stop - start));
        }
        fields_.push_back(field);
        if (p < end && *p == ',') {
            ++p;
            continue;
        }
        if (p < end) {
            ++p; // the line feed
        }
        break;
    }

    const char* const recordStart = base + begin_;
    line_ = nextLine_;
    nextLine_ += static_cast<std::uint64_t>(std::count(recordStart, p, '\n'));
    consumed_ += static_cast<std::uint64_t>(p - recordStart);
    begin_ = static_cast<std::size_t>(p - base);
    return Parse::complete;
}

} // namespace k52::screen
