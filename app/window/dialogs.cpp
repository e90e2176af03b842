// SPDX-License-Identifier: Apache-2.0
// The program's dialogs as a user sees them, and the one place where they are replaced.
#include "app/window/dialogs.h"

#include "app/report/assessmentreport.h"
#include "app/report/checkedfile.h"
#include "app/report/reportdetailsdialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

#include <utility>

namespace k52 {

namespace {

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
                showError(this, reportNotSavedMessage(problem));
                return;
            }
        }
        if (!QMetaObject::invokeMethod(this, "_q_checkFields")) {
            accept();
        }
    }
};

enum class FileUse { open, save };

// Opening takes an existing file; saving any name, starting with the suggested one selected.
QString chosenFile(QWidget* parent, const FileDialog& dialog, const QString& suggested,
                   FileUse use) {
    QFileDialog files(parent, dialog.title, suggested, dialog.filter);
    const bool saving = use == FileUse::save;
    files.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    files.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    files.setDefaultSuffix(dialog.suffix);
    if (saving) {
        files.selectFile(suggested);
    }
    if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty()) {
        return {};
    }
    return files.selectedFiles().constFirst();
}

Dialogs*& replaced() {
    static Dialogs* current = nullptr;
    return current;
}

} // namespace

void ModalDialogs::showError(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QMessageBox::StandardButton ModalDialogs::ask(QWidget* parent, const Question& question) {
    QMessageBox box(question.icon, question.title, question.text, question.buttons, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(question.defaultButton);
    box.setEscapeButton(question.escapeButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString ModalDialogs::openFileName(QWidget* parent, const FileDialog& dialog,
                                   const QString& suggested) {
    return chosenFile(parent, dialog, suggested, FileUse::open);
}

QString ModalDialogs::saveFileName(QWidget* parent, const FileDialog& dialog,
                                   const QString& suggested) {
    return chosenFile(parent, dialog, suggested, FileUse::save);
}

bool ModalDialogs::setUpPrinter(QWidget* parent, QPrinter& printer) {
    CheckedPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print report"));
    return dialog.exec() == QDialog::Accepted;
}

std::optional<ReportDetails> ModalDialogs::editDetails(QWidget* parent,
                                                       const ReportDetails& details) {
    ReportDetailsDialog dialog(details, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.details();
}

Dialogs& dialogs() {
    static ModalDialogs modal;
    return replaced() != nullptr ? *replaced() : modal;
}

Dialogs* setDialogs(Dialogs* replacement) {
    return std::exchange(replaced(), replacement);
}

void showError(QWidget* parent, const QString& text) {
    dialogs().showError(parent, text);
}

QString documentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

} // namespace k52
