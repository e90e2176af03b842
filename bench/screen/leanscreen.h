// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <cstdio>

namespace k52::bench {

// The least work that screening a file takes, as a yardstick for k52-screen: lines split at the
// delimiter (no quoting), the numbers a row's formula cell needs read with from_chars (a ',' in
// them read as the point when `decimalComma`), the cell's formula evaluated directly, and the
// row written back with the two thresholds in their shortest form, the verdicts and the ratios.
// There are no regional symbols and no messages: a row that cannot be screened gets empty
// results and "error". On the rows k52-screen screens without an error, the output is its
// output byte for byte. Returns the number of rows, or -1 when the input cannot be read, has no
// usable header or the output cannot be written.
std::int64_t leanScreen(std::FILE* in, std::FILE* out, char delimiter, bool decimalComma);

} // namespace k52::bench
