// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "cli/bytestream.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace k52::screen::testing {

// Hands out a text in chunks of a fixed size, so that records straddle the reader's refills.
class StringSource : public ByteSource {
public:
    explicit StringSource(std::string text, std::size_t chunk = 1 << 20)
        : text_(std::move(text)), chunk_(chunk) {}

    std::ptrdiff_t read(char* buffer, std::size_t size) override {
        const std::size_t n = std::min({size, chunk_, text_.size() - at_});
        std::memcpy(buffer, text_.data() + at_, n);
        at_ += n;
        return static_cast<std::ptrdiff_t>(n);
    }

private:
    std::string text_;
    std::size_t chunk_;
    std::size_t at_ = 0;
};

class StringSink : public ByteSink {
public:
    bool write(std::string_view bytes) override {
        text.append(bytes);
        return true;
    }
    std::string text;
};

} // namespace k52::screen::testing
