// SPDX-License-Identifier: Apache-2.0
#include "app/reportdialogs.h"

#include "app/errormessage.h"
#include "app/reportdetailsdialog.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <utility>

namespace k52 {

namespace {

QString showSaveDialog(QWidget* parent, const QString& suggested) {
    QFileDialog dialog(parent, QStringLiteral("Save report"), suggested,
                       QStringLiteral("PDF documents (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

bool showPrintDialog(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print report"));
    return dialog.exec() == QDialog::Accepted;
}

std::optional<ReportDetails> showDetailsDialog(QWidget* parent, const ReportDetails& details) {
    ReportDetailsDialog dialog(details, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.details();
}

ReportFileNameAsker& fileNameAsker() {
    static ReportFileNameAsker current = showSaveDialog;
    return current;
}

PrinterAsker& printerAsker() {
    static PrinterAsker current = showPrintDialog;
    return current;
}

ReportDetailsAsker& detailsAsker() {
    static ReportDetailsAsker current = showDetailsDialog;
    return current;
}

} // namespace

QString askReportFileName(QWidget* parent, const QString& suggested) {
    return fileNameAsker()(parent, suggested);
}

ReportFileNameAsker setReportFileNameAsker(ReportFileNameAsker asker) {
    return std::exchange(fileNameAsker(), std::move(asker));
}

bool askPrinter(QWidget* parent, QPrinter& printer) {
    return printerAsker()(parent, printer);
}

PrinterAsker setPrinterAsker(PrinterAsker asker) {
    return std::exchange(printerAsker(), std::move(asker));
}

std::optional<ReportDetails> askReportDetails(QWidget* parent, const ReportDetails& details) {
    return detailsAsker()(parent, details);
}

ReportDetailsAsker setReportDetailsAsker(ReportDetailsAsker asker) {
    return std::exchange(detailsAsker(), std::move(asker));
}

std::optional<ReportDetails> editReportDetails(QWidget* parent, const ReportDetails& details) {
    std::optional<ReportDetails> edited = askReportDetails(parent, details);
    if (edited &&
        (edited->assessor != details.assessor || edited->organisation != details.organisation)) {
        if (const QString failure = rememberReportAuthor(*edited); !failure.isEmpty()) {
            showError(parent, QStringLiteral("The assessor and organisation could not be "
                                             "remembered for the next run: ") +
                                  failure);
        }
    }
    return edited;
}

} // namespace k52
