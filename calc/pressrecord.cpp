// SPDX-License-Identifier: Apache-2.0
#include "calc/pressrecord.h"

#include <array>
#include <charconv>
#include <cmath>

namespace k52 {

// The views point to string literals, so a Quantity can be kept or copied freely. The symbols also
// go into the formulas that expand writes, so changing one here changes those texts too.
Quantity quantityOf(Field field) {
    switch (field) {
    case Field::freq:
        return {"f", "precise frequency", "MHz", ""};
    case Field::a_txt:
        return {"a", "size of the exclusion area", "m", ""};
    case Field::Asl_txt:
        return {"A", "maximum side-lobe amplitude with respect to the maximum", "dB", "ratio"};
    case Field::d_txt:
        return {"d", "distance to the adjacent building", "m", ""};
    case Field::h_txt:
        return {"h", "height of the antenna's centre of radiation", "m", ""};
    case Field::h2_txt:
        return {"h\u2032", "height of the adjacent building", "m", ""};
    case Field::Alpha_txt:
        return {"\u03B1", "beam tilt", "deg", "rad"};
    case Field::Obw_txt:
        return {"\u03B8", "vertical half-power beamwidth", "deg", "rad"};
    }
    return {};
}

// Returns a reference into `in`, so a caller can fill the inputs field by field. It must not
// outlive that object.
double& formulaInput(ThresholdInputs& in, Field field) {
    switch (field) {
    case Field::freq:
        return in.f;
    case Field::a_txt:
        return in.a;
    case Field::Asl_txt:
        return in.sideLobe;
    case Field::d_txt:
        return in.d;
    case Field::h_txt:
        return in.h;
    case Field::h2_txt:
        return in.h2;
    case Field::Alpha_txt:
        return in.tilt;
    case Field::Obw_txt:
        return in.beamwidth;
    }
    return in.h;
}

double formulaInput(const ThresholdInputs& in, Field field) {
    // Casting const away is sound here because the reference is read at once and returned as a
    // copy; nothing is written through it.
    return formulaInput(const_cast<ThresholdInputs&>(in), field);
}

std::optional<PressRecord> recordPress(const choice& selection, const PressOutcome& outcome,
                                       const PressDetails& details) {
    // Both parts are required: the results give the figures shown, the candidates tell which
    // formula set them.
    if (!outcome.results || !details.candidates) {
        return std::nullopt;
    }
    PressRecord record;
    record.selection = selection;
    for (const Field field : fieldsUsed(selection)) {
        // The enumerator's number is the index into details.values, so the order of Field and the
        // layout of that array must stay in step.
        record.values.push_back({field, details.values[static_cast<std::size_t>(field)],
                                 formulaInput(details.inputs, field)});
    }
    record.candidates = *details.candidates;
    record.results = *outcome.results;
    // The order matters: candidate 2 is tested first, then equality, and what remains keeps the
    // default, candidate 1. Not-a-number never compares equal, so it cannot end up as both.
    if (candidate2SetsThreshold(record.candidates)) {
        record.setBy = ThresholdSetter::candidate2;
    } else if (record.candidates.candidate1 == record.candidates.candidate2) {
        record.setBy = ThresholdSetter::both;
    }
    record.correctedCell = usesCorrectedCell(selection);
    return record;
}

std::string formatExactValue(double value, const RegionalSymbols& symbols) {
    // Positional digits where they stay short enough to read, 1000000 rather than 1e+06.
    const double magnitude = std::fabs(value);
    // Zero needs its own test because it lies below 1e-4. Infinity and not-a-number fail these
    // comparisons and take the scientific branch.
    const bool positional = magnitude == 0.0 || (magnitude >= 1e-4 && magnitude < 1e15);
    std::array<char, 32> buffer;
    const auto end =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                      positional ? std::chars_format::fixed : std::chars_format::scientific)
            .ptr;
    std::string out;
    for (const char* c = buffer.data(); c != end; ++c) {
        if (*c == '.') {
            out += symbols.decimalSeparator;
        } else if (*c == '-') {
            // This also replaces the minus of an exponent, as in 1e-05.
            out += symbols.minusSign;
        } else {
            out += *c;
        }
    }
    return out;
}

std::string formatReadNumber(double value, const RegionalSymbols& symbols) {
    static const RegionalSymbols plain{".", "", {}, "-"};
    const std::string exact = formatExactValue(value, plain);
    // A text in scientific notation has no long integer part to group, so it is returned as
    // formatExactValue writes it.
    if (exact.find_first_of("e") != std::string::npos) {
        return formatExactValue(value, symbols);
    }
    const bool minus = exact.front() == '-';
    const std::size_t point = exact.find('.');
    // For -1234.5 this takes "1234", which is grouped to "1,234" in English before the sign and
    // ".5" are put back. Without a point, find gives npos and substr stops at the end of the text.
    const std::string_view integer =
        std::string_view(exact).substr(minus ? 1 : 0, point - (minus ? 1 : 0));
    std::string out = minus ? symbols.minusSign : std::string();
    out += groupIntegerDigits(integer, symbols);
    if (point != std::string::npos) {
        out += symbols.decimalSeparator;
        out += exact.substr(point + 1);
    }
    return out;
}

} // namespace k52
