// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "calc/resultformat.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace k52 {

// How far an installation's EIRP is from the threshold as shown, for one exposure group. Every
// EIRP below `shown` complies; the margin is exact in cents and rounded to the safe side: down
// while compliant (the room left is never overstated), up otherwise (the excess never
// understated).
struct EirpHeadroom {
    double shown = 0.0;
    bool compliant = false;
    // None when it does not fit 64 bits of cents (thresholds from 10^17 W on).
    std::optional<std::uint64_t> marginCents;
};

// `eirp` finite and not negative, `threshold` as the press returns it.
EirpHeadroom eirpHeadroom(double eirp, double threshold);

// "General public: an EIRP below 45,804.42 W complies; this one is 5,804.42 W below the
// threshold", or "...; this one is 4,195.58 W over it", "...; this one is at the threshold", in
// the regional format.
std::string headroomText(std::string_view group, const EirpHeadroom& headroom,
                         const RegionalSymbols& symbols);

} // namespace k52
