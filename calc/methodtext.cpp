// SPDX-License-Identifier: Apache-2.0
#include "calc/methodtext.h"

#include "calc/showresults.h"
#include "calc/thresholds.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <string_view>

namespace k52 {
namespace {

// Formulas are written as templates: a quantity as {h}, the decimal separator as {.}, so that
// the same text gives the symbolic form and the substituted one. Products and quotients read
// left to right, the grouping of the computed expressions.
constexpr std::string_view kR = "({h} − 2)";
// The angles go in as radians. The sine carries no square of its own, because mainBeam2 squares
// the whole quotient it stands in.
constexpr std::string_view kS = "sin({tilt} + 1{.}129·{beam})";

// Ties a template name to a field, and through the field to both readings: quantityOf gives its
// symbol and formulaInput its value.
struct Placeholder {
    std::string_view name;
    Field field;
};

constexpr Placeholder kPlaceholders[] = {
    {"f", Field::freq},         {"A", Field::Asl_txt},    {"h", Field::h_txt},
    {"h2", Field::h2_txt},      {"a", Field::a_txt},      {"d", Field::d_txt},
    {"tilt", Field::Alpha_txt}, {"beam", Field::Obw_txt},
};
// Every field has its placeholder, so that a new one fails here until the method text can name it.
static_assert(std::size(kPlaceholders) == kFieldCount);

std::string str(std::string_view text) {
    return std::string(text);
}

// kR brings its own parentheses, so the square covers the whole difference.
std::string r2() {
    return str(kR) + "²";
}
std::string mainBeam2(std::string_view numerator) {
    std::string term = "(";
    term.append(numerator).append(" / ").append(kS).append(")²");
    return term;
}
std::string d2() {
    return "{d}²";
}
std::string D2() {
    return "(({d}² + ({h} − {h2})²) / {d})²";
}
// At a = h − 2 = r this is (2r)² = 4r². The dipole factor is four times the common one in each
// range, so the two forms of candidate 1 in category 4 agree at that point, for example 8π·r² and
// 2π·4r².
std::string Q2() {
    return "(({a}² + " + r2() + ") / {a})²";
}

// A leading factor times a squared term; a factor with a quotient in it is set apart by spaces.
std::string times(std::string_view factor, const std::string& term) {
    // Without the spaces, a factor such as f·π / 50 would seem to take the term into its
    // denominator. So 8π gives "8π·(h − 2)²", while f·π / 50 gives "f·π / 50 · (h − 2)²".
    const bool spaced = factor.find(" / ") != std::string_view::npos;
    return str(factor) + (spaced ? " · " : "·") + term;
}

// The leading factors of a range: the one of the category 1 dipole cell, the one of the other
// cells, that divided by A, and the one of category 3 with a high-gain antenna.
struct RangeFactors {
    std::string_view dipole;
    std::string_view common;
    std::string_view commonOverA;
    std::string_view highGainOverA;
    bool dividesLast; // (k × r²) / A rather than (k / A) × r²
};

// The range 2 factors meet the constant ones at both ends: f·π / 50 is 8π at f = 400 and 40π at f
// = 2000, and f·π / (800·A) is π / (2·A) and 2.5π / A there. A range other than 2 or 3 takes the
// default row.
RangeFactors factorsOf(int range) {
    switch (range) {
    case 2:
        return {"{f}·π / 50", "{f}·π / 200", "{f}·π / (200·{A})", "{f}·π / (800·{A})", false};
    case 3:
        return {"40π", "10π", "10π / {A}", "2{.}5π / {A}", true};
    default:
        return {"8π", "2π", "2π / {A}", "π / (2·{A})", true};
    }
}

// Range 1 reads "2π·(h − 2)² / A" and range 2 reads "f·π / (200·A) · (h − 2)²": equal in algebra,
// but each is laid out in its own order of operations.
std::string r2OverA(const RangeFactors& k) {
    return k.dividesLast ? times(k.common, r2()) + " / {A}" : times(k.commonOverA, r2());
}

// An empty string means that the cell has no such form. describeMethod relies on this for
// candidate1Otherwise and published, and correctionSentence for published.
struct CellTemplates {
    std::string candidate1;
    std::string candidate2;
    std::string candidate1Otherwise; // category 4 dipole: the form with Q
    std::string published;           // a corrected candidate 2 as the published table has it
};

CellTemplates templatesOf(const choice& cell) {
    const int range = cell.frequencyRange;
    const RangeFactors k = factorsOf(range);
    const bool corrected = usesCorrectedCell(cell);
    CellTemplates t;
    // The two categories become one two-digit key: category 3 with directivity 2 is 32. A key
    // without a case leaves all the templates empty, and expand turns those into empty text.
    switch (cell.accessibilityCategory * 10 + cell.directivityCategory) {
    case 11:
        t.candidate1 = t.candidate2 = times(k.dipole, r2());
        break;
    case 12:
    case 13:
        t.candidate1 = r2OverA(k);
        t.candidate2 = times(k.common, mainBeam2(kR));
        if (corrected) {
            // The published form differs from candidate 2 just in its numerator, h instead of h −
            // 2, which makes it the larger one for h above 2.
            t.published = times(k.common, mainBeam2("{h}"));
        }
        break;
    case 21:
        t.candidate1 = times(k.dipole, r2());
        t.candidate2 = times(k.common, d2());
        break;
    case 22:
        t.candidate1 = r2OverA(k);
        t.candidate2 = times(k.common, d2());
        break;
    case 31:
        t.candidate1 = times(k.dipole, r2());
        t.candidate2 = times(k.common, D2());
        break;
    case 32:
        t.candidate1 = r2OverA(k);
        t.candidate2 = times(k.commonOverA, D2());
        break;
    case 33:
        t.candidate1 = r2OverA(k);
        t.candidate2 = times(k.highGainOverA, D2());
        if (corrected) {
            // The divisor 50 against the 800 in highGainOverA makes this form 800 / 50 = 16 times
            // the computed one, the figure that correctionSentence quotes.
            t.published = times("{f}·π / (50·{A})", D2());
        }
        break;
    case 41:
        t.candidate1 = times(k.dipole, r2());
        // Candidate 2 has the form with Q whatever a is. When candidate 1 switches to it as well,
        // both candidates show the same formula.
        t.candidate1Otherwise = t.candidate2 = times(k.common, Q2());
        break;
    case 42:
    case 43:
        t.candidate1 = times(k.commonOverA, Q2());
        t.candidate2 = times(k.common, mainBeam2(kR));
        break;
    default:
        break;
    }
    return t;
}

// The template with each quantity as its symbol, or as its value when `in` is given.
std::string expand(std::string_view pattern, const RegionalSymbols& symbols,
                   const ThresholdInputs* in) {
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const std::size_t open = pattern.find('{', i);
        if (open == std::string_view::npos) {
            out.append(pattern.substr(i));
            break;
        }
        out.append(pattern.substr(i, open - i));
        // Each '{' in a template needs its '}'. Without one, close is npos, close + 1 wraps to 0
        // and the scan would start again from the beginning.
        const std::size_t close = pattern.find('}', open);
        const std::string_view name = pattern.substr(open + 1, close - open - 1);
        if (name == ".") {
            out += symbols.decimalSeparator;
        }
        for (const Placeholder& placeholder : kPlaceholders) {
            if (placeholder.name == name) {
                // The value is the converted one the formula took, so A appears as a ratio and the
                // angles in radians, not as typed. It is written exactly, so that a hand
                // calculation starts from the same numbers.
                out += in ? formatExactValue(formulaInput(*in, placeholder.field), symbols)
                          : str(quantityOf(placeholder.field).symbol);
            }
        }
        i = close + 1;
    }
    return out;
}

std::string watts(double value, const RegionalSymbols& symbols) {
    return formatThreshold(value, symbols) + " W";
}

// To 12 significant digits: the reference levels are ratios of the table's constants, a few
// units in the last place away from the round numbers they stand for.
double significant12(double value) {
    char buffer[32];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 12).ptr;
    // Starts as the input, so that a failed read returns the value unchanged. A successful one
    // turns 1.9999999999999998 into 2.
    double rounded = value;
    std::from_chars(buffer, end, rounded);
    return rounded;
}

