// SPDX-License-Identifier: Apache-2.0
#include "cli/rowscreener.h"

#include "calc/choice.h"
#include "calc/compliantrange.h"
#include "calc/groupednumber.h"
#include "calc/numberreading.h"
#include "calc/ratiofigure.h"
#include "calc/resultformat.h"
#include "calc/verdict.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace k52::screen {
namespace {

// The input column a core field is read from.
Column columnOf(Field field) {
    switch (field) {
    case Field::freq:
        return Column::frequency_mhz;
    case Field::a_txt:
        return Column::a;
    case Field::Asl_txt:
        return Column::sidelobe_db;
    case Field::d_txt:
        return Column::d;
    case Field::h_txt:
        return Column::h;
    case Field::h2_txt:
        return Column::h2;
    case Field::Alpha_txt:
        return Column::tilt_deg;
    case Field::Obw_txt:
        return Column::beamwidth_deg;
    }
    return Column::id;
}

std::string_view nameOf(Column column) {
    return kColumnNames[static_cast<std::size_t>(column)];
}

void addProblem(std::string& error, std::string_view column, std::string_view message) {
    if (!error.empty()) {
        error += "; ";
    }
    if (!column.empty()) {
        error += column;
        error += ": ";
    }
    error += message;
}

// A category is one digit from 1 to `count` (the cell comes trimmed); 0 if not.
std::int32_t categoryOf(std::string_view text, std::int32_t count) {
    if (text.size() == 1 && text[0] >= '1' && text[0] - '0' <= count) {
        return text[0] - '0';
    }
    return 0;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](char x, char y) { return lower(x) == lower(y); });
}

// Every row's formula reads these; a header without one of them cannot screen anything.
constexpr Column kEveryRowNeeds[] = {Column::frequency_mhz, Column::accessibility,
                                     Column::directivity, Column::h};

std::string quotedList(std::span<const std::string_view> names) {
    std::string list;
    for (const std::string_view name : names) {
        list += list.empty() ? "\"" : ", \"";
        list += name;
        list += '"';
    }
    return list.empty() ? "none" : list;
}

// One ratio as printed, with the verdict it must agree with; empty without a finite ratio.
void writeRatio(const ExposureVerdict& verdict, char decimalSeparator, std::string& text) {
    if (verdict.ratio && std::isfinite(*verdict.ratio)) {
        text = ratioFigure(verdict.eirp, verdict.shown, verdict.compliant, decimalSeparator);
    } else {
        text.clear();
    }
}

} // namespace

std::optional<Column> columnNamed(std::string_view headerName) {
    headerName = trimNumberSpace(headerName);
    for (std::size_t c = 0; c < kColumnCount; ++c) {
        if (equalIgnoringCase(headerName, kColumnNames[c])) {
            return static_cast<Column>(c);
        }
    }
    return std::nullopt;
}

std::optional<Field> fieldOfColumn(Column column) {
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (columnOf(static_cast<Field>(i)) == column) {
            return static_cast<Field>(i);
        }
    }
    return std::nullopt;
}

std::array<std::string, 2> solvedColumnNames(Field field) {
    const std::string stem = "compliant_" + std::string(nameOf(columnOf(field)));
    return {stem + "_general_public", stem + "_occupational"};
}

bool isResultColumn(std::string_view headerName) {
    headerName = trimNumberSpace(headerName);
    const auto named = [&](std::string_view name) { return equalIgnoringCase(headerName, name); };
    if (std::any_of(kResultColumns.begin(), kResultColumns.end(), named)) {
        return true;
    }
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const std::array<std::string, 2> solved = solvedColumnNames(static_cast<Field>(i));
        if (std::any_of(solved.begin(), solved.end(), named)) {
            return true;
        }
    }
    return false;
}

std::optional<RowScreener> RowScreener::fromHeader(std::span<const std::string_view> header,
                                                   std::string& problem) {
    RowScreener screener;
    screener.index_.fill(kAbsent);
    screener.columnCount_ = header.size();
    for (std::size_t i = 0; i < header.size(); ++i) {
        screener.names_.emplace_back(header[i]);
        const std::optional<Column> column = columnNamed(header[i]);
        if (!column) {
            continue;
        }
        std::size_t& at = screener.index_[static_cast<std::size_t>(*column)];
        if (at != kAbsent) {
            problem = "the header names the column \"" +
                      std::string(kColumnNames[static_cast<std::size_t>(*column)]) + "\" twice";
            return std::nullopt;
        }
        at = i;
    }
    for (const Column column : kEveryRowNeeds) {
        if (!screener.hasColumn(column)) {
            problem = "the header has no column \"" +
                      std::string(kColumnNames[static_cast<std::size_t>(column)]) +
                      "\"; its columns are " + quotedList(header);
            return std::nullopt;
        }
    }
    return screener;
}

