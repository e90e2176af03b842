// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "calc/siterule.h"
#include "cli/csvwriter.h"
#include "cli/rowscreener.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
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
// (calc/siterule.h) that the window uses too. Memory grows with the number of sites, not with the
// number of rows: a small record, the name's bytes and a slot of the name index each.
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
        const char* name = nullptr; // in names_, where it never moves
        std::uint32_t nameSize = 0;
        Unscreened firstUnscreened = Unscreened::none;
        std::uint64_t firstLine = 0;
        std::uint64_t firstUnscreenedLine = 0;
        SiteSums sums;
        std::string_view nameView() const { return {name, nameSize}; }
    };

    // The names one after another in blocks that are never moved or freed while the summary
    // lives, so that a site keeps a pointer to its name and the index never copies one.
    class NameStore {
    public:
        const char* add(std::string_view name);

    private:
        std::vector<std::unique_ptr<char[]>> blocks_;
        std::size_t used_ = 0;
        std::size_t size_ = 0;
    };

    // The index of the site named `name`, added when it is new.
    std::size_t siteNamed(std::string_view name, std::uint64_t line);
    void growIndex();
    void errorOf(const Site& site, std::string& error) const;

    NameStore names_;
    // A deque grows without moving its records: no copy of the whole table at a doubling.
    std::deque<Site> sites_;
    // Open addressing with linear probing: each slot holds a site's position + 1, or 0 when
    // free; the size is a power of two, at most three quarters full.
    std::vector<std::uint32_t> slots_;
    std::size_t last_ = 0; // the site of the previous row
};

} // namespace k52::screen
