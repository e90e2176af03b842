// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "app/reportdetails.h"
#include "app/reportdialogs.h"

#include <QList>

#include <optional>
#include <utility>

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

// Answers "Report details…" for as long as it lives: records what the window offered and
// returns the given answer (none: cancelled).
class DetailsAnswer {
public:
    explicit DetailsAnswer(std::optional<k52::ReportDetails> answer)
        : previous_(k52::setReportDetailsAsker(
              [this, answer](QWidget*, const k52::ReportDetails& offered) {
                  this->offered.append(offered);
                  return answer;
              })) {}
    ~DetailsAnswer() { k52::setReportDetailsAsker(std::move(previous_)); }
    DetailsAnswer(const DetailsAnswer&) = delete;
    DetailsAnswer& operator=(const DetailsAnswer&) = delete;

    QList<k52::ReportDetails> offered;

private:
    k52::ReportDetailsAsker previous_;
};