void RowScreener::setDecimalSeparator(char separator) {
    decimalSeparator_ = separator;
    symbols_.decimalSeparator.assign(1, separator);
}

std::string_view RowScreener::cell(std::span<const std::string_view> row, Column column) const {
    const std::size_t at = index_[static_cast<std::size_t>(column)];
    if (at >= row.size()) {
        return {};
    }
    const std::string_view text = row[at];
    // Most cells have nothing to trim; white space is never above ' '.
    if (text.empty() || (text.front() > ' ' && text.back() > ' ')) {
        return text;
    }
    return trimNumberSpace(text);
}

void RowScreener::setInputMarks(std::optional<char> declared, std::optional<char> usual) {
    declaredMark_ = declared;
    usualMark_ = usual;
}

namespace {

// The first decimal mark, '.' or ','; npos when there is none. A plain scan: find_first_of
// looks each character up in the set with a call of its own.
std::size_t findMark(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '.' || text[i] == ',') {
            return i;
        }
    }
    return std::string_view::npos;
}

} // namespace

inline bool RowScreener::readNumberCell(std::string_view cell, std::string_view column,
                                        std::string& plain, std::string_view& text,
                                        std::optional<double>& value, std::string& error) const {
    text = cell;
    const FieldNumber read = readFieldNumber(cell);
    value = read.value;
    // A number the core reads holds a mark only as its one decimal point. Without a mark, or
    // with the file's usual mark as that point, it reads as the core reads it: the most common
    // cells, spared the reading by the marks.
    if (value ? read.point == '\0' || (!declaredMark_ && read.point == usualMark_)
              : findMark(cell) == std::string_view::npos) {
        return true;
    }
    return weighMarks(cell, column, plain, text, value, error);
}

bool RowScreener::weighMarks(std::string_view cell, std::string_view column, std::string& plain,
                             std::string_view& text, std::optional<double>& value,
                             std::string& error) const {
    const FileNumber number = readFileNumber(cell, declaredMark_, usualMark_);
    switch (number.kind) {
    case FileNumber::Kind::value:
        if (!value || *value != number.value) {
            value = number.value;
            std::array<char, 32> digits{};
            const auto written =
                std::to_chars(digits.data(), digits.data() + digits.size(), *value);
            plain.assign(digits.data(), written.ptr);
            text = plain;
        }
        return true;
    case FileNumber::Kind::ambiguous:
        addProblem(error, column,
                   "ambiguous number " + std::string(cell) +
                       ": give --input-decimal-comma or --input-decimal-point");
        return false;
    case FileNumber::Kind::invalid:
        if (!value) {
            return true; // not a number in any reading: the usual message says so
        }
        // Only a declared mark makes unfit a number that the core reads; without one, such a
        // text would be refused rather than read as the core reads it.
        addProblem(error, column,
                   "invalid number " + std::string(cell) + ": " +
                       (declaredMark_ == ',' ? "with --input-decimal-comma \".\" only groups "
                                               "digits in threes"
                        : declaredMark_ == '.'
                            ? "with --input-decimal-point \",\" only groups digits in threes"
                            : "its marks fit no reading"));
        return false;
    }
    return false;
}

FieldSet RowScreener::enableOnly(const FieldSet& used, std::span<const std::string_view> row,
                                 std::string& error) {
    FieldSet refused;
    std::optional<double> value;
    const unsigned long usedBits = used.to_ulong();
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        FieldView& state = fields_[i];
        state.enabled = (usedBits >> i & 1) != 0;
        if (!state.enabled) {
            state.text = {};
            state.number.reset();
            continue;
        }
        const Column column = columnOf(static_cast<Field>(i));
        if (!readNumberCell(cell(row, column), nameOf(column), plainTexts_[i], state.text, value,
                            error)) {
            refused.set(i);
        }
        state.number = value;
    }
    return refused;
}