std::string number(double value, const RegionalSymbols& symbols) {
    return formatExactValue(significant12(value), symbols);
}

std::string setterSentence(const PressRecord& record, const RegionalSymbols& symbols) {
    const std::string threshold = watts(record.results.generalPublic, symbols);
    switch (record.setBy) {
    case ThresholdSetter::candidate1:
        return "Candidate 1 is the smaller and sets the general-public threshold, " + threshold +
               ".";
    case ThresholdSetter::candidate2:
        // Candidate 2 can also be the setter because candidate 1 is not a number. Calling it the
        // smaller would then be untrue, so this test comes before the usual sentence.
        if (std::isnan(record.candidates.candidate1)) {
            return "Candidate 1 is not a number; candidate 2 sets the general-public threshold, " +
                   threshold + ".";
        }
        return "Candidate 2 is the smaller and sets the general-public threshold, " + threshold +
               ".";
    case ThresholdSetter::both:
        return "The two candidates are equal and either sets the general-public threshold, " +
               threshold + ".";
    }
    return {};
}

std::string occupationalSentence(const PressRecord& record, const RegionalSymbols& symbols) {
    const ThresholdResults& results = record.results;
    const std::string lead = "The occupational threshold is five times the general-public one";
    const std::string occupational = watts(results.occupational, symbols);
    // Five times the rounded figure reads the same as the occupational one unless rounding each
    // separately differs; then the product is written with the unrounded threshold.
    if (roundToCents(5.0 * results.generalPublic) == results.occupational) {
        return lead + ": 5 · " + watts(results.generalPublic, symbols) + " = " + occupational + ".";
    }
    // With an unrounded threshold of 10.004, the rounded figures are 10.00 and 50.02, and 5 ·
    // 10.00 = 50.00 would not match. The exact candidate gives 5 · 10.004 = 50.02 instead. When
    // both candidates set the threshold they are equal, so taking candidate 1 is enough.
    const double unrounded = record.setBy == ThresholdSetter::candidate2
                                 ? record.candidates.candidate2
                                 : record.candidates.candidate1;
    return lead + " before rounding: 5 · " + formatExactValue(unrounded, symbols) +
           " W = " + occupational + ".";
}

