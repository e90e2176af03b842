// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "calc/compliantrange.h"
#include "calc/resultformat.h"
#include "calc/verdict.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// `eirp` finite and not negative, `threshold` as the press returns it; `written`, where known,
// the EIRP's text as readEirpAsWritten gives it, whose digits then decide as in judgeEirp.
EirpHeadroom eirpHeadroom(double eirp, double threshold, std::string_view written = {});
// The same for the EIRP of `problem` (as written where its problem weighs the digits).
EirpHeadroom eirpHeadroom(const SolveProblem& problem, ExposureGroup group, double threshold);

// "General public: an EIRP below 45,804.42 W complies; this one is 5,804.42 W below the
// threshold", or "...; this one is 4,195.58 W over it", "...; this one is at the threshold", in
// the regional format.
std::string headroomText(std::string_view group, const EirpHeadroom& headroom,
                         const RegionalSymbols& symbols);

// A transmitter of a site as judged: its verdicts for the general public and the occupational
// group, or none where it has no ratios (no thresholds, or one shown as 0).
using SiteMember = std::optional<std::array<ExposureVerdict, 2>>;

// For each transmitter of `site`, per exposure group (general public, occupational), the largest
// EIRP in whole cents with which the site still complies, the others held: the shown threshold
// times 1 less the exact sum of the others' ratios, rounded down to the cent below it (a sum of
// exactly 1 does not pass), at most the largest EIRP that can be typed (kEirpLimit less a cent).
// In plain digits without trailing zeros ("199.99", "0.5", "0"), and only where the site rule
// finds the site compliant at that EIRP. None where the others reach 1 already, or where the
// site's verdict is withheld (a transmitter without ratios).
using SiteHeadroom = std::array<std::optional<std::string>, 2>;
struct SiteHeadrooms {
    std::vector<SiteHeadroom> rows; // in the site's order
    // The rows' groups whose bounds left the double sums in doubt: decided from the site's exact
    // sum once per threshold (an EIRP and a threshold in whole cents), or each on its own.
    std::size_t decidedPerThreshold = 0;
    std::size_t decidedExactly = 0;
};
// Linear in the site: the double sums decide each row where their error bound leaves no doubt
// (all but sums that meet 1 exactly or nearly); the site's exact sums are added up once, and only
// where a row needs them.
SiteHeadrooms siteEirpHeadrooms(const std::vector<SiteMember>& site);

// The transmitter `row` of `site` weighed within the site. `problem` is its own (`alone`) with,
// per exposure group, its EIRP over 1 less the exact sum of the others' ratios, so that a value
// of the transmitter's complies exactly where the site would with it, the others held; nothing
// complies where the others reach 1. `left` is that 1 less the others' sum, to the double's
// precision, for drawing.
struct SiteShare {
    SolveProblem problem;
    std::array<double, kExposureGroups> left{};
};
// None where the site's verdict is withheld.
std::optional<SiteShare> siteShareOf(SolveProblem alone, const std::vector<SiteMember>& site,
                                     std::size_t row);

} // namespace k52
