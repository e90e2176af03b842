// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "calc/pressrecord.h"
#include "calc/resultformat.h"

#include <QDateTime>
#include <QImage>
#include <QString>

#include <memory>

class QPrinter;
class QTextDocument;

namespace k52 {

// A sketch as a page showed it; a null image when the file could not be read.
struct ShownSketch {
    QString fileName;
    QImage image;
};

// Everything the report says about one successful press, captured when it happened, so that
// later edits of the fields do not change what the report describes.
struct AssessedPress {
    PressRecord record;
    QDateTime pressedAt;
    RegionalSymbols symbols; // the results were shown with these
    QString frequencyRange;  // the range's caption, "400 - 2 000 MHz"
    QString accessibility;   // the category's full description
    QString directivity;     // the antenna's caption
    ShownSketch accessibilitySketch;
    ShownSketch directivitySketch;
};

// What the site check held when the report was made.
struct SiteEntry {
    QString site;
    QString eirpText;
};

// The report as a document that pages onto A4 portrait, black text only.
std::unique_ptr<QTextDocument> assessmentDocument(const AssessedPress& press,
                                                  const SiteEntry& site);

// "k52-assessment-<site>-<YYYYMMDD-HHMM>.pdf", the site reduced to letters, digits and single
// hyphens, or without it when nothing is left.
QString defaultReportFileName(const QString& site, const QDateTime& pressedAt);

// Writes the document as a PDF through a temporary file beside `path` that replaces `path` only
// once complete. Returns the reason of a failure, or an empty string.
QString saveReportPdf(const QTextDocument& document, const QString& path);

// Prints the document on a printer the caller has set up; false when printing failed.
bool printReport(const QTextDocument& document, QPrinter& printer);

} // namespace k52
