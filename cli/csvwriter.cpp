// SPDX-License-Identifier: Apache-2.0
#include "cli/csvwriter.h"

#include <cstring>
#include <string_view>

namespace k52::screen {

CsvWriter::CsvWriter(ByteSink& sink, char delimiter, std::size_t bufferSize)
    : sink_(sink), buffer_(bufferSize + 4096), flushAt_(bufferSize), delimiter_(delimiter) {
    for (const unsigned char c :
         {static_cast<unsigned char>(delimiter), static_cast<unsigned char>('"'),
          static_cast<unsigned char>('\n'), static_cast<unsigned char>('\r')}) {
        needsQuotes_[c] = true;
    }
}

void CsvWriter::field(std::string_view text) {
    // A separator, two quotes and every character doubled at worst.
    char* out = room(2 * text.size() + 3);
    separate(out);
    char* const start = out;
    bool quote = false;
    for (const char c : text) {
        *out++ = c;
        quote |= needsQuotes_[static_cast<unsigned char>(c)];
    }
    if (quote) {
        out = start;
        *out++ = '"';
        for (const char c : text) {
            *out++ = c;
            if (c == '"') {
                *out++ = '"';
            }
        }
        *out++ = '"';
    }
    size_ = static_cast<std::size_t>(out - buffer_.data());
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
    if (ok_ && size_ > 0) {
        ok_ = sink_.write(std::string_view(buffer_.data(), size_));
    }
    size_ = 0;
    return ok_;
}

} // namespace k52::screen
