// SPDX-License-Identifier: Apache-2.0
// The site report: the site, its table and verdicts, then each transmitter's sections.
#include "app/site/sitereport.h"

#include "app/report/assessmentreport.h"
#include "app/report/pdfinfo.h"
#include "app/report/recordsections.h"
#include "app/report/reportdetails.h"
#include "app/report/reportinputs.h"
#include "app/tools/compliancechart.h"
#include "app/window/sketchfiles.h"
#include "app/window/utf8text.h"
#include "calc/compliantrange.h"
#include "calc/headroom.h"
#include "calc/pressrecord.h"
#include "calc/ratiofigure.h"
#include "calc/thresholds.h"
#include "calc/verdict.h"

#include <QImage>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#ifndef K52_VERSION
#error "K52_VERSION must be defined by the build"
#endif

namespace k52 {

namespace {

// Serves as the title of each piece, as the heading of the first page and as the title in the
// document information, so a change here reaches all three.
const QString kSiteTitle = QStringLiteral("Site assessment (ITU-T K.52)");

QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// The label is escaped here, but the value goes in as HTML, so the caller must escape whatever
// plain text it contains. That is what lets siteReport pass an italic "not given" for a site
// without a name.
QString row(const QString& label, const QString& valueHtml) {
    return QStringLiteral("<tr><td class=\"label\">%1</td><td>%2</td></tr>")
        .arg(escaped(label), keepNumbersWhole(valueHtml));
}

// The sketch a page shows for the choice: category 4's circular area, as the page first shows it.
// Each file is read once for the report, so that every transmitter that shows it shares one image.
ShownSketch sketch(const QString& fileName, const QStringList& folders,
                   std::map<QString, ShownSketch>& read) {
    // The key is the file name, not the path found, so two transmitters of the same category meet
    // in one entry whatever folder the file came from.
    const auto found = read.find(fileName);
    if (found != read.end()) {
        return found->second;
    }
    // A file that is not found becomes a null image and is stored like any other, so the folders
    // are searched for it once per report and not again for each transmitter.
    const QString path = locateSketch(fileName, folders);
    const ShownSketch shown{fileName, path.isEmpty() ? QImage() : QImage(path)};
    read.emplace(fileName, shown);
    return shown;
}

// Category 2, say, gives "acc2.bmp"; category 4 has a name of its own because its sketch carries a
// letter.
QString accessibilitySketchName(int category) {
    return category == 4 ? QStringLiteral("acc4a.bmp") : QStringLiteral("acc%1.bmp").arg(category);
}

// Only category 1 has its own sketch; every other category shares "dir2.bmp".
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
    // The position ties everything together: headroom[i] belongs to transmitters[i], and i + 1 is
    // the number the row has in the table above.
    for (std::size_t i = 0; i < site.transmitters.size(); ++i) {
        // The label goes in with the last arg call, so a percent sign and digit typed in it are
        // not taken for a placeholder still to be filled.
        QString cells = QStringLiteral("<td>%1</td><td>%2</td>")
                            .arg(i + 1)
                            .arg(escaped(wrappable(site.transmitters[i].label)));
        // The two entries come in the order general public, occupational, which must match the
        // header's last two columns. An empty entry prints "none" and is not the same as a
        // headroom of zero.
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
    // Stays empty while no transmitter has a budget text, which is how the end of the function
    // knows whether the note on the mark is wanted at all.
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
    // The note comes before the formulas it explains. With two transmitters worked out from
    // budgets, the result is the note once and then two numbered lines.
    return html.isEmpty() ? html
                          : QStringLiteral("<p>%1</p>").arg(escaped(budgetMarkNote())) + html;
}

// The range's caption and, under range 2, the frequency as the press read it, in the regional
// format: "400 - 2 000 MHz, 1,842.5 MHz" for a typed "1842,5"; the text as typed where it does
// not read.
QString frequencyCell(const Transmitter& t, const TransmitterAssessment& a,
                      const SiteCaptions& captions, const RegionalSymbols& symbols) {
    // The values are indexed by the Field enumeration, and an entry is empty where the press could
    // not read the text typed for it.
    const std::optional<double>& read = a.details.values[static_cast<std::size_t>(Field::freq)];
    if (t.selection.frequencyRange != 2 || !read) {
        return frequencyText(t, captions);
    }
    // Ranges are numbered from 1 in the selection but from 0 in the captions, so range 2 is
    // ranges[1].
    return captions.ranges[1] + QStringLiteral(", ") + fromUtf8(formatReadNumber(*read, symbols)) +
           QStringLiteral(" MHz");
}

// Writes the table, then the budget lines that its marks refer to, then the headroom table. Both
// branches of the loop must fill the same ten columns, or a row shifts against the headers.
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
        // The verdicts are dereferenced in this branch, so it relies on the assessment giving a
        // verdict for both groups whenever the outcome has results.
        if (const auto& results = a.outcome.results) {
            cells +=
                QStringLiteral("<td>%1</td><td>%2</td><td>%3</td>")
                    .arg(escaped(fromUtf8(formatThreshold(results->generalPublic, symbols))),
                         escaped(fromUtf8(formatThreshold(results->occupational, symbols))), eirp);
            for (int g = 0; g < 2; ++g) {
                // Index 0 is the general public and 1 the occupational group, the order of the
                // last two headers. A verdict without a ratio is spelled out in words, as there is
                // no percentage to print.
                const ExposureVerdict& verdict = *a.verdicts[g];
                cells += QStringLiteral("<td>%1</td>")
                             .arg(verdict.ratio ? escaped(percentText(verdict, symbols))
                                                : QStringLiteral("no finite ratio"));
            }
        } else {
            // Without results the messages take the place of both thresholds: 5 cells, one
            // spanning 2 columns, the EIRP and 2 empty cells still make 10 columns. The EIRP is
            // shown even so, since it does not depend on the thresholds.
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

// In a transmitter's own section: the headroom of its row in the site's table.
QString transmitterHeadroomSection(const std::array<std::optional<std::string>, 2>& headroom,
                                   const RegionalSymbols& symbols) {
    // The unit is added here and only to a figure, so that an empty headroom reads "none" and not
    // "none W".
    const auto watts = [&symbols](const std::optional<std::string>& eirp) {
        return eirp ? fromUtf8(regionalFigure(*eirp, symbols)) + QStringLiteral(" W")
                    : QStringLiteral("none");
    };
    // The sentence is put together as plain text, escaped once as a whole and only then given to
    // keepNumbersWhole, which is handed HTML everywhere in this report.
    return QStringLiteral("<h2>Headroom in the site</h2><p>%1</p>")
        .arg(keepNumbersWhole(
            escaped(QStringLiteral("The largest EIRP with which the site still complies, the "
                                   "others held: general public %1; occupational %2.")
                        .arg(watts(headroom[0]), watts(headroom[1])))));
}

// Links the chart's image tag to the image that siteReport registers under the same address. Were
// the two to differ, the document would not find the picture.
const QUrl kSiteChartUrl(QStringLiteral("k52-chart:/site"));
constexpr int kChartPrintedWidth = 600; // of the document's pixels, the text's width

// Looks the chosen transmitter up by equality, not by row, so it is still found after rows have
// moved; of several equal ones the first is taken. Otherwise the row with the largest general
// public ratio is used. That search dereferences the ratios, so call this only when the site has a
// verdict, as siteChartSection does.
std::size_t chartedRow(const Site& site, const SiteAssessment& assessment,
                       const SiteChartChoice& choice) {
    const auto& all = site.transmitters;
    if (choice.transmitter) {
        if (const auto at = std::find(all.begin(), all.end(), *choice.transmitter);
            at != all.end()) {
            return static_cast<std::size_t>(at - all.begin());
        }
    }
    // The comparison is strict, so the earlier row wins a tie: ratios of 0.2, 0.5 and 0.5 give row
    // 1.
    std::size_t largest = 0;
    for (std::size_t i = 1; i < assessment.transmitters.size(); ++i) {
        if (assessment.transmitters[i].ratios->generalPublic >
            assessment.transmitters[largest].ratios->generalPublic) {
            largest = i;
        }
    }
    return largest;
}

// Tries the chosen field, then h_txt, then the first field the cell uses, and gives nothing when
// the cell uses none. If the last field looked at was one this cell does not need, the chart falls
// back to h_txt where the cell has it.
std::optional<Field> chartedField(const choice& selection, Field chosen) {
    const std::vector<Field> used = fieldsUsed(selection);
    for (const Field field : {chosen, Field::h_txt}) {
        if (std::find(used.begin(), used.end(), field) != used.end()) {
            return field;
        }
    }
    // The explicit optional type is needed, because nullopt and a bare Field have no common type
    // for the conditional operator.
    return used.empty() ? std::nullopt : std::optional<Field>(used.front());
}

// The chart of what would make the site comply, for one transmitter: its thresholds times what
// the others leave of the site's limit, against one of its values, with its EIRP, so that the
// site complies where the EIRP is below a curve; the sets are those of the site rule itself.
// Its image goes into `image`. Empty while the site has no verdict, or the cell uses no value.
QString siteChartSection(QImage& image, const Site& site, const SiteAssessment& assessment,
                         const SiteChartChoice& choice, const RegionalSymbols& symbols) {
    // Must come before chartedRow, which counts on the ratios being there. The image is left
    // untouched on both early returns, so the caller may use it only when the returned HTML is not
    // empty.
    if (!assessment.verdicts) {
        return {};
    }
    const std::size_t row = chartedRow(site, assessment, choice);
    const Transmitter& t = site.transmitters[row];
    const std::optional<Field> charted = chartedField(t.selection, choice.field);
    if (!charted) {
        return {};
    }
    const Field field = *charted;
    // The row goes in beside the whole site's members, so that the share can set this transmitter
    // apart from the others, whose exposure is held.
    const std::optional<SiteShare> share =
        siteShareOf(solveProblemOf(t.selection, assessment.transmitters[row].details, t.eirpW,
                                   t.eirpWritten.toStdString()),
                    siteMembers(assessment), row);
    const auto sets = compliantSets(share->problem, field);
    // The curves are first worked out as for the transmitter alone and then scaled by what the
    // others leave, and the image must be drawn after that. A threshold of 1000 W with 0.6 of the
    // limit left is thus drawn at 600 W.
    ChartData data = chartData(share->problem, field, sets, kPrintedChartSize.width(), symbols);
    scaleToShare(data, share->left);
    image = printedChartImage(data);
    const Quantity quantity = quantityOf(field);
    const QString setLines =
        setsText({setLine(0, sets[0], field, symbols), setLine(1, sets[1], field, symbols)});
    // The four texts go in with one arg call, which replaces its placeholders in a single pass, so
    // nothing inside the label can be mistaken for one of the later placeholders.
    return QStringLiteral(
               "<h2>What would make the site comply</h2><p><img src=\"%1\" width=\"%2\"><br>"
               "Transmitter %3, %4: its thresholds, times what the other transmitters leave of "
               "the site's limit, against %5, %6, its other values and the other transmitters "
               "held; the site complies where its EIRP is below them. %7</p>")
        .arg(kSiteChartUrl.toString())
        .arg(kChartPrintedWidth)
        .arg(row + 1)
        .arg(escaped(wrappable(t.label)), escaped(fromUtf8(quantity.symbol)),
             escaped(fromUtf8(quantity.description)), keepNumbersWhole(escaped(setLines)));
}

// Marked as the press's verdicts are; a site without a verdict gets no mark.
QString siteVerdictParagraphs(const std::array<VerdictLine, 2>& lines, bool judged) {
    // The compliant flag of a line is read only when the site was judged; otherwise the line's
    // text stands alone.
    QString html;
    for (const VerdictLine& line : lines) {
        const QString mark = judged ? verdictMark(line.compliant) : QString();
        html += QStringLiteral("<p><b>%1</b></p>").arg(escaped(mark + fromUtf8(line.text)));
    }
    return html;
}

// An empty site gets one sentence and neither the rule nor the verdict lines, since there is
// nothing to add up.
QString verdictsSection(const Site& site, const std::array<VerdictLine, 2>& lines, bool judged) {
    QString html = QStringLiteral("<h2>The site</h2>");
    if (site.transmitters.empty()) {
        return html + QStringLiteral("<p>The site has no transmitters.</p>");
    }
    // The limit itself does not comply: ratios of 0.3 and 0.5 add to 0.8 and comply, while 0.5 and
    // 0.5 add to exactly 1 and do not.
    html += QStringLiteral(
        "<p>Exposures at different frequencies add as the sum of their ratios; with each "
        "transmitter's worst point assumed to coincide, the site complies for an exposure group "
        "when the sum over its transmitters of EIRP / threshold is below 1.</p>");
    return html + siteVerdictParagraphs(lines, judged);
}

// The site's verdict on its own, on the first page whatever the length of the table.
QString verdictSummarySection(const Site& site, const std::array<VerdictLine, 2>& lines,
                              bool judged) {
    // Nothing is said here for an empty site; verdictsSection states that it has no transmitters.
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

// A transmitter's part of the report: its title, then what the report of its press holds, or
// why it has none; and the press, whose sketches the part shows.
struct TransmitterPart {
    QString html;
    // Empty for a transmitter that could not be assessed; siteReport then adds no sketch images to
    // the part.
    std::optional<AssessedPress> press;
};

// The index serves both the site and its assessment, which run in parallel, and gives the printed
// number as i + 1. The sketch cache belongs to the caller and must be the same one for all
// transmitters, or the images are read again.
TransmitterPart transmitterPart(std::size_t i, const Site& site, const SiteAssessment& assessment,
                                const SiteCaptions& captions, const QStringList& sketchFolders,
                                const RegionalSymbols& symbols, const QDateTime& madeAt,
                                std::map<QString, ShownSketch>& sketches) {
    const Transmitter& t = site.transmitters[i];
    const TransmitterAssessment& a = assessment.transmitters[i];
    TransmitterPart part;
    part.html =
        QStringLiteral("<h1>Transmitter %1: %2</h1>").arg(i + 1).arg(escaped(wrappable(t.label)));
    // The record is made from the assessment already at hand, so the section repeats the table's
    // results and computes none of its own. No record means that the inputs gave messages, which
    // are then printed in its place.
    std::optional<PressRecord> record = recordPress(t.selection, a.outcome, a.details);
    if (!record) {
        part.html += QStringLiteral("<p>Not assessed: its inputs give these messages:</p>");
        for (const Message& message : a.outcome.messages) {
            part.html += QStringLiteral("<p><b>%1</b></p>").arg(escaped(fromUtf8(message.text)));
        }
        return part;
    }
    // The press is built inside the part and used through a reference, so the HTML below and the
    // images added later come from the same object. The record is moved in and must not be used
    // after this.
    const AssessedPress& press = part.press.emplace(assessedPress(
        std::move(*record), madeAt, symbols, captions.ranges, captions.antennas,
        sketch(accessibilitySketchName(t.selection.accessibilityCategory), sketchFolders, sketches),
        sketch(directivitySketchName(t.selection.directivityCategory), sketchFolders, sketches),
        t.fields));
    const SiteEntry entry{site.name, fromUtf8(formatExactValue(t.eirpW, symbols)), t.budget};
    part.html += pressSections(press, entry, QStringLiteral("This transmitter")) +
                 transmitterHeadroomSection(assessment.headroom[i], symbols);
    return part;
}

} // namespace

AssessmentReport siteReport(const Site& site, const SiteCaptions& captions,
                            const QStringList& sketchFolders, const RegionalSymbols& symbols,
                            const QDateTime& madeAt, const SiteChartChoice& chart) {
    // The table's headers stay whole; its cells wrap between words, never inside a number
    // (keepNumbersWhole), with narrow gaps so that the columns of numbers have the room.
    const QString styleSheet =
        kReportStyleSheet +
        QStringLiteral("table.site { font-size: 8pt; }"
                       "table.site th { white-space: nowrap; }"
                       "table.site td, table.site th { padding: 1px 4px 1px 0; }");
    // One assessment feeds the table, the chart, the verdicts and the transmitters' sections,
    // which keeps their figures in agreement.
    const SiteAssessment assessment = assessSite(site);
    const std::array<VerdictLine, 2> verdicts = siteVerdictLines(site, assessment, symbols);
    // The verdict lines exist whether or not the site could be judged, so this flag travels with
    // them to say whether a mark may be put before them.
    const bool judged = assessment.verdicts.has_value();
    // A piece a part: the site's, the table, the site's verdicts, each transmitter, the
    // sign-off; the note on the thresholds goes with the part before the sign-off.
    ReportPieces pieces;
    // Turns the HTML into a document, appends it and returns a plain pointer to it. The pieces
    // keep ownership, and the pointer stays good while more are appended, because the list holds
    // pointers and not the documents themselves.
    const auto add = [&](const QString& html) {
        pieces.push_back(reportDocument(kSiteTitle, html, styleSheet));
        return pieces.back().get();
    };
    const std::size_t count = site.transmitters.size();
    // With three transmitters only note(2) gives the text. With none this is never called, which
    // is why the verdicts' piece below adds the note itself when the count is 0.
    const auto note = [count](std::size_t part) {
        return part + 1 == count ? methodNoteSection() : QString();
    };

    // Converting to a fixed offset makes the ISO text carry it, as in 10:30:00+02:00; a plain
    // local time would be written without one and leave the moment ambiguous.
    const QString moment = madeAt.toOffsetFromUtc(madeAt.offsetFromUtc()).toString(Qt::ISODate);
    QString html = QStringLiteral("<h1>%1</h1><table>").arg(escaped(kSiteTitle));
    html += row(QStringLiteral("Site:"), site.name.isEmpty() ? QStringLiteral("<i>not given</i>")
                                                             : escaped(wrappable(site.name)));
    html += row(QStringLiteral("Date and time of the report:"), escaped(moment));
    html += row(QStringLiteral("Program:"),
                QStringLiteral("k52-calculator %1").arg(QStringLiteral(K52_VERSION)));
    html += row(QStringLiteral("Transmitters:"),
                fromUtf8(formatReadNumber(static_cast<double>(count), symbols)));
    html += QStringLiteral("</table>");
    html += verdictSummarySection(site, verdicts, judged);
    const ReportDetails details = reportDetailsOf(site);
    // Kept so that the document information can be set on the first piece at the end.
    QTextDocument* first = add(html + detailsSection(details, symbols));
    add(tableSection(site, assessment, captions, symbols));
    add(verdictsSection(site, verdicts, judged) + (count == 0 ? methodNoteSection() : QString()));
    QImage chartImage;
    const QString chartHtml = siteChartSection(chartImage, site, assessment, chart, symbols);
    if (!chartHtml.isEmpty()) {
        // The image is registered with the very document whose HTML names it, as a text document
        // looks up resources of its own. Without a chart no piece is added, so no blank part is
        // printed.
        add(chartHtml)->addResource(QTextDocument::ImageResource, kSiteChartUrl, chartImage);
    }

    // Both live across the whole loop, so that what one transmitter's sketches needed is there for
    // the next.
    std::map<QString, ShownSketch> sketches;
    PrintedSketches printed;
    for (std::size_t i = 0; i < count; ++i) {
        const TransmitterPart part = transmitterPart(i, site, assessment, captions, sketchFolders,
                                                     symbols, madeAt, sketches);
        QTextDocument* piece = add(part.html + note(i));
        if (part.press) {
            addSketchImages(*piece, *part.press, printed);
        }
    }
    // The same bytes are printed in the inputs section and returned with the report, so the two
    // cannot differ.
    const QByteArray inputs = siteFileBytes(site);
    add(signOffSection(details, signedVerdict(site, verdicts, judged)) +
        inputsSection(inputs, symbols));
    // Has to happen before the pieces are moved into the result below.
    setDocumentInfo(*first, reportInfo(kSiteTitle, site.name, details));
    return {std::move(pieces),
            recordRunningLines(site.name, details, QStringLiteral("Site report ") + moment),
            inputs};
}

// Starts from the initial details and lays the site's own over them. A field left blank in the
// site keeps its initial value: a remembered assessor stays unless the site names one.
ReportDetails reportDetailsOf(const Site& site) {
    ReportDetails details = initialReportDetails();
    for (const SiteDetailKey& entry : kSiteDetailKeys) {
        // An entry points to a text member or to a coordinate member; the pointer is compared with
        // null before use, because following a null member pointer is undefined.
        if (entry.text != nullptr && !(site.details.*entry.text).isEmpty()) {
            details.*entry.text = site.details.*entry.text;
        } else if (entry.coordinate != nullptr && site.details.*entry.coordinate) {
            details.*entry.coordinate = site.details.*entry.coordinate;
        }
    }
    return details;
}

QString defaultSiteReportFileName(const QString& site, const QDateTime& madeAt) {
    // Depends on the prefix that defaultReportFileName writes: if that changes there, nothing is
    // replaced here and the site's report takes the press report's name.
    return defaultReportFileName(site, madeAt)
        .replace(QStringLiteral("k52-assessment-"), QStringLiteral("k52-site-"));
}

} // namespace k52
