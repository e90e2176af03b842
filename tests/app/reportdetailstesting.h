// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "app/report/reportdetails.h"

// Every report detail filled in, with a site address of two lines and a western longitude.
inline k52::ReportDetails filledDetails() {
    k52::ReportDetails d;
    d.reportNumber = QStringLiteral("RF-2026-017");
    d.revision = QStringLiteral("B");
    d.dateOfIssue = QStringLiteral("2026-12-18");
    d.assessor = QStringLiteral("Ana Horvat");
    d.organisation = QStringLiteral("Radio Survey Ltd");
    d.operatorName = QStringLiteral("Northwind Mobile");
    d.siteAddress = QStringLiteral("12 Harbour Road\nPortsmouth");
    d.latitude = 50.7989;
    d.longitude = -1.0912;
    d.notes = QStringLiteral("Roof access by the east stair.");
    return d;
}