void RowScreener::screen(std::span<const std::string_view> row, RowResult& result) {
    result.clearFindings();
    result.error.clear();
    result.hasEirp = !cell(row, Column::eirp_w).empty();
    if (row.size() != columnCount_) {
        result.error = "The row has " + std::to_string(row.size()) +
                       (row.size() == 1 ? " field" : " fields") + ", the header has " +
                       std::to_string(columnCount_);
        return;
    }

    choice selection;
    std::string_view numberView; // frequency and EIRP are judged on their values only
    const std::string_view frequency = cell(row, Column::frequency_mhz);
    std::optional<double> mhz;
    if (frequency.empty()) {
        addProblem(result.error, "frequency_mhz", "Insert frequency value");
    } else if (!readNumberCell(frequency, "frequency_mhz", numberText_, numberView, mhz,
                               result.error)) {
        // refused for its marks
    } else if (!mhz) {
        addProblem(result.error, "frequency_mhz", "Invalid frequency value");
    } else if ((selection.frequencyRange = frequencyRangeOf(*mhz)) == 0) {
        addProblem(result.error, "frequency_mhz", "Frequency must be from 100 to 300 000 MHz");
    }
    const std::string_view accessibility = cell(row, Column::accessibility);
    if (accessibility.empty()) {
        addProblem(result.error, "accessibility", "Choose accessibility category");
    } else if ((selection.accessibilityCategory =
                    categoryOf(accessibility, kAccessibilityCategories)) == 0) {
        addProblem(result.error, "accessibility", "Accessibility category must be 1, 2, 3 or 4");
    }
    const std::string_view directivity = cell(row, Column::directivity);
    if (directivity.empty()) {
        addProblem(result.error, "directivity", "Choose directivity category");
    } else if ((selection.directivityCategory = categoryOf(directivity, kDirectivityCategories)) ==
               0) {
        addProblem(result.error, "directivity", "Directivity category must be 1, 2 or 3");
    }

    double generalPublic = 0.0;
    double occupational = 0.0;
    PressDetails details;
    if (result.error.empty()) {
        // Exactly the fields of the formula cell are enabled; without a cell every field is
        // disabled and the core reports only that.
        const FieldSet refused = enableOnly(fieldSetUsed(selection), row, result.error);
        const bool hasCell = namesFormulaCell(selection);

        const PressOutcome outcome =
            evaluatePress(selection, fields_, solved_ ? &details : nullptr);
        for (const Message& message : outcome.messages) {
            if (message.field && refused[static_cast<std::size_t>(*message.field)]) {
                continue; // its problem is said already
            }
            const std::string_view column = message.field ? nameOf(columnOf(*message.field))
                                            : hasCell     ? std::string_view()
                                                          : nameOf(Column::directivity);
            addProblem(result.error, column, message.text);
        }
        if (outcome.results) {
            generalPublic = outcome.results->generalPublic;
            occupational = outcome.results->occupational;
            result.generalPublic = formatThreshold(generalPublic, symbols_);
            result.occupational = formatThreshold(occupational, symbols_);
        }
    }

    std::optional<double> eirp;
    if (const std::string_view eirpText = cell(row, Column::eirp_w); !eirpText.empty()) {
        if (!readNumberCell(eirpText, "eirp_w", numberText_, numberView, eirp, result.error)) {
            eirp.reset();
        } else if (!eirp) {
            addProblem(result.error, "eirp_w", "Invalid EIRP value");
        } else if (*eirp < 0.0) {
            addProblem(result.error, "eirp_w", "EIRP must not be negative");
        }
    }

    if (!result.error.empty()) {
        result.clearFindings();
        return;
    }
    if (!eirp) {
        return;
    }
    // The verdict is taken on the threshold as printed, so that a reader who compares the two
    // columns by hand always agrees with it.
    const ExposureVerdict forGeneralPublic = judgeEirp(*eirp, generalPublic);
    const ExposureVerdict forOccupational = judgeEirp(*eirp, occupational);
    result.verdictGeneralPublic = forGeneralPublic.compliant ? kCompliant : kAssess;
    result.verdictOccupational = forOccupational.compliant ? kCompliant : kAssess;
    writeRatio(forGeneralPublic, decimalSeparator_, result.ratioGeneralPublic);
    writeRatio(forOccupational, decimalSeparator_, result.ratioOccupational);
    if (!result.ratioGeneralPublic.empty() && !result.ratioOccupational.empty()) {
        result.ratios = ExposureRatios{*forGeneralPublic.ratio, *forOccupational.ratio};
    }
    if (solved_ && fieldSetUsed(selection)[static_cast<std::size_t>(*solved_)]) {
        const auto sets = compliantSets(solveProblemOf(selection, details, *eirp), *solved_);
        result.solvedGeneralPublic = compactSetText(sets[0], decimalSeparator_);
        result.solvedOccupational = compactSetText(sets[1], decimalSeparator_);
    }
}

} // namespace k52::screen
