// SPDX-License-Identifier: Apache-2.0
#include "tests/app/dialoganswers.h"

#include <QTest>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The newest of those alive answers; a window made for a test while another still exists
// takes over from it, and hands back when it goes, in whatever order they go.
std::vector<DialogAnswers*>& alive() {
    // A function-local static is built on first use, so the list is ready for whichever window
    // makes the first DialogAnswers.
    static std::vector<DialogAnswers*> answers;
    return answers;
}

// Indexed by the numeric value of Kind, so the names stand in the order of its enumerators; a new
// kind without a name here would read past the end.
const char* kindName(int kind) {
    static const char* const names[] = {"a file dialog", "a question", "a print dialog",
                                        "\"Report details\""};
    return names[kind];
}

} // namespace

DialogAnswers::DialogAnswers() {
    alive().push_back(this);
    k52::setDialogs(this);
}

DialogAnswers::~DialogAnswers() {
    // Removed by value instead of popped: with A, B and C alive and B going first, C stays last
    // and goes on answering.
    std::erase(alive(), this);
    k52::setDialogs(alive().empty() ? nullptr : alive().back());
    // Only the first answer left over is named, even when several remain.
    if (!answers_.empty()) {
        const QByteArray what = QByteArray("an answer for ") +
                                kindName(static_cast<int>(answers_.front().kind)) +
                                " was never asked for";
        QTest::qFail(what.constData(), __FILE__, __LINE__);
    }
}

void DialogAnswers::setNextFileName(const QString& path) {
    Answer answer{Kind::fileName};
    answer.fileName = path;
    answers_.push_back(std::move(answer));
}

void DialogAnswers::setNextAnswer(QMessageBox::StandardButton button) {
    Answer answer{Kind::question};
    answer.button = button;
    answers_.push_back(std::move(answer));
}

void DialogAnswers::setNextPrinter(std::function<bool(QPrinter&)> setUp) {
    Answer answer{Kind::printer};
    answer.printer = std::move(setUp);
    answers_.push_back(std::move(answer));
}

void DialogAnswers::setNextDetails(std::optional<k52::ReportDetails> details) {
    Answer answer{Kind::details};
    answer.details = std::move(details);
    answers_.push_back(std::move(answer));
}

// The title is recorded before the check, so asked also holds the dialogs that were refused.
std::optional<DialogAnswers::Answer> DialogAnswers::take(Kind kind, const QString& title) {
    asked.append(title);
    // Only the front is looked at, and an answer of another kind stays queued. If a file dialog
    // opens while a question's answer is next, the test fails here, and again in the destructor
    // unless a later question takes that answer.
    if (answers_.empty() || answers_.front().kind != kind) {
        const QByteArray what =
            QByteArray("unexpected dialog \"") + title.toUtf8() + "\": " +
            (answers_.empty() ? QByteArray("no answer was given")
                              : QByteArray("the next answer is for ") +
                                    kindName(static_cast<int>(answers_.front().kind)));
        QTest::qFail(what.constData(), __FILE__, __LINE__);
        return std::nullopt;
    }
    // Moved out first, as pop_front destroys the element.
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
}

void DialogAnswers::showError(QWidget*, const QString& text) {
    messages.append(text);
}

// Without a matching answer the question gets its escape button, as if the user had dismissed it.
QMessageBox::StandardButton DialogAnswers::ask(QWidget*, const k52::Question& question) {
    questions.append(question.text);
    const std::optional<Answer> answer = take(Kind::question, question.title);
    return answer ? answer->button : question.escapeButton;
}

// An empty path means cancelled, whether it was queued as such or no answer was there.
QString DialogAnswers::fileName(const k52::FileDialog& dialog, const QString& from) {
    suggested.append(from);
    const std::optional<Answer> answer = take(Kind::fileName, dialog.title);
    return answer ? answer->fileName : QString();
}

QString DialogAnswers::openFileName(QWidget*, const k52::FileDialog& dialog, const QString& from) {
    return fileName(dialog, from);
}

QString DialogAnswers::saveFileName(QWidget*, const k52::FileDialog& dialog, const QString& from) {
    return fileName(dialog, from);
}

// Without an answer the printer is left untouched and the dialog counts as cancelled.
bool DialogAnswers::setUpPrinter(QWidget*, QPrinter& printer) {
    const std::optional<Answer> answer = take(Kind::printer, QStringLiteral("Print report"));
    return answer && answer->printer(printer);
}

// Two cases give none: no matching answer, which has failed the test by then, and a queued answer
// without details, which is a plain cancel.
std::optional<k52::ReportDetails> DialogAnswers::editDetails(QWidget*,
                                                             const k52::ReportDetails& details) {
    detailsOffered.append(details);
    const std::optional<Answer> answer = take(Kind::details, QStringLiteral("Report details"));
    return answer ? answer->details : std::nullopt;
}
