// SPDX-License-Identifier: Apache-2.0
#include "app/reportdialogs.h"

#include "app/checkedfile.h"
#include "app/errormessage.h"
#include "app/reportdetailsdialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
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
    // The dialog can also end accepted with no file in its list; that counts as cancelled, and
    // constFirst() below needs a list that is not empty.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

// On OK the print dialog checks the file chosen for "Print to File" by opening it, and opening a
// FIFO waits for a reader: the name is checked first, the way the report's writer checks it, and
// the dialog stays open on a name that writer would refuse. The dialog's own checks of OK (the
// page range, then that open) follow in its private slot, reached by name.
class CheckedPrintDialog : public QPrintDialog {
public:
    CheckedPrintDialog(QPrinter* printer, QWidget* parent) : QPrintDialog(printer, parent) {
        auto* buttons = findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
        if (buttons != nullptr) {
            disconnect(buttons, &QDialogButtonBox::accepted, this, nullptr);
            connect(buttons, &QDialogButtonBox::accepted, this, &CheckedPrintDialog::okClicked);
        }
    }

private:
    void okClicked() {
        // The dialog's own field for the file, enabled only while printing to a file.
        const auto* file = findChild<QLineEdit*>(QStringLiteral("filename"));
        if (file != nullptr && file->isEnabled() && !file->text().isEmpty()) {
            if (const QString problem = writeTargetProblem(file->text()); !problem.isEmpty()) {
                showError(this, QStringLiteral("The report could not be saved: ") + problem);
                return;
            }
        }
        if (!QMetaObject::invokeMethod(this, "_q_checkFields")) {
            accept();
        }
    }
};

bool showPrintDialog(QWidget* parent, QPrinter& printer) {
    CheckedPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print report"));
    return dialog.exec() == QDialog::Accepted;
}

std::optional<ReportDetails> showDetailsDialog(QWidget* parent, const ReportDetails& details) {
    ReportDetailsDialog dialog(details, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // The fields are read only after OK, which ReportDetailsDialog::accept() grants only when
    // problems() is empty, so the details are valid here.
    return dialog.details();
}

// Each of these three holders keeps its function in a local static, set to the real dialog on
// first use. Returning a reference lets the setter replace the function in place, and the change
// lasts for the rest of the run.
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

// Returns the function that was in force, so that a caller can put it back afterwards. An empty
// function must not be set, since calling it throws std::bad_function_call.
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
