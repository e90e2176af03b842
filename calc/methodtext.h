// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "calc/pressrecord.h"
#include "calc/resultformat.h"

#include <array>
#include <string>

namespace k52 {

// One candidate of a press written out so that it can be checked by hand. Texts are UTF-8,
// numbers in the regional format the results use.
struct CandidateMethod {
    std::string formula;     // with its symbols: "f·π / (200·A) · (h − 2)²"
    std::string substituted; // the values the formula used: "900·π / (200·0.1) · (20 − 2)²"
    std::string value;       // rounded as the results are: "45,804.42 W"
    // Category 4 with a half-wave dipole, candidate 1: which of the two forms applied and why.
    std::string branch;
    // A corrected cell's candidate 2: the published form the computed one replaces.
    std::string publishedFormula;
};

struct MethodText {
    std::array<CandidateMethod, 2> candidates;
    std::string setter;         // which candidate set the general-public threshold
    std::string occupational;   // the occupational threshold as five times the general-public one
    std::string correction;     // why a corrected cell differs from its published form; or empty
    std::string referenceLevel; // the power-density reference level the range's formulas imply
};

// "candidate 1 = <formula> = <substituted> = <value>".
std::string candidateLine(const MethodText& method, int number);

// The method of a successful press, read from its record.
MethodText describeMethod(const PressRecord& record, const RegionalSymbols& symbols);

// The general-public power-density reference level in W/m² that a range's formulas imply,
// derived from its category 1 half-wave dipole cell: that cell's threshold is 4π·r²·S, the EIRP
// whose power density at distance r is S. `f` is the precise frequency, read in range 2 only.
double impliedReferenceLevel(int frequencyRange, double f);

} // namespace k52
