// SPDX-License-Identifier: Apache-2.0
#pragma once

// The report of a whole site, one document.

#include "app/report/assessmentreport.h"
#include "app/site/siteassessment.h"
#include "app/site/sitefile.h"
#include "calc/resultformat.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace k52 {

// The report of a whole site, one document: first page the site, the transmitter table, the
// sums and the site's verdicts; then a section per transmitter with what the report of a press
// holds (selection, values as entered and converted, sketches, candidates, thresholds, EIRP
// and verdicts), each from the core's press on the transmitter's inputs. The sketches are read
// from the folders; the moment is the report's.
// In the running footer the site, the moment of the report and the page number.
AssessmentReport siteReport(const Site& site, const SiteCaptions& captions,
                            const QStringList& sketchFolders, const RegionalSymbols& symbols,
                            const QDateTime& madeAt);

// The details a report on the site names: the site's own over the remembered assessor and
// organisation and today's date of issue.
ReportDetails reportDetailsOf(const Site& site);

// "k52-site-<site>-<YYYYMMDD-HHMM>.pdf", the site reduced as in the press's report name.
QString defaultSiteReportFileName(const QString& site, const QDateTime& madeAt);

} // namespace k52
