// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "calc/choice.h"
#include "calc/resultformat.h"
#include "calc/showresults.h"
#include "calc/siterule.h"
#include "cli/columns.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace k52::screen {

// The labels of the three frequency ranges that frequency_range takes: the window's captions.
inline constexpr std::array<std::string_view, 3> kRangeLabels = {
    frequencyRangeCaption(1), frequencyRangeCaption(2), frequencyRangeCaption(3)};

// The range (1 to 3) a frequency_range cell names, or 0: the label in any case, with or without
// the spaces (plain, no-break or narrow no-break) and with '-' or an en dash.
int rangeNamed(std::string_view label);
// The column of a header name, if it is one the screening reads.
std::optional<Column> columnNamed(std::string_view headerName);

inline constexpr std::string_view kCompliant = "compliant";
inline constexpr std::string_view kAssess = "assess";

// What one row adds to the output. Reused from row to row so that its strings keep their
// capacity.
struct RowResult {
    std::string generalPublic; // watts as printed; empty when the row has an error
    std::string occupational;
    std::string_view verdictGeneralPublic; // kCompliant, kAssess, or empty without eirp_w
    std::string_view verdictOccupational;
    std::string ratioGeneralPublic; // EIRP / printed threshold; empty without a verdict
    std::string ratioOccupational;
    std::string eirpUsed;  // the EIRP the verdicts took: eirp_w as read, else the budget's
    std::string error;     // every problem as "column: message", joined by "; "; empty if none
    std::string_view note; // kCorrectedCellNote where the thresholds come from a corrected cell
    // With --solve: the compliant set of the solved field per group (compactSetText); empty
    // without a verdict or where the row's formula does not use the field.
    std::string solvedGeneralPublic;
    std::string solvedOccupational;

    // What the site summary adds up: whether the row gives an EIRP, and the ratios as numbers
    // when the row has an EIRP and thresholds that show above zero.
    bool hasEirp = false;
    std::optional<ExposureRatios> ratios;
    // With the ratios, what their exact values are worked out from: the verdicts' EIRP (and its
    // written digits where the double does not hold them) and thresholds as shown.
    double eirp = 0.0;
    std::string eirpWritten;
    double shownGeneralPublic = 0.0;
    double shownOccupational = 0.0;

    // Empties the thresholds, verdicts and ratios; the error and hasEirp stay.
    void clearFindings() {
        generalPublic.clear();
        occupational.clear();
        verdictGeneralPublic = {};
        verdictOccupational = {};
        ratioGeneralPublic.clear();
        ratioOccupational.clear();
        eirpUsed.clear();
        note = {};
        solvedGeneralPublic.clear();
        solvedOccupational.clear();
        ratios.reset();
    }
};

// A column appended to every output row: its header name and its cell in a row's result. It
// reads as its name where a list of names is wanted.
struct ResultColumn {
    std::string_view name;
    std::string_view (*cell)(const RowResult& result);

    constexpr operator std::string_view() const { return name; }
};

// The result columns, in output order; the header and every row are written from this list.
// `note` came after the others, so that every earlier column keeps its place.
inline constexpr std::array<ResultColumn, 9> kResultColumns = {{
    {"general_public_w", [](const RowResult& r) -> std::string_view { return r.generalPublic; }},
    {"occupational_w", [](const RowResult& r) -> std::string_view { return r.occupational; }},
    {"verdict_general_public", [](const RowResult& r) { return r.verdictGeneralPublic; }},
    {"verdict_occupational", [](const RowResult& r) { return r.verdictOccupational; }},
    {"ratio_general_public",
     [](const RowResult& r) -> std::string_view { return r.ratioGeneralPublic; }},
    {"ratio_occupational",
     [](const RowResult& r) -> std::string_view { return r.ratioOccupational; }},
    {"eirp_used_w", [](const RowResult& r) -> std::string_view { return r.eirpUsed; }},
    {"error", [](const RowResult& r) -> std::string_view { return r.error; }},
    {"note", [](const RowResult& r) { return r.note; }},
}};

// The place of a result column among kResultColumns, for code that writes or reads the cells by
// position.
consteval std::size_t resultColumn(std::string_view name) {
    for (std::size_t i = 0; i < kResultColumns.size(); ++i) {
        if (kResultColumns[i].name == name) {
            return i;
        }
    }
    throw "not a result column";
}

// The core field read from an input column; none for the columns that are not a number field.
std::optional<Field> fieldOfColumn(Column column);

