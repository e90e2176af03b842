// SPDX-License-Identifier: Apache-2.0
#pragma once

// The program's dialogs (messages, questions, file and print dialogs) behind one interface,
// which tests replace.

#include "app/report/reportdetails.h"

#include <QMessageBox>
#include <QString>

#include <optional>

class QPrinter;
class QWidget;

namespace k52 {

// A file dialog: its title, its filter and the suffix it gives a name typed without one.
struct FileDialog {
    QString title;
    QString filter;
    QString suffix;
};

// A question in a message box: its icon, the buttons offered, the one Enter presses and the one
// closing the box answers with.
struct Question {
    QMessageBox::Icon icon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
};

// Every dialog that waits for the user's answer is asked for here, so that tests answer in place
// of a user (tests/app/dialoganswers.h).
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Modal, caption "Error", one OK button, the error icon.
    virtual void showError(QWidget* parent, const QString& text) = 0;
    // The button pressed.
    virtual QMessageBox::StandardButton ask(QWidget* parent, const Question& question) = 0;
    // An existing file, starting from the suggested path; empty when cancelled.
    virtual QString openFileName(QWidget* parent, const FileDialog& dialog,
                                 const QString& suggested) = 0;
    // A file to write, starting from the suggested path and asking before replacing one; empty
    // when cancelled.
    virtual QString saveFileName(QWidget* parent, const FileDialog& dialog,
                                 const QString& suggested) = 0;
    // The platform's print dialog for the printer; false when cancelled.
    virtual bool setUpPrinter(QWidget* parent, QPrinter& printer) = 0;
    // "Report details…", starting from the details given; none when cancelled.
    virtual std::optional<ReportDetails> editDetails(QWidget* parent,
                                                     const ReportDetails& details) = 0;
};

// The dialogs a user answers. Message and question texts are shown as plain text, since they
// quote file names, keys, labels and the site's name as they are.
class ModalDialogs : public Dialogs {
public:
    void showError(QWidget* parent, const QString& text) override;
    QMessageBox::StandardButton ask(QWidget* parent, const Question& question) override;
    QString openFileName(QWidget* parent, const FileDialog& dialog,
                         const QString& suggested) override;
    QString saveFileName(QWidget* parent, const FileDialog& dialog,
                         const QString& suggested) override;
    bool setUpPrinter(QWidget* parent, QPrinter& printer) override;
    std::optional<ReportDetails> editDetails(QWidget* parent,
                                             const ReportDetails& details) override;
};

// The dialogs in place: the modal ones unless replaced.
Dialogs& dialogs();

// Puts the dialogs in place (null: the modal ones) and returns those that were; the caller
// keeps them alive while they are in place.
Dialogs* setDialogs(Dialogs* replacement);

// Shorthand for dialogs().showError.
void showError(QWidget* parent, const QString& text);

// Where a file dialog starts when there is no file yet: the user's documents folder, or the home
// folder where there is none.
QString documentsFolder();

} // namespace k52
