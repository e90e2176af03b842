// SPDX-License-Identifier: Apache-2.0
#pragma once

// What identifies a report and who made it, and what of it is remembered between runs.

#include <QString>

#include <optional>

namespace k52 {

// What identifies a report and who made it. Every field is optional: an empty one is left out
// of the report. The assessor and the organisation belong to the user and are remembered
// between runs; the rest belongs to the site.
struct ReportDetails {
    QString reportNumber;
    QString revision;
    QString dateOfIssue; // ISO 8601 date, YYYY-MM-DD
    QString assessor;
    QString organisation;
    QString operatorName;
    QString siteAddress;
    std::optional<double> latitude;  // degrees, north positive, -90 to 90
    std::optional<double> longitude; // degrees, east positive, -180 to 180
    QString notes;

    friend bool operator==(const ReportDetails&, const ReportDetails&) = default;
};

// The assessor and organisation remembered from an earlier run (empty when none), and today
// as the date of issue.
ReportDetails initialReportDetails();

// Remembers the assessor and the organisation for the next run, in the user's configuration
// folder; the reason when the settings could not be read or written, else an empty string.
QString rememberReportAuthor(const ReportDetails& details);

} // namespace k52
