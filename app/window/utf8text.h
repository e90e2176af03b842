// SPDX-License-Identifier: Apache-2.0
#pragma once

// The core's texts, UTF-8 in standard strings, as the window's strings.

#include <QString>

#include <string_view>

namespace k52 {

inline QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace k52
