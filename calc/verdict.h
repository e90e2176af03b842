// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <optional>

namespace k52 {

// The value a threshold is shown as: the digits formatThreshold prints, read back as a number.
// `threshold` is a result as the flow returns it (already rounded to cents). An engineer
// compares the installation's EIRP with the figure on the screen, so verdicts use this value.
double shownThreshold(double threshold);

struct ExposureVerdict {
    bool compliant = false;      // the EIRP is below the shown threshold
    std::optional<double> ratio; // EIRP / shown threshold; none when the threshold shows as 0
};

// The verdict on an installation of `eirp` watts (finite, not negative) against a threshold as
// the flow returns it. A threshold that shows as 0 is never complied with.
ExposureVerdict judgeEirp(double eirp, double threshold);

} // namespace k52
