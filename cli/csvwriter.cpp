// SPDX-License-Identifier: Apache-2.0
#include "cli/csvwriter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace k52::screen {

// Builds CSV text in a memory buffer and hands it to the sink in large pieces. Fields given as
// plain text are first copied unquoted and screened, and only a copy with a suspect byte goes on
// to the exact table test that decides on quotes. The buffer grows to fit a long record, since it
// is emptied only at a record's end or by an explicit flush, so the caller has to flush after the
// last record.
CsvWriter::CsvWriter(ByteSink& sink, char delimiter, std::size_t bufferSize)
    : sink_(sink), buffer_(bufferSize + 4096), flushAt_(bufferSize), delimiter_(delimiter),
      delimiters_(kOnes * static_cast<unsigned char>(delimiter)) {
    for (const unsigned char c :
         {static_cast<unsigned char>(delimiter), static_cast<unsigned char>('"'),
          static_cast<unsigned char>('\n'), static_cast<unsigned char>('\r')}) {
        needsQuotes_[c] = true;
    }
}

bool CsvWriter::copyLongScreened(char* out, std::string_view text, std::uint64_t delimiters) {
    const char* const p = text.data();
    const std::size_t n = text.size();
    std::memcpy(out, p, n);
    // Covers the tail that the loop leaves out: for 20 bytes the loop reads words at 0 and 8, and
    // this one reads bytes 12 to 19.
    std::uint64_t found = suspects(load<std::uint64_t>(p + n - 8), delimiters);
    for (std::size_t i = 0; i + 8 <= n && found == 0; i += 8) {
        found = suspects(load<std::uint64_t>(p + i), delimiters);
    }
    return found != 0;
}

// `out` holds a copy of the text, which has a byte that may need quotes: quotes it if it needs
// them and returns the end of what it wrote.
char* CsvWriter::quoteIfNeeded(char* out, std::string_view text) const {
    // A space gets the text this far but is not in the table, so "a b" keeps its unquoted copy.
    if (std::none_of(text.begin(), text.end(),
                     [this](char c) { return needsQuotes_[static_cast<unsigned char>(c)]; })) {
        return out + text.size();
    }
    *out++ = '"';
    for (const char c : text) {
        *out++ = c;
        if (c == '"') {
            *out++ = '"';
        }
    }
    *out++ = '"';
    return out;
}

// A record larger than the buffer goes out in pieces, so that a wide one (a header of a million
// names) costs no copy of its own; only a single field larger than the buffer grows it.
void CsvWriter::grow(std::size_t bytes) {
    flush();
    if (buffer_.size() < bytes) {
        buffer_.resize(bytes);
    }
}

void CsvWriter::encodedFields(std::string_view csv) {
    char* out = room(csv.size() + 1);
    separate(out);
    std::memcpy(out, csv.data(), csv.size());
    size_ = static_cast<std::size_t>(out + csv.size() - buffer_.data());
}

void CsvWriter::endRecord() {
    *room(1) = '\n';
    ++size_;
    atRecordStart_ = true;
    if (size_ >= flushAt_) {
        flush();
    }
}

bool CsvWriter::flush() {
    // After a failed write ok_ stays false, so later bytes are dropped and never reach the sink.
    if (ok_ && size_ > 0) {
        ok_ = sink_.write(std::string_view(buffer_.data(), size_));
    }
    size_ = 0;
    return ok_;
}

} // namespace k52::screen
