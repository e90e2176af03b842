// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <optional>

namespace k52 {

// One transmitter's EIRP / shown threshold for each exposure group.
struct ExposureRatios {
    double generalPublic = 0.0;
    double occupational = 0.0;
};

// What a site adds up over its transmitters, in the order they are listed: the window's site
// and k52-screen's site summary add in the same order, so their sums agree to the last bit.
struct SiteSums {
    std::uint64_t transmitters = 0;
    std::uint64_t screened = 0; // transmitters that had both ratios
    double generalPublic = 0.0;
    double occupational = 0.0;
};

// Counts one transmitter: `ratios` is empty when it has none (no threshold, no EIRP, or a
// threshold that shows as 0).
void addTransmitter(SiteSums& sums, const std::optional<ExposureRatios>& ratios);

// Whether a sum of ratios is below 1 when rounded to 12 significant digits: ratios that add up
// to exactly 1 (0.7 + 0.2 + 0.1) can fall just short of it in floating point, and such a sum must
// not pass.
bool sumBelowOne(double sum);

struct SiteVerdicts {
    bool generalPublicCompliant = false;
    bool occupationalCompliant = false;
};

// The rule for several sources: exposures at different frequencies add as the sum of their
// ratios and each transmitter's worst point is assumed to coincide, so a site complies for an
// exposure group when the sum of its transmitters' ratios is below 1. Withheld (empty) when the
// site has no transmitter or one without ratios: an unscreened transmitter never passes.
std::optional<SiteVerdicts> judgeSite(const SiteSums& sums);

} // namespace k52
