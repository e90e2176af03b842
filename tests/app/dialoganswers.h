// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "app/window/dialogs.h"

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

// Stands in for every dialog of the program while it lives, as a user who answers them in the
// order the answers were given. A dialog without an answer of its kind next in line fails the
// test and is cancelled; an answer no dialog took fails it when this goes. Error messages need
// no answer: they are recorded. The newest one alive answers.
class DialogAnswers : public k52::Dialogs {
public:
    DialogAnswers();
    ~DialogAnswers() override;
    DialogAnswers(const DialogAnswers&) = delete;
    DialogAnswers& operator=(const DialogAnswers&) = delete;

    // The next open or save dialog chooses the path; an empty one cancels.
    void setNextFileName(const QString& path);
    // The next question is answered with the button.
    void setNextAnswer(QMessageBox::StandardButton button);
    // The next print dialog sets up the printer as given, then is accepted (true) or cancelled.
    void setNextPrinter(std::function<bool(QPrinter&)> setUp);
    // The next "Report details…" returns the details; none cancels.
    void setNextDetails(std::optional<k52::ReportDetails> details);

    QStringList messages;                     // every error message, in order
    QStringList asked;                        // the title of every other dialog, in order
    QStringList suggested;                    // the path every file dialog started from
    QStringList questions;                    // the text of every question
    QList<k52::ReportDetails> detailsOffered; // what every "Report details…" started from

    void showError(QWidget* parent, const QString& text) override;
    QMessageBox::StandardButton ask(QWidget* parent, const k52::Question& question) override;
    QString openFileName(QWidget* parent, const k52::FileDialog& dialog,
                         const QString& start) override;
    QString saveFileName(QWidget* parent, const k52::FileDialog& dialog,
                         const QString& start) override;
    bool setUpPrinter(QWidget* parent, QPrinter& printer) override;
    std::optional<k52::ReportDetails> editDetails(QWidget* parent,
                                                  const k52::ReportDetails& details) override;

private:
    enum class Kind { fileName, question, printer, details };
    struct Answer {
        Kind kind;
        QString fileName{};
        QMessageBox::StandardButton button = QMessageBox::NoButton;
        std::function<bool(QPrinter&)> printer{};
        std::optional<k52::ReportDetails> details{};
    };
    // The next answer if it is of the kind; the test fails otherwise.
    std::optional<Answer> take(Kind kind, const QString& title);
    QString fileName(const k52::FileDialog& dialog, const QString& from);

    std::deque<Answer> answers_;
};
