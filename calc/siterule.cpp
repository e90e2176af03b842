// SPDX-License-Identifier: Apache-2.0
#include "calc/siterule.h"

namespace k52 {

void addTransmitter(SiteSums& sums, const std::optional<ExposureRatios>& ratios) {
    ++sums.transmitters;
    if (ratios) {
        ++sums.screened;
        sums.generalPublic += ratios->generalPublic;
        sums.occupational += ratios->occupational;
    }
}

bool sumBelowOne(double sum) {
    // Below 1 - 5e-13 a sum rounds to 0.999999999999 or less at 12 significant digits.
    return sum < 1.0 - 5e-13;
}

std::optional<SiteVerdicts> judgeSite(const SiteSums& sums) {
    if (sums.transmitters == 0 || sums.screened != sums.transmitters) {
        return std::nullopt;
    }
    return SiteVerdicts{sumBelowOne(sums.generalPublic), sumBelowOne(sums.occupational)};
}

} // namespace k52
