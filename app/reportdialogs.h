// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "app/reportdetails.h"

#include <QString>

#include <functional>
#include <optional>

class QPrinter;
class QWidget;

namespace k52 {

// The dialogs of the assessment report, each replaceable so that tests can answer them.

// Asks where to save the report, starting from the suggested path; empty when cancelled. The
// dialog asks before replacing an existing file and adds ".pdf" to a name without a suffix.
QString askReportFileName(QWidget* parent, const QString& suggested);

using ReportFileNameAsker = std::function<QString(QWidget* parent, const QString& suggested)>;
ReportFileNameAsker setReportFileNameAsker(ReportFileNameAsker asker);

// The platform's print dialog for the printer; false when cancelled.
bool askPrinter(QWidget* parent, QPrinter& printer);

using PrinterAsker = std::function<bool(QWidget* parent, QPrinter& printer)>;
PrinterAsker setPrinterAsker(PrinterAsker asker);

// "Report details…", starting from the details given; none when cancelled.
std::optional<ReportDetails> askReportDetails(QWidget* parent, const ReportDetails& details);

using ReportDetailsAsker =
    std::function<std::optional<ReportDetails>(QWidget* parent, const ReportDetails& details)>;
ReportDetailsAsker setReportDetailsAsker(ReportDetailsAsker asker);

// "Report details…" on the details given: what the user made of them, with the assessor and
// organisation remembered for the next run (a message says so where they could not be); none
// when cancelled.
std::optional<ReportDetails> editReportDetails(QWidget* parent, const ReportDetails& details);

} // namespace k52
