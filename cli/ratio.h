// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>

namespace k52::screen {

// Writes an exposure ratio (EIRP / threshold) as printed into `text`: rounded up to 4 significant
// digits, so that no printed ratio understates, in plain notation with `decimalSeparator` and no
// trailing zeros. The ratio is first rounded to 12 significant digits to drop the noise of the
// division, so that 0.7 prints as 0.7, not 0.7001. A ratio that `belowOne` says is below 1
// prints below 1 (0.9999 at most), so that the printed figure and the verdict always agree.
// Empty when the ratio is not finite.
void formatRatio(double ratio, bool belowOne, char decimalSeparator, std::string& text);

} // namespace k52::screen
