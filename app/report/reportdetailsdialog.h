// SPDX-License-Identifier: Apache-2.0
#pragma once

// The "Report details…" dialog.

#include "app/report/reportdetails.h"

#include <QDialog>
#include <QStringList>

#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace k52 {

// "Report details…": the fields that identify a report, each optional. OK is refused, with a
// message per problem, while a date or a coordinate cannot be read.
class ReportDetailsDialog : public QDialog {
public:
    explicit ReportDetailsDialog(const ReportDetails& details, QWidget* parent = nullptr);

    // What the fields say, white space around each text removed; valid only when problems()
    // is empty.
    ReportDetails details() const;
    // The messages OK would show, in the order of the fields.
    QStringList problems() const;

    void accept() override;

    QLineEdit* reportNumber = nullptr;
    QLineEdit* revision = nullptr;
    QLineEdit* dateOfIssue = nullptr; // YYYY-MM-DD
    QLineEdit* assessor = nullptr;
    QLineEdit* organisation = nullptr;
    QLineEdit* operatorName = nullptr;
    QPlainTextEdit* siteAddress = nullptr;
    QLineEdit* latitude = nullptr;  // decimal degrees, north positive
    QLineEdit* longitude = nullptr; // decimal degrees, east positive
    QPlainTextEdit* notes = nullptr;
};

// "Report details…" on the details given: what the user made of them, with the assessor and
// organisation remembered for the next run (a message says so where they could not be); none
// when cancelled.
std::optional<ReportDetails> editReportDetails(QWidget* parent, const ReportDetails& details);

} // namespace k52
