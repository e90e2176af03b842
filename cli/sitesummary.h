// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "calc/siterule.h"
#include "cli/csvwriter.h"
#include "cli/rowscreener.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace k52::screen {

// The columns of the site summary.
inline constexpr std::array<std::string_view, 8> kSiteColumns = {"site",
                                                                 "transmitters",
                                                                 "screened",
                                                                 "sum_ratio_general_public",
                                                                 "sum_ratio_occupational",
                                                                 "verdict_general_public",
                                                                 "verdict_occupational",
                                                                 "error"};

// Adds up the exposure ratios of the transmitters of each site and judges each by the site rule
// (calc/siterule.h) that the window uses too. Memory grows with the number of sites (one small
// record each), not with the number of rows.
class SiteSummary {
public:
    // Counts a screened row for the site named `site` (trimmed); `line` is where the row starts.
    void add(std::string_view site, std::uint64_t line, const RowResult& row);
    // Writes the header and one record per site, in the order of their first rows.
    void write(CsvWriter& writer, char decimalSeparator) const;

private:
    // Why a row has no ratio to add.
    enum class Unscreened : std::uint8_t { none, noThreshold, noEirp, noFiniteRatio };

    struct Site {
        const std::string* name = nullptr; // the key in index_, which never moves
        std::uint64_t firstLine = 0;
        SiteSums sums;
        std::uint64_t firstUnscreenedLine = 0;
        Unscreened firstUnscreened = Unscreened::none;
    };

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };

    std::string errorOf(const Site& site) const;

    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> index_;
    std::vector<Site> sites_;
    std::size_t last_ = 0; // the site of the previous row
};

} // namespace k52::screen
