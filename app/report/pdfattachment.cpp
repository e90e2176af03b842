// SPDX-License-Identifier: Apache-2.0
// A file embedded into a PDF that has been written, as an attachment viewers list.
#include "app/report/pdfattachment.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include "app/report/pdfbytes.h"

namespace k52 {

namespace {

using pdfbytes::lastMatch;
using pdfbytes::textString;

// A name with every byte outside the regular characters written as #XX: "application#2Fjson".
QByteArray pdfName(const QByteArray& name) {
    QByteArray out("/");
    for (const char c : name) {
        const bool regular = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        // A byte above 0x7F matches none of the ranges, so each byte of a multi-byte character is
        // escaped on its own.
        out += regular ? QByteArray(1, c) : '#' + QByteArray(1, c).toHex().toUpper();
    }
    return out;
}

// The moment is turned into UTC first, so that the closing Z holds: 14:07:09 on 5 March 2024 at
// UTC+2 gives (D:20240305120709Z).
QByteArray pdfDate(const QDateTime& moment) {
    return "(D:" + moment.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z)";
}

// The body of the last revision of object `number`, without its << and >>; empty when there is
// none that reads.
QByteArray dictionaryOf(const QByteArray& pdf, const QByteArray& number) {
    // The line break searched for in front of the number keeps object 2 from matching inside "12 0
    // obj". Searching from the end finds the newest revision, since updates are appended; the
    // carriage return is tried only when no newline form exists.
    const QByteArray start = number + " 0 obj";
    qsizetype at = pdf.lastIndexOf('\n' + start);
    at = at < 0 ? pdf.lastIndexOf('\r' + start) : at;
    if (at < 0) {
        return {};
    }
    const qsizetype end = pdf.indexOf("endobj", at);
    const qsizetype open = pdf.indexOf("<<", at);
    // The last >> before endobj closes the outer dictionary, so nested dictionaries stay inside
    // the body.
    const qsizetype close = end < 0 ? -1 : pdf.lastIndexOf(">>", end);
    if (end < 0 || open < 0 || open > end || close < open) {
        return {};
    }
    return pdf.mid(open + 2, close - open - 2);
}

} // namespace

// Appends an incremental update and leaves the bytes of `pdf` as they are: the embedded stream,
// its file specification, a new revision of the catalog, then a cross-reference section and
// trailer for these three. Returns an empty array when the trailer or catalog cannot be read or
// extended.
QByteArray withEmbeddedFile(const QByteArray& pdf, const PdfAttachment& file) {
    const std::optional<pdfbytes::Trailer> trailer = pdfbytes::lastTrailer(pdf);
    if (!trailer) {
        return {};
    }
    const QByteArray& tail = trailer->tail;
    // Only the object number is captured, with generation 0 required, because the catalog is
    // written again below as "<root> 0 obj"; the info reference is copied whole.
    const QByteArray root = lastMatch(tail, QStringLiteral("/Root\\s+(\\d+)\\s+0\\s+R"));
    const QByteArray info = lastMatch(tail, QStringLiteral("/Info\\s+(\\d+\\s+\\d+\\s+R)"));
    if (root.isEmpty()) {
        return {};
    }
    QByteArray catalog = dictionaryOf(pdf, root);
    if (catalog.isEmpty()) {
        return {};
    }
    // An earlier attachment's entries give way to this one's; a name tree of another kind
    // cannot be merged by this simple reader.
    static const QRegularExpression earlier(
        QStringLiteral("/Names\\s*<<\\s*/EmbeddedFiles\\s*<<\\s*/"
                       "Names\\s*\\[[^\\]]*\\]\\s*>>\\s*>>|/AF\\s*\\[[^\\]]*\\]"));
    // Latin-1 maps each byte to one character and back, so binary strings in the catalog survive
    // the round trip.
    catalog = QString::fromLatin1(catalog).remove(earlier).toLatin1();
    if (catalog.contains("/Names") || catalog.contains("/AF")) {
        return {};
    }

    // /Size is one above the highest object number, hence the first free one: with 12, the stream
    // is 12, the file specification 13 and the new /Size 14.
    const qlonglong first = trailer->size.toLongLong();
    const QByteArray stream = QByteArray::number(first);
    const QByteArray filespec = QByteArray::number(first + 1);
    QByteArray update = pdf;
    if (!update.endsWith('\n')) {
        update += '\n';
    }
    // `update` begins with the whole PDF, so its size just before an object is appended is that
    // object's offset in the file, as the table needs.
    const qsizetype streamAt = update.size();
    const QByteArray checksum = QCryptographicHash::hash(file.contents, QCryptographicHash::Md5);
    update += stream + " 0 obj\n<<\n/Type /EmbeddedFile\n/Subtype " + pdfName(file.mimeType) +
              "\n/Length " + QByteArray::number(file.contents.size()) + "\n/Params << /Size " +
              QByteArray::number(file.contents.size()) + " /CheckSum <" + checksum.toHex() +
              "> /ModDate " + pdfDate(file.modified) + " >>\n>>\nstream\n" + file.contents +
              "\nendstream\nendobj\n";
    const qsizetype specAt = update.size();
    update += filespec + " 0 obj\n<<\n/Type /Filespec\n/F " + textString(file.fileName) + "\n/UF " +
              textString(file.fileName) + "\n/Desc " + textString(file.description) +
              "\n/AFRelationship /Source\n/EF << /F " + stream + " 0 R /UF " + stream +
              " 0 R >>\n>>\nendobj\n";
    const qsizetype catalogAt = update.size();
    update += root + " 0 obj\n<<" + catalog + "\n/Names << /EmbeddedFiles << /Names [" +
              textString(file.fileName) + ' ' + filespec + " 0 R] >> >>\n/AF [" + filespec +
              " 0 R]\n>>\nendobj\n";
    const auto entry = [](qsizetype offset) {
        // Each entry must be exactly 20 bytes: offset 1234 becomes "0000001234 00000 n " and a
        // newline.
        return QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    };
    const qsizetype xrefAt = update.size();
    // Two subsections, the catalog alone and then the two new consecutive numbers; the entries
    // must keep that order.
    update += "xref\n" + root + " 1\n" + entry(catalogAt) + stream + " 2\n" + entry(streamAt) +
              entry(specAt);
    // /Prev leads readers to the earlier table for every object not rewritten here.
    update += "trailer\n<<\n/Size " + QByteArray::number(first + 2) + "\n/Root " + root + " 0 R\n" +
              (info.isEmpty() ? QByteArray() : "/Info " + info + '\n') + "/Prev " +
              trailer->previous + "\n>>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return update;
}

} // namespace k52
