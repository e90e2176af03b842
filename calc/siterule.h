// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "calc/verdict.h"

#include "calc/rational.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace k52 {

// One transmitter's EIRP / shown threshold for each exposure group, in double precision: what the
// site's sums are added from first (siterule.cpp bounds their error).
struct ExposureRatios {
    double generalPublic = 0.0;
    double occupational = 0.0;
};

// The two ratios a transmitter adds to its site: none unless both verdicts have a finite one.
std::optional<ExposureRatios> exposureRatios(const ExposureVerdict& generalPublic,
                                             const ExposureVerdict& occupational);

// What a site adds up over its transmitters, in the order they are listed.
struct SiteSums {
    std::uint64_t transmitters = 0;
    std::uint64_t screened = 0; // transmitters that had both ratios
    double generalPublic = 0.0;
    double occupational = 0.0;
};

// Counts one transmitter: `ratios` is empty when it has none (no threshold, no EIRP, or a
// threshold that shows as 0).
void addTransmitter(SiteSums& sums, const std::optional<ExposureRatios>& ratios);

// The exact sums of a site's ratios, each the EIRP as written over the threshold as shown.
struct ExactSiteSums {
    Rational generalPublic;
    Rational occupational;
};

// Adds one transmitter's two exact ratios (exactRatio of its verdicts).
void addExactTransmitter(ExactSiteSums& sums, const ExposureVerdict& generalPublic,
                         const ExposureVerdict& occupational);

// Adds every screened transmitter of the site to the exact sums, in any order.
using ExactTermsAdder = std::function<void(ExactSiteSums&)>;

struct SiteVerdicts {
    bool generalPublicCompliant = false;
    bool occupationalCompliant = false;
    // Each sum as ratioFigure shows it, rounded up from the exact sum, in plain form ('.' as the
    // decimal point): below 1 exactly when compliant.
    std::string generalPublicSum;
    std::string occupationalSum;
    // What a new transmitter may still take: 1 less the exact sum, rounded down to 4 decimals, in
    // plain form without trailing zeros ("0.3938", "0.5", "0"), so that a new transmitter whose
    // ratio is below it keeps the site compliant; "none" where the sum is 1 or more.
    std::string generalPublicHeadroom;
    std::string occupationalHeadroom;
};

// A sum's figure as a percentage, with the same digits (and at least one decimal), in plain
// form: "60.62" for "0.6062", "100.0" for "1", so that the two never read as different sums and
// a compliant sum stays below 100 %. Empty above 100 times.
std::optional<std::string> sumPercent(std::string_view sumFigure);

// The rule for several sources: exposures at different frequencies add as the sum of their
// ratios and each transmitter's worst point is assumed to coincide, so a site complies for an
// exposure group when the exact sum of its transmitters' ratios is below 1 (a sum of exactly 1
// does not pass). The double sums decide where their error bound leaves no doubt about the
// verdict and the figures; otherwise `addExactTerms` is called once for the exact sums. Withheld
// (empty) when the site has no transmitter or one without ratios: an unscreened transmitter
// never passes.
std::optional<SiteVerdicts> judgeSite(const SiteSums& sums, const ExactTermsAdder& addExactTerms);

} // namespace k52