std::string correctionSentence(const choice& cell, const CellTemplates& t,
                               const RegionalSymbols& symbols) {
    if (t.published.empty()) {
        return {};
    }
    // templatesOf fills published in two places, the category 1 cells and the cell with key 33, so
    // anything that is not category 1 here is the latter. Another corrected cell would need its
    // own wording.
    const std::string what = cell.accessibilityCategory == 1
                                 ? "h in place of h − 2, overstates the threshold"
                                 : "50·A in place of 800·A, gives sixteen times the threshold";
    return "Candidate 2 is computed as " + expand(t.candidate2, symbols, nullptr) +
           " where the published table has " + expand(t.published, symbols, nullptr) +
           ": every other cell of this range is the matching 100–400 MHz cell times f / 400, the "
           "ratio of the two ranges' reference levels, and the published form, with " +
           what + ".";
}

std::string referenceSentence(const choice& cell, const ThresholdInputs& in,
                              const RegionalSymbols& symbols) {
    const int range = cell.frequencyRange;
    // Taken from the same templates as the candidates, so the cell quoted here cannot drift from
    // the formula shown for that cell.
    const std::string dipole = expand(templatesOf({range, 1, 1}).candidate1, symbols, nullptr);
    std::string level;
    std::string occupationalLevel;
    if (range == 2) {
        // S grows in proportion to f: S = f / n, with n read off the table at any frequency.
        const double n = 400.0 / impliedReferenceLevel(2, 400.0);
        const std::string at = " at " + formatExactValue(in.f, symbols) + " MHz";
        // By the template f·π / 50, the level at 400 MHz is 400π / 50 / 4π = 2, so n is 200. At f
        // = 900 the text then reads f / 200 and 4.5 W/m². Five times that is f / 40, hence n / 5,
        // or 22.5 W/m².
        const double s = impliedReferenceLevel(2, in.f);
        level = "f / " + number(n, symbols) + " W/m², " + number(s, symbols) + " W/m²" + at;
        occupationalLevel =
            "f / " + number(n / 5.0, symbols) + " W/m², " + number(5.0 * s, symbols) + " W/m²" + at;
    } else {
        // The frequency plays no part outside range 2, so 0 serves. The templates give 8π / 4π = 2
        // W/m² for range 1 and 40π / 4π = 10 W/m² for range 3.
        const double s = impliedReferenceLevel(range, 0.0);
        level = number(s, symbols) + " W/m²";
        occupationalLevel = number(5.0 * s, symbols) + " W/m²";
    }
    return "The formulas of this range imply a general-public power-density reference level S = " +
           level + ": its category 1 cell with a half-wave dipole, " + dipole +
           ", is 4π·(h − 2)²·S, the EIRP that gives the power density S at the distance h − 2 "
           "from the antenna. The occupational threshold, five times the " +
           "general-public one, implies 5·S = " + occupationalLevel + ".";
}

