// SPDX-License-Identifier: Apache-2.0
#pragma once

// k52-calculator --verify: whether a report's figures are those its attached inputs give.

#include <QString>

class QTextStream;

namespace k52 {

inline constexpr int kReportAgrees = 0;
inline constexpr int kReportDiffers = 1;
inline constexpr int kReportUnreadable = 2;

// k52-calculator --verify: reads a report's PDF, checks that the inputs attached to it are those
// its sign-off page names (SHA-256), recomputes every transmitter's candidates, thresholds,
// ratios and verdicts and the site's sums and verdicts from them with this program's core, and
// says for each transmitter and the site whether the report's printed text agrees, naming the
// version that made the report. kReportAgrees when everything agrees, kReportDiffers when any
// figure or the attachment differs, kReportUnreadable when the file cannot be read as a PDF or
// carries no inputs that read.
int verifyReport(const QString& path, QTextStream& out);

} // namespace k52
