// SPDX-License-Identifier: Apache-2.0
#pragma once

// The site rule's cases, shared by the core's test and k52-screen's site summary test, so that
// both programs are held to the same table. Sums are worked out by hand; the printed sums are
// those k52-screen writes (rounded up to 4 significant digits, with more where a compliant sum
// needs them to stay below 1).

#include "calc/siterule.h"

#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

namespace k52::testing {

struct SiteRuleCase {
    std::string_view name;
    std::vector<std::optional<ExposureRatios>> transmitters; // empty: no ratio
    std::optional<SiteVerdicts> verdicts;                    // empty: withheld
    std::string_view printedGeneralPublic;                   // empty when withheld
    std::string_view printedOccupational;
};

inline void PrintTo(const SiteRuleCase& c, std::ostream* os) {
    *os << c.name;
}

inline const std::vector<SiteRuleCase>& siteRuleCases() {
    static const std::vector<SiteRuleCase> cases = {
        {"OneTransmitterBelow", {ExposureRatios{0.5, 0.1}}, SiteVerdicts{true, true}, "0.5", "0.1"},
        {"EachPassesTheSiteDoesNot",
         {ExposureRatios{0.6, 0.12}, ExposureRatios{0.5, 0.1}},
         SiteVerdicts{false, true},
         "1.1",
         "0.22"},
        // 0.7 + 0.2 + 0.1 is 0.9999999999999999 in binary floating point: still no pass.
        {"SumExactlyOne",
         {ExposureRatios{0.7, 0.14}, ExposureRatios{0.2, 0.04}, ExposureRatios{0.1, 0.02}},
         SiteVerdicts{false, true},
         "1",
         "0.2"},
        {"JustBelowOne",
         {ExposureRatios{0.49995, 0.09999}, ExposureRatios{0.5, 0.1}},
         SiteVerdicts{true, true},
         "0.99995",
         "0.2"},
        {"BothGroupsOver",
         {ExposureRatios{3.0, 0.6}, ExposureRatios{2.0, 0.4}},
         SiteVerdicts{false, false},
         "5",
         "1"},
        {"UnscreenedTransmitterWithholds",
         {ExposureRatios{0.1, 0.02}, std::nullopt, ExposureRatios{0.1, 0.02}},
         std::nullopt,
         "",
         ""},
        {"OnlyUnscreened", {std::nullopt}, std::nullopt, "", ""},
    };
    return cases;
}

} // namespace k52::testing
