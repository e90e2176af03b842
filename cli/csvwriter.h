// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "cli/bytestream.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace k52::screen {

// Writes CSV records into one large buffer that goes to the sink when it is full. A field is
// quoted only when it holds the delimiter, a quote or a line break; records end with a line feed.
class CsvWriter {
public:
    explicit CsvWriter(ByteSink& sink, char delimiter = ',',
                       std::size_t bufferSize = std::size_t{1} << 20);

    void field(std::string_view text);
    // Fields already in CSV form, separated by the delimiter, as the reader's rawRecord() gives
    // them.
    void encodedFields(std::string_view csv);
    void endRecord();
    // Sends everything written so far; false once the sink has refused bytes.
    bool flush();
    bool ok() const { return ok_; }

private:
    // A pointer to at least `bytes` free bytes at the end of the buffer.
    char* room(std::size_t bytes) {
        if (buffer_.size() - size_ < bytes) {
            buffer_.resize(size_ + bytes);
        }
        return buffer_.data() + size_;
    }
    void separate(char*& out) {
        if (!atRecordStart_) {
            *out++ = delimiter_;
        }
        atRecordStart_ = false;
    }

    ByteSink& sink_;
    std::vector<char> buffer_;
    std::size_t size_ = 0;
    std::size_t flushAt_;
    char delimiter_;
    std::array<bool, 256> needsQuotes_{};
    bool atRecordStart_ = true;
    bool ok_ = true;
};

} // namespace k52::screen
