// SPDX-License-Identifier: Apache-2.0
#pragma once

// The sections that make a report a record, and the text rules every report shares.

#include "app/report/pdfinfo.h"
#include "app/report/reportdetails.h"
#include "app/report/reportpages.h"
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

// The text with a zero-width space every 16 characters of a word longer than 32: the layout
// finds a place to break such a word near the end of each line instead of searching the whole
// word for one on every line, which for a note of a million letters took minutes.
QString wrappable(const QString& text);

// The text or HTML with each space after a digit made a no-break space, so that a number keeps
// its digit groups and its unit on one line: "2 000 MHz", "45,804.42 W", "21.9 %". A space
// after any other character still breaks ("400 - 2 000 MHz" may break after the dash). No
// element of the reports has a digit before a space inside its tag.
QString keepNumbersWhole(QString html);

// The mark before a verdict, with its space: a check mark or a warning sign, shapes that a
// black and white printout keeps apart.
QString verdictMark(bool compliant);

// Prepared by, Checked by, Approved by: name, date and signature lines, the assessor's name
// filled in; after the heading, on the same page, `signedHtml`: what the signatures stand for
// where the text just above could be taken for it.
QString signOffSection(const ReportDetails& details, const QString& signedHtml = {});

// The report number and revision as a page's running header names them: "Report RF-17,
// revision B"; empty when neither is given.
QString reportIdentification(const ReportDetails& details);

// What every page of a report carries: in the header the report number and revision and the
// site ("Site not given" without one), in the footer the program and its version, `moment` and
// the page number.
RunningLines recordRunningLines(const QString& site, const ReportDetails& details,
                                const QString& moment);

// What the report's PDF says about itself: its title with the site, the assessor as its author,
// a subject, keywords with the site and the report number, the program and its version.
PdfDocumentInfo reportInfo(const QString& title, const QString& site, const ReportDetails& details);

} // namespace k52
