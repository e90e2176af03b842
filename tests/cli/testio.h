// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "cli/bytestream.h"

#include <string>
#include <string_view>

namespace k52::screen::testing {

// Records straddle the reader's refills when the source hands out small chunks.
using k52::screen::StringSource;

class StringSink : public ByteSink {
public:
    bool write(std::string_view bytes) override {
        text.append(bytes);
        return true;
    }
    std::string text;
};

} // namespace k52::screen::testing
