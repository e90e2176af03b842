// SPDX-License-Identifier: Apache-2.0
#pragma once

// The site rule's cases, shared by the core's test and k52-screen's site summary test, so that
// both programs are held to the same table. Each transmitter is an EIRP as written against two
// thresholds as shown; sums are worked out by hand (and checked with exact fractions in another
// language); the printed sums are those k52-screen writes (the exact sum rounded up to 4
// significant digits, with more where a compliant sum needs them to stay below 1), and the
// headrooms 1 less the exact sum rounded down to 4 decimals (0.1 + 0.2 leaves 0.7, where the
// double sum 0.30000000000000004 would leave 0.6999).

#include "calc/siterule.h"

#include <cstddef>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

namespace k52::testing {

struct SiteRuleTransmitter {
    std::string_view eirp; // as written
    double generalPublic;  // the thresholds as shown
    double occupational;
    std::size_t times = 1; // rows of this transmitter in a row
};

struct SiteRuleCase {
    std::string_view name;
    std::vector<std::optional<SiteRuleTransmitter>> transmitters; // empty: no ratio
    std::optional<SiteVerdicts> verdicts;  // empty: withheld; the sums are in the printed fields
    std::string_view printedGeneralPublic; // empty when withheld
    std::string_view printedOccupational;
};

inline void PrintTo(const SiteRuleCase& c, std::ostream* os) {
    *os << c.name;
}

inline const std::vector<SiteRuleCase>& siteRuleCases() {
    using T = SiteRuleTransmitter;
    static const std::vector<SiteRuleCase> cases = {
        {"OneTransmitterBelow",
         {T{"50", 100, 500}},
         SiteVerdicts{true, true, {}, {}, "0.5", "0.9"},
         "0.5",
         "0.1"},
        {"EachPassesTheSiteDoesNot",
         {T{"60", 100, 500}, T{"50", 100, 500}},
         SiteVerdicts{false, true, {}, {}, "none", "0.78"},
         "1.1",
         "0.22"},
        // 0.7 + 0.2 + 0.1 is 0.9999999999999999 in binary floating point: still no pass.
        {"SumExactlyOne",
         {T{"70", 100, 500}, T{"20", 100, 500}, T{"10", 100, 500}},
         SiteVerdicts{false, true, {}, {}, "none", "0.8"},
         "1",
         "0.2"},
        {"JustBelowOne",
         {T{"49.995", 100, 500}, T{"50", 100, 500}},
         SiteVerdicts{true, true, {}, {}, "0", "0.8"},
         "0.99995",
         "0.2"},
        {"BothGroupsOver",
         {T{"300", 100, 500}, T{"200", 100, 500}},
         SiteVerdicts{false, false, {}, {}, "none", "none"},
         "5",
         "1"},
        // Each ratio exactly 1e-5: the double sum ends at 0.99999999999998.
        {"HundredThousandRatiosMakeOne",
         {T{"0.0251327", 2513.27, 12566.35, 100'000}},
         SiteVerdicts{false, true, {}, {}, "none", "0.8"},
         "1",
         "0.2"},
        // 0.9 + 15 625 x 6.4e-6.
        {"MixedRatiosMakeOne",
         {T{"2261.943", 2513.27, 12566.35}, T{"0.016084928", 2513.27, 12566.35, 15'625}},
         SiteVerdicts{false, true, {}, {}, "none", "0.8"},
         "1",
         "0.2"},
        // A third each, which no binary or decimal fraction holds.
        {"ThreeThirdsMakeOne",
         {T{"52.36", 157.08, 785.4, 3}},
         SiteVerdicts{false, true, {}, {}, "none", "0.8"},
         "1",
         "0.2"},
        // 0.1 + 0.2 is 0.30000000000000004 in floating point.
        {"TenthAndTwoTenths",
         {T{"10", 100, 500}, T{"20", 100, 500}},
         SiteVerdicts{true, true, {}, {}, "0.7", "0.94"},
         "0.3",
         "0.06"},
        // Exactly 1 + 9.1e-17, which adds up to 1 in floating point.
        {"JustAboveOne",
         {T{"100", 157.08, 785.4}, T{"913.276366182837", 2513.27, 12566.35}},
         SiteVerdicts{false, true, {}, {}, "none", "0.7999"},
         "1.001",
         "0.2001"},
        // 1 - 9.9e-15: as compliant as the transmitter's own row.
        {"OneTransmitterJustBelow",
         {T{"157.07999999999845", 157.08, 785.4}},
         SiteVerdicts{true, true, {}, {}, "0", "0.8"},
         "0.999999999999991",
         "0.2"},
        // More digits than a double holds: below and above the shown 2 513.27 W.
        {"WrittenJustBelowTheThreshold",
         {T{"2513.2699999999999999", 2513.27, 12566.35}},
         SiteVerdicts{true, true, {}, {}, "0", "0.8"},
         "0.99999999999999999997",
         "0.2"},
        {"WrittenJustAboveTheThreshold",
         {T{"2513.2700000000000001", 2513.27, 12566.35}},
         SiteVerdicts{false, true, {}, {}, "none", "0.7999"},
         "1.001",
         "0.2001"},
        {"UnscreenedTransmitterWithholds",
         {T{"10", 100, 500}, std::nullopt, T{"10", 100, 500}},
         std::nullopt,
         "",
         ""},
        {"OnlyUnscreened", {std::nullopt}, std::nullopt, "", ""},
    };
    return cases;
}

} // namespace k52::testing
