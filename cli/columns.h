// SPDX-License-Identifier: Apache-2.0
#pragma once

// The input columns of k52-screen by name: the one list that the screening, the window's site
// export and the tests take them from. Standard library only, so that the window includes it.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace k52::screen {

// The input columns the screening reads, found by header name (in any case, with white space
// around it ignored).
enum class Column : std::size_t {
    id,
    frequency_mhz,
    accessibility,
    directivity,
    h,
    h2,
    a,
    d,
    sidelobe_db,
    tilt_deg,
    beamwidth_deg,
    eirp_w,
    site, // groups the rows of one site for the site summary
    // The EIRP's budget, instead of eirp_w or beside it: a power, carriers, losses and a gain,
    // or an ERP.
    tx_power_w,
    tx_power_dbm,
    carriers,
    loss_db,
    gain_dbi,
    gain_dbd,
    erp_w,
    frequency_range, // the range's label, which gives the range where frequency_mhz is empty
    count,           // not a column: the number of them, so that a column added above counts
};
inline constexpr std::size_t kColumnCount = static_cast<std::size_t>(Column::count);
inline constexpr std::array<std::string_view, kColumnCount> kColumnNames = {"id",
                                                                            "frequency_mhz",
                                                                            "accessibility",
                                                                            "directivity",
                                                                            "h",
                                                                            "h2",
                                                                            "a",
                                                                            "d",
                                                                            "sidelobe_db",
                                                                            "tilt_deg",
                                                                            "beamwidth_deg",
                                                                            "eirp_w",
                                                                            "site",
                                                                            "tx_power_w",
                                                                            "tx_power_dbm",
                                                                            "carriers",
                                                                            "loss_db",
                                                                            "gain_dbi",
                                                                            "gain_dbd",
                                                                            "erp_w",
                                                                            "frequency_range"};

// A column added to the enumeration without a name here would be found by an empty header.
static_assert(std::none_of(kColumnNames.begin(), kColumnNames.end(),
                           [](std::string_view name) { return name.empty(); }),
              "every Column needs its name in kColumnNames, in the enumeration's order");

} // namespace k52::screen
