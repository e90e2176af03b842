// SPDX-License-Identifier: Apache-2.0
// A PDF's document information, set on the report's document and written into its PDF.
#include "app/report/pdfinfo.h"

#include <QTextDocument>
#include <QVariant>

#include "app/report/pdfbytes.h"

namespace k52 {

namespace {

// Texts describing a report travel as dynamic properties of its QTextDocument, under the names
// below, until the PDF is written: setDocumentInfo stores them and documentInfo reads them back.
// withDocumentInfo then works on finished bytes alone, taking object numbers and offsets from the
// last trailer and appending one object, its cross-reference and a new trailer.
const char* const kTitle = "k52PdfTitle";
const char* const kAuthor = "k52PdfAuthor";
const char* const kSubject = "k52PdfSubject";
const char* const kKeywords = "k52PdfKeywords";
const char* const kCreator = "k52PdfCreator";

using pdfbytes::lastMatch;
using pdfbytes::textString;

} // namespace

void setDocumentInfo(QTextDocument& document, const PdfDocumentInfo& info) {
    document.setProperty(kTitle, info.title);
    document.setProperty(kAuthor, info.author);
    document.setProperty(kSubject, info.subject);
    document.setProperty(kKeywords, info.keywords);
    document.setProperty(kCreator, info.creator);
}

PdfDocumentInfo documentInfo(const QTextDocument& document) {
    // A property that was never set reads as an empty string, which withDocumentInfo later leaves
    // out. The values must follow the field order of PdfDocumentInfo.
    return {document.property(kTitle).toString(), document.property(kAuthor).toString(),
            document.property(kSubject).toString(), document.property(kKeywords).toString(),
            document.property(kCreator).toString()};
}

QByteArray withDocumentInfo(const QByteArray& pdf, const PdfDocumentInfo& info) {
    const std::optional<pdfbytes::Trailer> trailer = pdfbytes::lastTrailer(pdf);
    if (!trailer) {
        return {};
    }
    const QByteArray& size = trailer->size;
    const QByteArray root =
        lastMatch(trailer->tail, QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)"));
    const QByteArray infoObject =
        lastMatch(trailer->tail, QStringLiteral("/Info\\s+(\\d+)\\s+0\\s+R"));
    if (root.isEmpty()) {
        return {};
    }
    // A new version of the information object where there is one, else a new object.
    const QByteArray number = infoObject.isEmpty() ? size : infoObject;
    // Object numbers run from 0 to Size - 1, so Size is the first free one: with /Size 12 and no
    // /Info, the new object is 12 and Size becomes 13.
    const QByteArray newSize =
        infoObject.isEmpty() ? QByteArray::number(size.toLongLong() + 1) : size;
    const QByteArray created =
        lastMatch(pdf.left(4096), QStringLiteral("/CreationDate\\s*(\\([^)]*\\))"));

    QByteArray update = pdf;
    if (!update.endsWith('\n')) {
        update += '\n';
    }
    // Byte offset from the start of the whole file, taken before the object is appended, because
    // the cross-reference entry must point at its first digit.
    const qsizetype objectAt = update.size();
    update += number + " 0 obj\n<<\n";
    const auto entry = [&update](const char* key, const QString& text) {
        if (!text.isEmpty()) {
            update += QByteArray("/") + key + ' ' + textString(text) + '\n';
        }
    };
    entry("Title", info.title);
    entry("Author", info.author);
    entry("Subject", info.subject);
    entry("Keywords", info.keywords);
    entry("Creator", info.creator);
    entry("Producer", QStringLiteral("Qt " QT_VERSION_STR));
    if (!created.isEmpty()) {
        update += "/CreationDate " + created + '\n';
    }
    update += ">>\nendobj\n";
    const qsizetype xrefAt = update.size();
    // An entry is exactly 20 bytes: ten offset digits, then ten more characters including the
    // space before the line feed.
    update += "xref\n" + number + " 1\n" + QByteArray::number(objectAt).rightJustified(10, '0') +
              " 00000 n \n";
    update += "trailer\n<<\n/Size " + newSize + "\n/Info " + number + " 0 R\n/Root " + root +
              "\n/Prev " + trailer->previous + "\n>>\nstartxref\n" + QByteArray::number(xrefAt) +
              "\n%%EOF\n";
    return update;
}

} // namespace k52
