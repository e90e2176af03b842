// SPDX-License-Identifier: Apache-2.0
// Byte-level helpers shared by the writers that append an update to a finished PDF.
#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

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

} // namespace k52::pdfbytes
