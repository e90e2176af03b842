// SPDX-License-Identifier: Apache-2.0
#pragma once

// The report of a whole site, one document.

#include "app/report/assessmentreport.h"
#include "app/site/siteassessment.h"
#include "app/site/sitefile.h"
#include "calc/field.h"
#include "calc/resultformat.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace k52 {

// What the site part of the report charts: the transmitter last opened in "What would make it
// comply" and the value last shown there. Where the transmitter is none or no longer in the
// site, the one that takes the largest part of the general public's limit (a change to it
// moves the site's sum the most); h where its cell does not use the value.
struct SiteChartChoice {
    std::optional<Transmitter> transmitter;
    Field field = Field::h_txt;
};

// The report of a whole site, one document: first page the site, the transmitter table, the
// sums and the site's verdicts; then a section per transmitter with what the report of a press
// holds (selection, values as entered and converted, sketches, candidates, thresholds, EIRP
// and verdicts, and its headroom within the site), each from the core's press on the
// transmitter's inputs. The site part closes with one chart of what would make the site comply
// (`chart`), while the site has a verdict. The sketches are read from the folders; the moment
// is the report's. In the running footer the site, the moment of the report and the page
// number.
AssessmentReport siteReport(const Site& site, const SiteCaptions& captions,
                            const QStringList& sketchFolders, const RegionalSymbols& symbols,
                            const QDateTime& madeAt, const SiteChartChoice& chart = {});

// The details a report on the site names: the site's own over the remembered assessor and
// organisation and today's date of issue.
ReportDetails reportDetailsOf(const Site& site);

// "k52-site-<site>-<YYYYMMDD-HHMM>.pdf", the site reduced as in the press's report name.
QString defaultSiteReportFileName(const QString& site, const QDateTime& madeAt);

} // namespace k52
