// SPDX-License-Identifier: Apache-2.0
// Byte-level helpers shared by the writers that append an update to a finished PDF.
#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

#include <optional>

namespace k52::pdfbytes {

// The last match of a pattern's first group in the bytes, or empty.
inline QByteArray lastMatch(const QByteArray& bytes, const QString& pattern) {
    const QString latin1 = QString::fromLatin1(bytes);
    QRegularExpressionMatchIterator it = QRegularExpression(pattern).globalMatch(latin1);
    QString found;
    while (it.hasNext()) {
        found = it.next().captured(1);
    }
    return found.toLatin1();
}

// A text string as UTF-16BE with its byte order mark, in hexadecimal: every script, and
// nothing that needs escaping.
inline QByteArray textString(const QString& text) {
    QByteArray utf16("\xFE\xFF", 2);
    for (const QChar c : text) {
        utf16.append(static_cast<char>(c.unicode() >> 8));
        utf16.append(static_cast<char>(c.unicode() & 0xFF));
    }
    return '<' + utf16.toHex().toUpper() + '>';
}

// The last trailer of a PDF, the one in force: its bytes to the end, the offset of the
// cross-reference it closes and the object count it gives; none without all three.
struct Trailer {
    QByteArray tail;
    QByteArray previous;
    QByteArray size;
};

inline std::optional<Trailer> lastTrailer(const QByteArray& pdf) {
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    if (trailerAt < 0) {
        return std::nullopt;
    }
    Trailer trailer{pdf.mid(trailerAt), {}, {}};
    trailer.previous = lastMatch(trailer.tail, QStringLiteral("startxref\\s+(\\d+)"));
    trailer.size = lastMatch(trailer.tail, QStringLiteral("/Size\\s+(\\d+)"));
    if (trailer.previous.isEmpty() || trailer.size.isEmpty()) {
        return std::nullopt;
    }
    return trailer;
}

} // namespace k52::pdfbytes