// The two columns that --solve adds after kResultColumns: "compliant_<column>_general_public"
// and "compliant_<column>_occupational".
std::array<std::string, 2> solvedColumnNames(Field field);

// Whether a header name is one of kResultColumns or of the columns --solve adds for any field
// (in any case, with white space around it ignored): a column an earlier run added.
bool isResultColumn(std::string_view headerName);
// Whether a header name is the result column `name`, in the same way.
bool resultColumnIs(std::string_view headerName, std::string_view name);

// Screens the rows of one file against the column layout of its header.
class RowScreener {
public:
    // The screener for this header, or nothing with `problem` saying why the header is unusable
    // (a column that every row needs is missing, or a column is named twice); the problem lists
    // the columns found. Other columns may be missing: a row that needs one gets the message of
    // an empty cell.
    static std::optional<RowScreener> fromHeader(std::span<const std::string_view> header,
                                                 std::string& problem);

    // Thresholds and ratios are written with this decimal separator ("." unless set).
    void setDecimalSeparator(char separator);
    char decimalSeparator() const { return decimalSeparator_; }

    // How number cells are read (readFileNumber): with the `declared` decimal mark, or else by
    // the file's `usual` one ("." unless set; none: either mark may be the decimal one). A number
    // the marks leave ambiguous, or that they do not fit, is a row error naming its column.
    void setInputMarks(std::optional<char> declared, std::optional<char> usual);

    // Rows with a verdict also get the compliant sets of this field (none: not asked for).
    void setSolvedField(std::optional<Field> field) { solved_ = field; }

    void screen(std::span<const std::string_view> row, RowResult& result);

    std::size_t columnCount() const { return columnCount_; }
    std::string_view columnName(std::size_t index) const { return names_[index]; }
    bool hasColumn(Column column) const {
        return index_[static_cast<std::size_t>(column)] != kAbsent;
    }
    // The cell of that column, trimmed; empty when the header or the row lacks it.
    std::string_view cell(std::span<const std::string_view> row, Column column) const;

private:
    RowScreener() = default;
    // Enables the used fields with their numbers as the core is to read them, and disables and
    // clears every other; returns the used fields whose marks were refused (with their problems
    // added to `error`).
    FieldSet enableOnly(const FieldSet& used, std::span<const std::string_view> row,
                        std::string& error);
    // Reads a number cell by the file's marks; `text` is what the core is to read: the cell
    // itself where the core reads it as the same number (or refuses it, as it will say), else the
    // number in plain form, written into `plain`; `value` is the number, if any, as the core
    // reads `text`. False, with the problem added to `error`, when the marks leave it ambiguous
    // or do not fit it.
    bool readNumberCell(std::string_view cell, std::string_view column, std::string& plain,
                        std::string_view& text, std::optional<double>& value,
                        std::string& error) const;
    // readNumberCell for a cell whose marks the core would not read as the file means them.
    bool weighMarks(std::string_view cell, std::string_view column, std::string& plain,
                    std::string_view& text, std::optional<double>& value, std::string& error) const;
    // The EIRP of the row's budget columns (computeEirp); none without a budget or with a
    // problem, added to `error`.
    std::optional<double> budgetEirp(std::span<const std::string_view> row, std::string& error);
    // A budget cell as a number; false, with the problem added, when it is not one.
    bool budgetNumber(std::span<const std::string_view> row, Column column, double& value,
                      std::string& error);

    // The EIRP cell's number as written, in the form the core reads (one point, no group marks):
    // the cell itself, or its digits where `read`, the text read, was rewritten for its marks.
    std::string_view writtenDigits(std::string_view cell, std::string_view read);

    static constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);
    std::array<std::size_t, kColumnCount> index_{};
    std::size_t columnCount_ = 0;
    std::vector<std::string> names_;
    // The fields as the core reads them: views of the row's cells, or of plainTexts_.
    FieldViews fields_;
    std::array<std::string, kFieldCount> plainTexts_; // numbers rewritten in plain form
    char decimalSeparator_ = '.';
    RegionalSymbols symbols_{".", "", {}, "-"};
    std::optional<char> declaredMark_;
    std::optional<char> usualMark_ = '.';
    std::string numberText_;  // frequency and EIRP in plain form, when rewritten
    std::string budgetText_;  // a budget number in plain form, when rewritten
    std::string writtenText_; // an EIRP with group marks, as its exact digits with one point
    bool hasBudget_ = false;  // the header names a budget column
    std::optional<Field> solved_;
};

} // namespace k52::screen
