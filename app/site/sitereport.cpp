// SPDX-License-Identifier: Apache-2.0
// The site report: the site, its table and verdicts, then each transmitter's sections.
#include "app/site/sitereport.h"

#include "app/report/assessmentreport.h"
#include "app/report/pdfinfo.h"
#include "app/report/recordsections.h"
#include "app/report/reportdetails.h"
#include "app/report/reportinputs.h"
#include "app/window/sketchfiles.h"
#include "app/window/utf8text.h"
#include "app/window/windowresources.h"
#include "calc/pressrecord.h"
#include "calc/ratiofigure.h"
#include "calc/verdict.h"

#include <QImage>
#include <QTextDocument>

#include <map>

#ifndef K52_VERSION
#error "K52_VERSION must be defined by the build"
#endif

namespace k52 {

namespace {

const QString kSiteTitle = QStringLiteral("Site assessment (ITU-T K.52)");

QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

QString row(const QString& label, const QString& valueHtml) {
    return QStringLiteral("<tr><td class=\"label\">%1</td><td>%2</td></tr>")
        .arg(escaped(label), keepNumbersWhole(valueHtml));
}

// The sketch a page shows for the choice: category 4's circular area, as the page first shows it.
// Each file is read once for the report, so that every transmitter that shows it shares one image.
ShownSketch sketch(const QString& fileName, const QStringList& folders,
                   std::map<QString, ShownSketch>& read) {
    const auto found = read.find(fileName);
    if (found != read.end()) {
        return found->second;
    }
    const QString path = locateSketch(fileName, folders);
    const ShownSketch shown{fileName, path.isEmpty() ? QImage() : QImage(path)};
    read.emplace(fileName, shown);
    return shown;
}

QString accessibilitySketchName(int category) {
    return category == 4 ? QStringLiteral("acc4a.bmp") : QStringLiteral("acc%1.bmp").arg(category);
}

QString directivitySketchName(int category) {
    return category == 1 ? QStringLiteral("dir1.bmp") : QStringLiteral("dir2.bmp");
}

// The transmitters' headroom, numbered as in the table above, whose page width it would
// overflow as two more columns.
QString headroomTable(const Site& site, const SiteAssessment& assessment,
                      const RegionalSymbols& symbols) {
    QString html = QStringLiteral(
        "<p>Headroom: the largest EIRP, in whole cents, that the transmitter could have with the "
        "site still compliant for the exposure group, the others held; none where the others "
        "reach the limit already or the site has no verdict.</p>"
        "<table class=\"site\"><tr><th>#</th><th>Transmitter</th>"
        "<th>Headroom [W]<br>general public</th><th>Headroom [W]<br>occupational</th></tr>");
    for (std::size_t i = 0; i < site.transmitters.size(); ++i) {
        QString cells = QStringLiteral("<td>%1</td><td>%2</td>")
                            .arg(i + 1)
                            .arg(escaped(wrappable(site.transmitters[i].label)));
        for (const std::optional<std::string>& headroom : assessment.headroom[i]) {
            cells += QStringLiteral("<td>%1</td>")
                         .arg(headroom ? escaped(fromUtf8(regionalFigure(*headroom, symbols)))
                                       : QStringLiteral("none"));
        }
        html += QStringLiteral("<tr>") + keepNumbersWhole(cells) + QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

// Below the table: how each EIRP marked as worked out from a budget was worked out.
QString budgetsSection(const Site& site, const RegionalSymbols& symbols) {
    QString html;
    for (std::size_t i = 0; i < site.transmitters.size(); ++i) {
        const QString formula = budgetText(site.transmitters[i], symbols);
        if (!formula.isEmpty()) {
            html += QStringLiteral("<p>%1 %2: %3</p>")
                        .arg(QChar(kBudgetMark))
                        .arg(i + 1)
                        .arg(escaped(formula));
        }
    }
    return html.isEmpty() ? html
                          : QStringLiteral("<p>%1</p>").arg(escaped(budgetMarkNote())) + html;
}

// The range's caption and, under range 2, the frequency as the press read it, in the regional
// format: "400 - 2 000 MHz, 1,842.5 MHz" for a typed "1842,5"; the text as typed where it does
// not read.
QString frequencyCell(const Transmitter& t, const TransmitterAssessment& a,
                      const SiteCaptions& captions, const RegionalSymbols& symbols) {
    const std::optional<double>& read = a.details.values[static_cast<std::size_t>(Field::freq)];
    if (t.selection.frequencyRange != 2 || !read) {
        return frequencyText(t, captions);
    }
    return captions.ranges[1] + QStringLiteral(", ") + fromUtf8(formatReadNumber(*read, symbols)) +
           QStringLiteral(" MHz");
}

QString tableSection(const Site& site, const SiteAssessment& assessment,
                     const SiteCaptions& captions, const RegionalSymbols& symbols) {
    QString html = QStringLiteral(
        "<h2>Transmitters</h2><table class=\"site\" width=\"100%\"><tr><th>#</th>"
        "<th>Transmitter</th><th>Frequency</th><th>Acc.</th><th>Dir.</th>"
        "<th>General public<br>threshold [W]</th><th>Occupational<br>threshold [W]</th>"
        "<th>EIRP [W]</th><th>EIRP / threshold<br>general public</th>"
        "<th>EIRP / threshold<br>occupational</th></tr>");
    for (std::size_t i = 0; i < site.transmitters.size(); ++i) {
        const Transmitter& t = site.transmitters[i];
        const TransmitterAssessment& a = assessment.transmitters[i];
        QString cells =
            QStringLiteral("<td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td>")
                .arg(i + 1)
                .arg(escaped(wrappable(t.label)), escaped(frequencyCell(t, a, captions, symbols)))
                .arg(t.selection.accessibilityCategory)
                .arg(t.selection.directivityCategory);
        const QString eirp = escaped(eirpText(t, symbols));
        if (const auto& results = a.outcome.results) {
            cells +=
                QStringLiteral("<td>%1</td><td>%2</td><td>%3</td>")
                    .arg(escaped(fromUtf8(formatThreshold(results->generalPublic, symbols))),
                         escaped(fromUtf8(formatThreshold(results->occupational, symbols))), eirp);
            for (int g = 0; g < 2; ++g) {
                const ExposureVerdict& verdict = *a.verdicts[g];
                cells += QStringLiteral("<td>%1</td>")
                             .arg(verdict.ratio ? escaped(percentText(verdict, symbols))
                                                : QStringLiteral("no finite ratio"));
            }
        } else {
            QStringList messages;
            for (const Message& message : a.outcome.messages) {
                messages << fromUtf8(message.text);
            }
            cells += QStringLiteral("<td colspan=\"2\">%1</td><td>%2</td><td></td><td></td>")
                         .arg(escaped(messages.join(QStringLiteral("; "))), eirp);
        }
        html += QStringLiteral("<tr>") + keepNumbersWhole(cells) + QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    return html + budgetsSection(site, symbols) + headroomTable(site, assessment, symbols);
}

// Marked as the press's verdicts are; a site without a verdict gets no mark.
QString siteVerdictParagraphs(const std::array<VerdictLine, 2>& lines, bool judged) {
    QString html;
    for (const VerdictLine& line : lines) {
        const QString mark = judged ? verdictMark(line.compliant) : QString();
        html += QStringLiteral("<p><b>%1</b></p>").arg(escaped(mark + fromUtf8(line.text)));
    }
    return html;
}

QString verdictsSection(const Site& site, const std::array<VerdictLine, 2>& lines, bool judged) {
    QString html = QStringLiteral("<h2>The site</h2>");
    if (site.transmitters.empty()) {
        return html + QStringLiteral("<p>The site has no transmitters.</p>");
    }
    html += QStringLiteral(
        "<p>Exposures at different frequencies add as the sum of their ratios; with each "
        "transmitter's worst point assumed to coincide, the site complies for an exposure group "
        "when the sum over its transmitters of EIRP / threshold is below 1.</p>");
    return html + siteVerdictParagraphs(lines, judged);
}

// The site's verdict on its own, on the first page whatever the length of the table.
QString verdictSummarySection(const Site& site, const std::array<VerdictLine, 2>& lines,
                              bool judged) {
    if (site.transmitters.empty()) {
        return {};
    }
    return QStringLiteral("<h2>The site's verdict</h2>") + siteVerdictParagraphs(lines, judged);
}

// Again in the sign-off, so that the last transmitter's verdicts just above it are not read as
// the site's.
QString signedVerdict(const Site& site, const std::array<VerdictLine, 2>& lines, bool judged) {
    if (site.transmitters.empty()) {
        return {};
    }
    return QStringLiteral("<p>The site's verdict, which the signatures below cover:</p>") +
           siteVerdictParagraphs(lines, judged);
}

} // namespace

AssessmentReport siteReport(const Site& site, const SiteCaptions& captions,
                            const QStringList& sketchFolders, const RegionalSymbols& symbols,
                            const QDateTime& madeAt) {
    std::unique_ptr<QTextDocument> document = emptyReportDocument(kSiteTitle);
    // The table's headers stay whole; its cells wrap between words, never inside a number
    // (keepNumbersWhole), with narrow gaps so that the columns of numbers have the room.
    document->setDefaultStyleSheet(
        document->defaultStyleSheet() +
        QStringLiteral("table.site { font-size: 8pt; }"
                       "table.site th { white-space: nowrap; }"
                       "table.site td, table.site th { padding: 1px 4px 1px 0; }"));
    const SiteAssessment assessment = assessSite(site);
    const std::array<VerdictLine, 2> verdicts = siteVerdictLines(site, assessment, symbols);
    const bool judged = assessment.verdicts.has_value();

    const QString moment = madeAt.toOffsetFromUtc(madeAt.offsetFromUtc()).toString(Qt::ISODate);
    QString html = QStringLiteral("<html><body><h1>%1</h1><table>").arg(escaped(kSiteTitle));
    html += row(QStringLiteral("Site:"), site.name.isEmpty() ? QStringLiteral("<i>not given</i>")
                                                             : escaped(wrappable(site.name)));
    html += row(QStringLiteral("Date and time of the report:"), escaped(moment));
    html += row(QStringLiteral("Program:"),
                QStringLiteral("k52-calculator %1").arg(QStringLiteral(K52_VERSION)));
    html += row(QStringLiteral("Transmitters:"),
                fromUtf8(formatReadNumber(static_cast<double>(site.transmitters.size()), symbols)));
    html += QStringLiteral("</table>");
    html += verdictSummarySection(site, verdicts, judged);
    const ReportDetails details = reportDetailsOf(site);
    html += detailsSection(details, symbols);
    html += tableSection(site, assessment, captions, symbols);
    html += verdictsSection(site, verdicts, judged);

    std::map<QString, ShownSketch> sketches;
    for (std::size_t i = 0; i < site.transmitters.size(); ++i) {
        const Transmitter& t = site.transmitters[i];
        const TransmitterAssessment& a = assessment.transmitters[i];
        html += QStringLiteral("<h1>Transmitter %1: %2</h1>")
                    .arg(i + 1)
                    .arg(escaped(wrappable(t.label)));
        std::optional<PressRecord> record = recordPress(t.selection, a.outcome, a.details);
        if (!record) {
            html += QStringLiteral("<p>Not assessed: its inputs give these messages:</p>");
            for (const Message& message : a.outcome.messages) {
                html += QStringLiteral("<p><b>%1</b></p>").arg(escaped(fromUtf8(message.text)));
            }
            continue;
        }
        const int accessibility = t.selection.accessibilityCategory;
        const int directivity = t.selection.directivityCategory;
        const AssessedPress press{
            std::move(*record),
            madeAt,
            symbols,
            captions.ranges[static_cast<std::size_t>(t.selection.frequencyRange - 1)],
            windowString(QStringLiteral("acc%1.Text").arg(accessibility)),
            captions.antennas[static_cast<std::size_t>(directivity - 1)],
            sketch(accessibilitySketchName(accessibility), sketchFolders, sketches),
            sketch(directivitySketchName(directivity), sketchFolders, sketches),
            t.fields};
        addSketchImages(*document, press);
        const SiteEntry entry{site.name, fromUtf8(formatExactValue(t.eirpW, symbols)), t.budget};
        html += selectionSection(press) + valuesSection(press) + sketchesSection(press) +
                candidatesSection(press) + methodSection(press.record, symbols) +
                thresholdsSection(press) +
                siteCheckSection(press, entry, QStringLiteral("This transmitter"));
    }
    const QByteArray inputs = siteFileBytes(site);
    document->setHtml(html + methodNoteSection() +
                      signOffSection(details, signedVerdict(site, verdicts, judged)) +
                      inputsSection(inputs, symbols) + QStringLiteral("</body></html>"));
    setDocumentInfo(*document, reportInfo(kSiteTitle, site.name, details));
    return {std::move(document),
            recordRunningLines(site.name, details, QStringLiteral("Site report ") + moment),
            inputs};
}

ReportDetails reportDetailsOf(const Site& site) {
    ReportDetails details = initialReportDetails();
    for (const SiteDetailKey& entry : kSiteDetailKeys) {
        if (entry.text != nullptr && !(site.details.*entry.text).isEmpty()) {
            details.*entry.text = site.details.*entry.text;
        } else if (entry.coordinate != nullptr && site.details.*entry.coordinate) {
            details.*entry.coordinate = site.details.*entry.coordinate;
        }
    }
    return details;
}

QString defaultSiteReportFileName(const QString& site, const QDateTime& madeAt) {
    return defaultReportFileName(site, madeAt)
        .replace(QStringLiteral("k52-assessment-"), QStringLiteral("k52-site-"));
}

} // namespace k52
