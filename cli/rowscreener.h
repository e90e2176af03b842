// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "calc/showresults.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace k52::screen {

// The input columns the screening reads, found by header name.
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
    eirp_w, // the only optional one
};
inline constexpr std::size_t kColumnCount = 12;
inline constexpr std::array<std::string_view, kColumnCount> kColumnNames = {
    "id", "frequency_mhz", "accessibility", "directivity",   "h",     "h2", "a",
    "d",  "sidelobe_db",   "tilt_deg",      "beamwidth_deg", "eirp_w"};

// The columns appended to every output row.
inline constexpr std::array<std::string_view, 5> kResultColumns = {
    "general_public_w", "occupational_w", "verdict_general_public", "verdict_occupational",
    "error"};

inline constexpr std::string_view kCompliant = "compliant";
inline constexpr std::string_view kAssess = "assess";

// What one row adds to the output. Reused from row to row so that its strings keep their
// capacity.
struct RowResult {
    std::string generalPublic; // watts as printed; empty when the row has an error
    std::string occupational;
    std::string_view verdictGeneralPublic; // kCompliant, kAssess, or empty without eirp_w
    std::string_view verdictOccupational;
    std::string error; // every problem as "column: message", joined by "; "; empty if none
};

// Screens the rows of one file against the column layout of its header.
class RowScreener {
public:
    // The screener for this header, or nothing with `problem` saying why the header is unusable
    // (a required column missing, or a column named twice).
    static std::optional<RowScreener> fromHeader(std::span<const std::string_view> header,
                                                 std::string& problem);

    void screen(std::span<const std::string_view> row, RowResult& result);

    std::size_t columnCount() const { return columnCount_; }
    std::string_view columnName(std::size_t index) const { return names_[index]; }

private:
    RowScreener() = default;
    std::string_view text(std::span<const std::string_view> row, Column column) const;
    void setField(Field field, std::string_view text, bool enabled);

    static constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);
    std::array<std::size_t, kColumnCount> index_{};
    std::size_t columnCount_ = 0;
    std::vector<std::string> names_;
    FieldStates fields_;
};

} // namespace k52::screen
