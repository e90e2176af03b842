// SPDX-License-Identifier: Apache-2.0
// The "Report details…" dialog: its fields, their checks and the messages OK gives.
#include "app/report/reportdetailsdialog.h"

#include "app/site/sitefile.h"
#include "app/window/dialogs.h"
#include "calc/coordinates.h"
#include "calc/pressrecord.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <string>

namespace k52 {

namespace {

// Lets the user edit a report's details and hands them back only once they pass their checks. The
// constructor fills the fields from a ReportDetails, problems() checks what they hold, and
// accept() closes the dialog only when it finds nothing wrong; details() then reads the same
// fields into a new ReportDetails. Callers go through editReportDetails, which also remembers a
// changed assessor or organisation for the next run. Single-line fields are limited while typing,
// longer texts only when OK is pressed.
QLineEdit* lineEdit(const QString& text, QWidget* parent) {
    auto* edit = new QLineEdit(text, parent);
    edit->setMaxLength(kDetailTextMaxLength);
    return edit;
}

QPlainTextEdit* textEdit(const QString& text, int lines, QWidget* parent) {
    auto* edit = new QPlainTextEdit(text, parent);
    // Tab moves on to the next field instead of typing a tab, so the keyboard can leave the box.
    edit->setTabChangesFocus(true);
    const QFontMetrics metrics(edit->font());
    // Room for the given number of lines, the frame on both sides and 8 pixels to spare: with a
    // line spacing of 17 and a frame of 1, three lines give 51 + 2 + 8 = 61. Longer text scrolls.
    edit->setFixedHeight(metrics.lineSpacing() * lines + 2 * edit->frameWidth() + 8);
    return edit;
}

QString coordinateText(const std::optional<double>& degrees) {
    // Tests for a value rather than for zero, so 0 degrees is shown as a number and only a missing
    // coordinate leaves the field blank.
    return degrees ? QString::fromStdString(formatExactValue(*degrees, {})) : QString();
}

// Used by both problems() and details(), so the text that is checked is the text that is read.
std::string trimmedText(const QLineEdit* edit) {
    return edit->text().trimmed().toStdString();
}

// A coordinate field and what it means, side by side.
QWidget* withHint(QLineEdit* edit, const QString& hint, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    edit->setMaximumWidth(140);
    // Adding the field to this layout makes the row its parent in place of the dialog; the
    // dialog's own pointer to the field stays valid.
    layout->addWidget(edit);
    layout->addWidget(new QLabel(hint, row), 1);
    return row;
}

} // namespace

ReportDetailsDialog::ReportDetailsDialog(const ReportDetails& details, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Report details"));
    reportNumber = lineEdit(details.reportNumber, this);
    revision = lineEdit(details.revision, this);
    dateOfIssue = lineEdit(details.dateOfIssue, this);
    dateOfIssue->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    dateOfIssue->setMaximumWidth(140);
    assessor = lineEdit(details.assessor, this);
    organisation = lineEdit(details.organisation, this);
    operatorName = lineEdit(details.operatorName, this);
    siteAddress = textEdit(details.siteAddress, 3, this);
    latitude = lineEdit(coordinateText(details.latitude), this);
    longitude = lineEdit(coordinateText(details.longitude), this);
    // Their captions label the row beside them, so screen readers need the names given.
    latitude->setAccessibleName(QStringLiteral("Latitude"));
    longitude->setAccessibleName(QStringLiteral("Longitude"));
    notes = textEdit(details.notes, 5, this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Report number:"), reportNumber);
    form->addRow(QStringLiteral("Revision:"), revision);
    form->addRow(QStringLiteral("Date of issue:"), dateOfIssue);
    form->addRow(QStringLiteral("Assessor:"), assessor);
    form->addRow(QStringLiteral("Organisation:"), organisation);
    form->addRow(QStringLiteral("Operator:"), operatorName);
    form->addRow(QStringLiteral("Site address:"), siteAddress);
    form->addRow(
        QStringLiteral("Latitude:"),
        withHint(latitude, QStringLiteral("decimal degrees, −90 to 90, north positive"), this));
    form->addRow(
        QStringLiteral("Longitude:"),
        withHint(longitude, QStringLiteral("decimal degrees, −180 to 180, east positive"), this));
    form->addRow(QStringLiteral("Notes:"), notes);

    auto* remembered = new QLabel(
        QStringLiteral("Assessor and organisation are remembered for the next reports; an empty "
                       "field is left out of the report."),
        this);
    remembered->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Goes to this class's accept(), not straight to QDialog's, so that OK runs the checks before
    // anything closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &ReportDetailsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ReportDetailsDialog::reject);

    auto* layout = new QVBoxLayout(this);
    // The form was made without a parent and gets its owner here, when it joins the dialog's
    // layout.
    layout->addLayout(form);
    layout->addWidget(remembered);
    layout->addWidget(buttons);
    setMinimumWidth(520);
}

// Gives the fields as they stand, without reporting errors. A coordinate that cannot be read comes
// out as no coordinate, just like a blank one, so the result is to be relied on only when
// problems() is empty.
ReportDetails ReportDetailsDialog::details() const {
    ReportDetails d;
    d.reportNumber = reportNumber->text().trimmed();
    d.revision = revision->text().trimmed();
    d.dateOfIssue = dateOfIssue->text().trimmed();
    d.assessor = assessor->text().trimmed();
    d.organisation = organisation->text().trimmed();
    d.operatorName = operatorName->text().trimmed();
    d.siteAddress = siteAddress->toPlainText().trimmed();
    d.latitude = readLatitude(trimmedText(latitude));
    d.longitude = readLongitude(trimmedText(longitude));
    d.notes = notes->toPlainText().trimmed();
    return d;
}

// Gathers every problem instead of stopping at the first. Blank fields pass, since every detail is
// optional.
QStringList ReportDetailsDialog::problems() const {
    QStringList found;
    const QString date = dateOfIssue->text().trimmed();
    // The date must exist in the calendar as well as fit the pattern: 2023-02-30 is refused.
    if (!date.isEmpty() && !QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).isValid()) {
        found << QStringLiteral("Invalid date of issue: write it as YYYY-MM-DD");
    }
    if (!trimmedText(latitude).empty() && !readLatitude(trimmedText(latitude))) {
        found << QStringLiteral("Invalid latitude: decimal degrees from −90 to 90");
    }
    if (!trimmedText(longitude).empty() && !readLongitude(trimmedText(longitude))) {
        found << QStringLiteral("Invalid longitude: decimal degrees from −180 to 180");
    }
    // A site keeps these in its file, which holds no longer texts.
    if (siteAddress->toPlainText().trimmed().size() > kSiteAddressMaxLength) {
        found << QStringLiteral("Site address too long: at most %1 characters")
                     .arg(kSiteAddressMaxLength);
    }
    if (notes->toPlainText().trimmed().size() > kNotesMaxLength) {
        found << QStringLiteral("Notes too long: at most %1 characters").arg(kNotesMaxLength);
    }
    return found;
}

void ReportDetailsDialog::accept() {
    const QStringList found = problems();
    // Each problem gets its own message, and the dialog then stays open with the user's input
    // intact.
    for (const QString& problem : found) {
        showError(this, problem);
    }
    if (found.isEmpty()) {
        QDialog::accept();
    }
}

// No value means there are no edited details, and nothing is remembered. The settings are written
// only when the assessor or organisation differs from what the dialog started with.
std::optional<ReportDetails> editReportDetails(QWidget* parent, const ReportDetails& details) {
    std::optional<ReportDetails> edited = dialogs().editDetails(parent, details);
    if (edited &&
        (edited->assessor != details.assessor || edited->organisation != details.organisation)) {
        // An empty string means success. A failure is only reported: the edited details are still
        // returned, so the current report keeps them.
        if (const QString failure = rememberReportAuthor(*edited); !failure.isEmpty()) {
            showError(parent, QStringLiteral("The assessor and organisation could not be "
                                             "remembered for the next run: ") +
                                  failure);
        }
    }
    return edited;
}

} // namespace k52
