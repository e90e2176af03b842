// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "app/report/reportdetails.h"

#include <QStringList>

// Every report detail filled in, with a site address of two lines and a western longitude. The
// binding stops compiling when ReportDetails gains a member, until the member has a value here
// and its text in filledDetailTexts().
inline k52::ReportDetails filledDetails() {
    k52::ReportDetails d;
    auto& [reportNumber, revision, dateOfIssue, assessor, organisation, operatorName, siteAddress,
           latitude, longitude, notes] = d;
    reportNumber = QStringLiteral("RF-2026-017");
    revision = QStringLiteral("B");
    dateOfIssue = QStringLiteral("2026-12-18");
    assessor = QStringLiteral("Ana Horvat");
    organisation = QStringLiteral("Radio Survey Ltd");
    operatorName = QStringLiteral("Northwind Mobile");
    siteAddress = QStringLiteral("12 Harbour Road\nPortsmouth");
    latitude = 50.7989;
    longitude = -1.0912;
    notes = QStringLiteral("Roof access by the east stair.");
    return d;
}

// The text of each detail of filledDetails() as a field of "Report details…" shows it.
inline QStringList filledDetailTexts() {
    const k52::ReportDetails d = filledDetails();
    const auto& [reportNumber, revision, dateOfIssue, assessor, organisation, operatorName,
                 siteAddress, latitude, longitude, notes] = d;
    return {reportNumber,
            revision,
            dateOfIssue,
            assessor,
            organisation,
            operatorName,
            siteAddress,
            latitude ? QStringLiteral("50.7989") : QString(),
            longitude ? QStringLiteral("-1.0912") : QString(),
            notes};
}
