// SPDX-License-Identifier: Apache-2.0
#include "app/reportdetails.h"

#include <QDate>
#include <QSettings>

namespace k52 {

namespace {

const QString kAssessorKey = QStringLiteral("report/assessor");
const QString kOrganisationKey = QStringLiteral("report/organisation");

// Named here rather than through the application's names, which the program does not set: the
// file is k52-calculator/k52-calculator.conf in the user's configuration folder.
QSettings userSettings() {
    return {QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("k52-calculator"),
            QStringLiteral("k52-calculator")};
}

} // namespace

ReportDetails initialReportDetails() {
    const QSettings settings = userSettings();
    ReportDetails details;
    details.dateOfIssue = QDate::currentDate().toString(Qt::ISODate);
    details.assessor = settings.value(kAssessorKey).toString();
    details.organisation = settings.value(kOrganisationKey).toString();
    return details;
}

bool rememberReportAuthor(const ReportDetails& details) {
    QSettings settings = userSettings();
    settings.setValue(kAssessorKey, details.assessor);
    settings.setValue(kOrganisationKey, details.organisation);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace k52
