// SPDX-License-Identifier: Apache-2.0
// A report's PDF read back with poppler: its text and its attached inputs.
#include "app/report/reportreading.h"

#include "app/report/reportinputs.h"

#include <poppler-qt6.h>

#include <QFileInfo>
#include <QRectF>

#include <memory>

namespace k52 {

std::variant<ReadReport, QString> readReportPdf(const QString& path) {
    // What cannot be read is said once, in the caller's words, not in poppler's on the console.
    Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant());
    if (!QFileInfo(path).isFile()) {
        return QStringLiteral("not a file");
    }
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (document == nullptr) {
        return QStringLiteral("not a PDF document that can be read");
    }
    if (document->isLocked()) {
        return QStringLiteral("the PDF is protected by a password");
    }
    ReadReport report;
    for (int i = 0; i < document->numPages(); ++i) {
        if (const std::unique_ptr<Poppler::Page> page = document->page(i)) {
            report.text += page->text(QRectF()) + QLatin1Char('\n');
        }
    }
    for (Poppler::EmbeddedFile* file : document->embeddedFiles()) {
        if (file->name() == QLatin1String(kInputsFileName) && file->isValid()) {
            report.inputs = file->data();
        }
    }
    return report;
}

bool looksLikePdf(const QByteArray& bytes) {
    return bytes.startsWith("%PDF-");
}

} // namespace k52
