// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "app/reportdetails.h"
#include "calc/pressrecord.h"
#include "calc/resultformat.h"

#include <QString>

namespace k52 {

// The sections that make a report a record: who made it and what it is about, how each
// candidate can be checked by hand, and who signs it. HTML pieces for the report's style sheet.

// Every detail that is filled in, each on its row; empty when none is.
QString detailsSection(const ReportDetails& details, const RegionalSymbols& symbols);

// Both candidates' formulas with their symbols, then with the press's values, then their
// values; which one set the threshold, the occupational factor, a corrected cell's published
// form, and the reference level the range's formulas imply.
QString methodSection(const PressRecord& record, const RegionalSymbols& symbols);

// Prepared by, Checked by, Approved by: name, date and signature lines, the assessor's name
// filled in.
QString signOffSection(const ReportDetails& details);

} // namespace k52
