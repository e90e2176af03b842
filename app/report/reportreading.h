// SPDX-License-Identifier: Apache-2.0
#pragma once

// A report's PDF as it reads back: its text and the inputs attached to it.

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

namespace k52 {

// A report's PDF as it reads back: its printed text, page after page, and the inputs attached
// to it (the embedded file named kInputsFileName), if any. Read with poppler, without a
// display.
struct ReadReport {
    QString text;
    std::optional<QByteArray> inputs;
};

// The report, or why its file cannot be read as a PDF.
std::variant<ReadReport, QString> readReportPdf(const QString& path);

// Whether the bytes begin as a PDF does.
bool looksLikePdf(const QByteArray& bytes);

} // namespace k52
