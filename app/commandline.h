// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <optional>
#include <string_view>

namespace k52 {

// --help and --version are the only arguments the window program reads: the first of them on
// the command line is answered on standard output instead of opening the window. Every other
// argument is ignored, and then there is no answer.
std::optional<std::string_view> informationRequest(int argc, const char* const argv[]);

} // namespace k52
