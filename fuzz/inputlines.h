// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "calc/choice.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace fuzzing {

// A fuzz input's items, one a line; the last line need not end in a newline.
inline std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (;;) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            return lines;
        }
        text.remove_prefix(end + 1);
    }
}

// Whitespace-separated integers; a number that does not read, or is missing, is 0.
inline k52::choice readSelection(std::string_view line) {
    std::int32_t values[3] = {};
    for (std::int32_t& v : values) {
        const std::size_t begin = line.find_first_not_of(' ');
        if (begin == std::string_view::npos) {
            break;
        }
        line.remove_prefix(begin);
        const std::size_t end = std::min(line.find(' '), line.size());
        std::from_chars(line.data(), line.data() + end, v);
        line.remove_prefix(end);
    }
    return {values[0], values[1], values[2]};
}

} // namespace fuzzing