// Expands one template twice, with symbols and with values, so the two texts match term by term.
// The value comes from the record and is not worked out from the text, so pattern must describe
// the computation that produced it.
CandidateMethod candidateMethod(const std::string& pattern, double value,
                                const RegionalSymbols& symbols, const ThresholdInputs& in) {
    CandidateMethod method;
    method.formula = expand(pattern, symbols, nullptr);
    method.substituted = expand(pattern, symbols, &in);
    method.value = watts(roundToCents(value), symbols);
    return method;
}

} // namespace

std::string candidateLine(const MethodText& method, int number) {
    // number counts from 1. Anything but 1 or 2 makes at() throw std::out_of_range; 0 becomes a
    // huge index in the cast and is caught too.
    const CandidateMethod& candidate = method.candidates.at(static_cast<std::size_t>(number - 1));
    return "candidate " + std::to_string(number) + " = " + candidate.formula + " = " +
           candidate.substituted + " = " + candidate.value;
}

MethodText describeMethod(const PressRecord& record, const RegionalSymbols& symbols) {
    ThresholdInputs in;
    for (const UsedValue& value : record.values) {
        // Rebuilds the formula inputs from the record through the overload that returns a
        // reference. Fields the cell does not use keep their defaults.
        formulaInput(in, value.field) = value.inFormula;
    }
    const choice& cell = record.selection;
    CellTemplates t = templatesOf(cell);
    MethodText method;
    if (!t.candidate1Otherwise.empty()) {
        // The same ordered comparison as the computation: not less sends it to the form with Q.
        const bool inside = in.a < in.h - 2.0;
        const std::string condition = inside
                                          ? "a < h − 2 (" + formatExactValue(in.a, symbols) +
                                                " < " + formatExactValue(in.h, symbols) + " − 2)"
                                          : "a ≥ h − 2 (" + formatExactValue(in.a, symbols) +
                                                " ≥ " + formatExactValue(in.h, symbols) + " − 2)";
        if (!inside) {
            // The template has to be swapped before candidateMethod runs, since the formula, the
            // substituted text and the branch sentence all follow from it.
            t.candidate1 = t.candidate1Otherwise;
        }
        method.candidates[0] =
            candidateMethod(t.candidate1, record.candidates.candidate1, symbols, in);
        method.candidates[0].branch =
            condition + ", so candidate 1 takes the form " + method.candidates[0].formula + ".";
    } else {
        method.candidates[0] =
            candidateMethod(t.candidate1, record.candidates.candidate1, symbols, in);
    }
    method.candidates[1] = candidateMethod(t.candidate2, record.candidates.candidate2, symbols, in);
    if (!t.published.empty()) {
        method.candidates[1].publishedFormula = expand(t.published, symbols, nullptr);
    }
    method.setter = setterSentence(record, symbols);
    method.occupational = occupationalSentence(record, symbols);
    method.correction = correctionSentence(cell, t, symbols);
    method.referenceLevel = referenceSentence(cell, in, symbols);
    return method;
}

// With r = 1 the dipole cell's threshold 4π·r²·S is just 4π·S, so dividing by 4π leaves S. Going
// through computeThresholdCandidates keeps the level tied to the real formulas rather than to a
// second table of constants.
double impliedReferenceLevel(int frequencyRange, double f) {
    ThresholdInputs unitDistance;
    unitDistance.h = 3.0; // r = h - 2 = 1 m
    unitDistance.f = f;
    const auto candidates = computeThresholdCandidates({frequencyRange, 1, 1}, unitDistance);
    if (!candidates) {
        // A range for which no candidates are computed yields not-a-number, so callers must pass a
        // valid one to get a usable level.
        return std::nan("");
    }
    constexpr double k4Pi = 4.0 * 3.141592653589793;
    return candidates->candidate1 / k4Pi;
}

} // namespace k52
