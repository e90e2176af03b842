// SPDX-License-Identifier: Apache-2.0
#pragma once

// A file attached to a report's PDF, embedded after the PDF is written.

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace k52 {

// A file to attach to a PDF.
struct PdfAttachment {
    QString fileName;    // as viewers list it
    QByteArray mimeType; // "application/json"
    QString description;
    QByteArray contents;
    QDateTime modified;
};

// The PDF with `file` attached the standard way, by an incremental update: the original bytes
// stay as they are, followed by the embedded file's stream, its Filespec dictionary, a new
// revision of the document catalog that names it in the EmbeddedFiles name tree (and as an
// associated file), a cross-reference section for the three and a trailer pointing back to the
// previous one. An attachment an earlier update made is replaced. Empty when the PDF's trailer or
// catalog cannot be read, or the catalog has a name tree of another kind.
QByteArray withEmbeddedFile(const QByteArray& pdf, const PdfAttachment& file);

} // namespace k52
