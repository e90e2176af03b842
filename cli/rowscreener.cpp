// SPDX-License-Identifier: Apache-2.0
#include "cli/rowscreener.h"

#include "calc/choice.h"
#include "calc/numberreading.h"
#include "calc/resultformat.h"
#include "calc/verdict.h"
#include "cli/ratio.h"

#include <algorithm>
#include <cstdint>

namespace k52::screen {
namespace {

std::string_view columnOf(Field field) {
    switch (field) {
    case Field::freq:
        return "frequency_mhz";
    case Field::a_txt:
        return "a";
    case Field::Asl_txt:
        return "sidelobe_db";
    case Field::d_txt:
        return "d";
    case Field::h_txt:
        return "h";
    case Field::h2_txt:
        return "h2";
    case Field::Alpha_txt:
        return "tilt_deg";
    case Field::Obw_txt:
        return "beamwidth_deg";
    }
    return {};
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

// A category is one digit from 1 to `highest` (the cell comes trimmed); 0 if not.
std::int32_t categoryOf(std::string_view text, char highest) {
    if (text.size() == 1 && text[0] >= '1' && text[0] <= highest) {
        return text[0] - '0';
    }
    return 0;
}

// Which antenna fields a formula cell reads: the side-lobe amplitude, and the tilt and
// beamwidth of the main-beam term.
struct AntennaFields {
    bool sideLobe = false;
    bool mainBeam = false;
};

AntennaFields antennaFieldsOf(std::int32_t accessibility, std::int32_t directivity) {
    if (directivity == 1) {
        return {};
    }
    const bool mainBeam = accessibility == 1 || accessibility == 4;
    return {true, mainBeam};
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
    if (verdict.ratio) {
        formatRatio(*verdict.ratio, verdict.compliant, decimalSeparator, text);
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

void RowScreener::setField(Field field, std::string_view text, bool enabled) {
    FieldState& state = fields_[static_cast<std::size_t>(field)];
    if (enabled) {
        state.text.assign(text);
    } else {
        state.text.clear();
    }
    state.enabled = enabled;
}

void RowScreener::screen(std::span<const std::string_view> row, RowResult& result) {
    result.generalPublic.clear();
    result.occupational.clear();
    result.verdictGeneralPublic = {};
    result.verdictOccupational = {};
    result.ratioGeneralPublic.clear();
    result.ratioOccupational.clear();
    result.error.clear();
    result.hasEirp = !cell(row, Column::eirp_w).empty();
    result.ratios.reset();
    if (row.size() != columnCount_) {
        result.error = "The row has " + std::to_string(row.size()) +
                       (row.size() == 1 ? " field" : " fields") + ", the header has " +
                       std::to_string(columnCount_);
        return;
    }

    choice decision;
    const std::string_view frequency = cell(row, Column::frequency_mhz);
    if (frequency.empty()) {
        addProblem(result.error, "frequency_mhz", "Insert frequency value");
    } else if (const auto mhz = readFieldValue(frequency); !mhz) {
        addProblem(result.error, "frequency_mhz", "Invalid frequency value");
    } else if ((decision.frequencyRange = frequencyRangeOf(*mhz)) == 0) {
        addProblem(result.error, "frequency_mhz", "Frequency must be from 100 to 300 000 MHz");
    }
    const std::string_view accessibility = cell(row, Column::accessibility);
    if (accessibility.empty()) {
        addProblem(result.error, "accessibility", "Choose accessibility category");
    } else if ((decision.accessibilityCategory = categoryOf(accessibility, '4')) == 0) {
        addProblem(result.error, "accessibility", "Accessibility category must be 1, 2, 3 or 4");
    }
    const std::string_view directivity = cell(row, Column::directivity);
    if (directivity.empty()) {
        addProblem(result.error, "directivity", "Choose directivity category");
    } else if ((decision.directivityCategory = categoryOf(directivity, '3')) == 0) {
        addProblem(result.error, "directivity", "Directivity category must be 1, 2 or 3");
    }

    double generalPublic = 0.0;
    double occupational = 0.0;
    if (result.error.empty()) {
        const std::int32_t acc = decision.accessibilityCategory;
        const std::int32_t dir = decision.directivityCategory;
        // Category 2 has no high-gain cell: with every field disabled the core reports only that.
        const bool hasCell = !(acc == 2 && dir == 3);
        const AntennaFields antenna = antennaFieldsOf(acc, dir);
        setField(Field::freq, frequency, hasCell && decision.frequencyRange == 2);
        setField(Field::h_txt, cell(row, Column::h), hasCell);
        setField(Field::h2_txt, cell(row, Column::h2), hasCell && acc == 3);
        setField(Field::a_txt, cell(row, Column::a), hasCell && acc == 4);
        setField(Field::d_txt, cell(row, Column::d), hasCell && (acc == 2 || acc == 3));
        setField(Field::Asl_txt, cell(row, Column::sidelobe_db), hasCell && antenna.sideLobe);
        setField(Field::Alpha_txt, cell(row, Column::tilt_deg), hasCell && antenna.mainBeam);
        setField(Field::Obw_txt, cell(row, Column::beamwidth_deg), hasCell && antenna.mainBeam);

        const PressOutcome outcome = evaluatePress(decision, fields_);
        for (const Message& message : outcome.messages) {
            const std::string_view column = message.field ? columnOf(*message.field)
                                            : hasCell     ? std::string_view()
                                                          : std::string_view("directivity");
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
        eirp = readFieldValue(eirpText);
        if (!eirp) {
            addProblem(result.error, "eirp_w", "Invalid EIRP value");
        } else if (*eirp < 0.0) {
            addProblem(result.error, "eirp_w", "EIRP must not be negative");
        }
    }

    if (!result.error.empty()) {
        result.generalPublic.clear();
        result.occupational.clear();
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
}

} // namespace k52::screen
