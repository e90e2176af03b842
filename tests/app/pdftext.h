// SPDX-License-Identifier: Apache-2.0
#pragma once
// The saved reports read back with pdftotext and pdfinfo. A test program that includes this
// defines K52_PDFTOTEXT and K52_PDFINFO, the tools' paths as CMake found them.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace k52::test {

// What `program` prints for `arguments`; empty when it fails or does not finish within 30 s.
inline QString toolOutput(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text pdftotext extracts from `path` with `options` ("-layout", "-raw", ...), as it prints it.
inline QString pdfRawText(const QString& path, const QStringList& options) {
    return toolOutput(QStringLiteral(K52_PDFTOTEXT),
                      options + QStringList{path, QStringLiteral("-")});
}

// The same with every run of white space made one space, so that line breaks do not matter.
inline QString pdfText(const QString& path,
                       const QStringList& options = {QStringLiteral("-layout")}) {
    return pdfRawText(path, options).simplified();
}

// The text of page `page` alone (the first is 1).
inline QString pdfPageText(const QString& path, int page, const QStringList& options = {}) {
    const QString number = QString::number(page);
    return pdfText(path, QStringList{QStringLiteral("-f"), number, QStringLiteral("-l"), number} +
                             options);
}

inline QString pdfInfo(const QString& path) {
    return toolOutput(QStringLiteral(K52_PDFINFO), {path});
}

// The page count pdfinfo gives, 0 when it gives none.
inline int pdfPageCount(const QString& path) {
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(pdfInfo(path));
    return pages.hasMatch() ? pages.captured(1).toInt() : 0;
}

} // namespace k52::test
