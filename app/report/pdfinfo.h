// SPDX-License-Identifier: Apache-2.0
#pragma once

// A PDF's document information (title, author, subject, ...), carried by the report's document
// and written into the PDF.

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace k52 {

// What a PDF says about itself in its document information: what pdfinfo and a viewer's
// document properties show.
struct PdfDocumentInfo {
    QString title;
    QString author;
    QString subject;
    QString keywords;
    QString creator;
};

// Kept with a document, so that whatever writes it as a PDF finds them.
void setDocumentInfo(QTextDocument& document, const PdfDocumentInfo& info);
PdfDocumentInfo documentInfo(const QTextDocument& document);

// The PDF with its document information replaced by an incremental update: the original bytes
// stay as they are, followed by a new information dictionary, a cross-reference section for it
// and a trailer pointing back to the original one. Empty texts are left out; the creation date
// is kept. Empty when the PDF's trailer cannot be read.
QByteArray withDocumentInfo(const QByteArray& pdf, const PdfDocumentInfo& info);

} // namespace k52
