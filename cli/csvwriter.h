#pragma once

#include "bytestream.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace k52::screen {

// Writes CSV records into one large buffer that goes to the sink when it is full. A field is
// quoted only when it holds a comma, a quote or a line break; records end with a line feed.
class CsvWriter {
public:
    explicit CsvWriter(ByteSink& sink, std::size_t bufferSize = std::size_t{1} << 20);

    void field(std::string_view text);
    void endRecord();
    // Sends everything written so far; false once the sink has refused bytes.
    bool flush();
    bool ok() const { return ok_; }

private:
    ByteSink& sink_;
    std::string buffer_;
    std::size_t flushAt_;
    bool atRecordStart_ = true;
    bool ok_ = true;
};

} // namespace k52::screen
