// SPDX-License-Identifier: Apache-2.0
// The assessment report of one press: its sections, the document, and its PDF and printing.
#include "app/report/assessmentreport.h"

#include "app/report/checkedfile.h"
#include "app/report/pdfinfo.h"
#include "app/report/recordsections.h"
#include "app/report/reportinputs.h"
#include "app/tools/compliancechart.h"
#include "app/window/dialogs.h"
#include "app/window/utf8text.h"
#include "app/window/windowresources.h"
#include "calc/compliantrange.h"
#include "calc/headroom.h"
#include "calc/linkbudget.h"
#include "calc/thresholds.h"
#include "calc/verdict.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPalette>
#include <QPdfWriter>
#include <QPrinter>
#include <QProgressDialog>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QUrl>

#include <new>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>

#ifndef K52_VERSION
#error "K52_VERSION must be defined by the build"
#endif

namespace k52 {

namespace {

// Counted in characters as a reader sees them, not in UTF-16 units or bytes; the byte limit below
// can end the site's part sooner.
constexpr int kSiteCharactersInFileName = 60;
constexpr qsizetype kLongestFileName = 255; // bytes, as most file systems take
const QString kTitle = QStringLiteral("EIRP threshold assessment (ITU-T K.52)");

QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

QString watts(double value, const RegionalSymbols& symbols) {
    return fromUtf8(formatThreshold(value, symbols)) + QStringLiteral(" W");
}

// A candidate as it would show: rounded to cents like the results, so that the one that set
// the threshold reads exactly as the threshold does.
QString candidateText(double value, const RegionalSymbols& symbols) {
    return watts(roundToCents(value), symbols);
}

// ISO 8601 with the offset from UTC written out, "+00:00" included.
QString isoDateTime(const QDateTime& moment) {
    // The sign is written apart and the hours and minutes are taken from the absolute offset, so a
    // negative offset does not put a minus into both parts. For -19800 seconds, 330 minutes give 5
    // and 30, hence "-05:30".
    const int offset = moment.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
           (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// The label is plain text and is escaped here; the value goes in as HTML, so a caller must escape
// any text it puts there. Both go in through one arg call, which leaves a "%1" inside the label or
// value alone.
QString row(const QString& label, const QString& valueHtml) {
    return QStringLiteral("<tr><td class=\"label\">%1</td><td>%2</td></tr>")
        .arg(escaped(label), keepNumbersWhole(valueHtml));
}

QString regionalText(const UsedValue& value, const QString& unit, const RegionalSymbols& symbols) {
    if (!value.entered) {
        return QStringLiteral("not entered");
    }
    return fromUtf8(formatExactValue(*value.entered, symbols)) + QLatin1Char(' ') + unit;
}

// The field's text as it was typed, which the "In the formula" column shows as read.
QString enteredText(const AssessedPress& press, const UsedValue& value, const QString& unit) {
    // Indexed by the field's own number, so the array of typed texts has to keep the order of the
    // Field enumerators.
    const QString& typed = press.enteredTexts[static_cast<std::size_t>(value.field)];
    // The missing value decides, not the text: whatever was typed, a field without a read value
    // shows as not entered.
    if (!value.entered) {
        return QStringLiteral("not entered");
    }
    // A value that has no typed text is written out from its number instead, in the symbols of the
    // press.
    return (typed.isEmpty() ? fromUtf8(formatExactValue(*value.entered, press.symbols)) : typed) +
           QLatin1Char(' ') + unit;
}

QString valueRows(const AssessedPress& press) {
    QString rows = QStringLiteral("<tr><th>Symbol</th><th>Quantity</th><th>As entered</th>"
                                  "<th>In the formula</th></tr>");
    // One row for each value in the record, in the record's order. The entered column keeps the
    // unit of the field, while the formula column shows the number the formula worked with.
    for (const UsedValue& value : press.record.values) {
        const Quantity quantity = quantityOf(value.field);
        const QString unit = fromUtf8(quantity.unit);
        const QString entered = enteredText(press, value, unit);
        // An empty formula unit means that the formula takes the value in the unit it was entered
        // in.
        const QString formulaUnit =
            quantity.formulaUnit.empty() ? unit : fromUtf8(quantity.formulaUnit);
        const QString used = fromUtf8(formatExactValue(value.inFormula, press.symbols)) +
                             QLatin1Char(' ') + formulaUnit;
        rows +=
            QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>")
                .arg(escaped(fromUtf8(quantity.symbol)), escaped(fromUtf8(quantity.description)),
                     keepNumbersWhole(escaped(entered)), keepNumbersWhole(escaped(used)));
    }
    return rows;
}

QString sketchCell(const ShownSketch& sketch, const QString& resource, const QString& caption) {
    const QString name = escaped(sketch.fileName);
    // A sketch without an image still gets its cell, with the caption and file name in words, so
    // the table keeps its two columns and the reader learns what is absent.
    if (sketch.image.isNull()) {
        return QStringLiteral("<td>%1: %2 could not be read</td>").arg(escaped(caption), name);
    }
    return QStringLiteral("<td><img src=\"%1\" width=\"200\"><br>%2 (%3)</td>")
        .arg(resource, escaped(caption), name);
}

QString setterText(ThresholdSetter setter) {
    switch (setter) {
    case ThresholdSetter::candidate1:
        return QStringLiteral("Candidate 1, the smaller, sets the threshold.");
    case ThresholdSetter::candidate2:
        return QStringLiteral("Candidate 2, the smaller, sets the threshold.");
    case ThresholdSetter::both:
        return QStringLiteral("The two candidates are equal and both set the threshold.");
    }
    // Reached only by a value that none of the cases names; the paragraph after the candidates is
    // then empty.
    return {};
}

// Named by its file: a document that shows a sketch on many pages holds it, and its PDF embeds
// it, once.
QUrl sketchUrl(const ShownSketch& sketch) {
    QUrl url;
    url.setScheme(QStringLiteral("k52-sketch"));
    url.setPath(QLatin1Char('/') + sketch.fileName);
    return url;
}

// The last paragraph, after every section: what the thresholds mean.
const QString kMethodNote = QStringLiteral(
    "<p>The thresholds follow the conservative EIRP-threshold method of ITU-T K.52: an "
    "installation whose EIRP is below them complies with the ICNIRP exposure limits without "
    "further assessment; a site at or above them needs further assessment.</p>");

// Unlike row, this takes plain text and escapes it itself. A caller that passes HTML, or text
// already escaped, would have its entities printed literally.
QString boldRow(const QString& label, const QString& text) {
    return row(label, QStringLiteral("<b>%1</b>").arg(escaped(text)));
}

bool isJoiner(char32_t c) {
    return c == 0x200C || c == 0x200D; // zero width non-joiner and joiner
}

bool endsWithJoiner(const QString& text) {
    // Looking at the last UTF-16 unit is enough, since both joiners fit in one unit.
    return !text.isEmpty() && isJoiner(text.back().unicode());
}

// What of a site a file name keeps: the letters and digits of every script, with the marks that
// go with them (Devanagari vowel signs, Arabic vowels) and the joiners inside words, composed;
// any other run becomes one hyphen.
QString fileNamePart(const QString& site) {
    // Works on whole code points, so a letter outside the basic plane is never split into its
    // surrogates. "Site #4, roof" becomes "Site-4-roof": the space gives a hyphen, "#" finds one
    // already there, and so do the comma and the space after it. Separators before the first
    // letter leave nothing, but one at the end leaves a hyphen, which defaultReportFileName
    // removes.
    QString reduced;
    bool inWord = false;
    for (const char32_t c : site.normalized(QString::NormalizationForm_C).toUcs4()) {
        // Marks and joiners count only after a letter or digit; a stray one at the start or after
        // a separator is treated as a separator itself.
        if (QChar::isLetterOrNumber(c) || (inWord && (QChar::isMark(c) || isJoiner(c)))) {
            reduced += QString::fromUcs4(&c, 1);
            inWord = true;
            continue;
        }
        // A joiner is kept as soon as it is met, before it is known whether the word goes on. When
        // the word ends instead, the joiners left hanging come off before the hyphen is added.
        while (endsWithJoiner(reduced)) {
            reduced.chop(1);
        }
        if (!reduced.isEmpty() && !reduced.endsWith(QLatin1Char('-'))) {
            reduced += QLatin1Char('-');
        }
        inWord = false;
    }
    return reduced;
}

} // namespace

// Matches the classes the sections write: row marks its first cell as "label", which keeps each
// label on one line however long the value beside it is.
const QString kReportStyleSheet = QStringLiteral(
    "body { color: black; } h1 { font-size: 16pt; margin-bottom: 6px; }"
    "h2 { font-size: 12pt; margin-top: 10px; margin-bottom: 4px; } p { margin: 4px 0; }"
    "td, th { padding: 1px 8px 1px 0; vertical-align: top; } th { text-align: left; }"
    "td.label { white-space: nowrap; } td.signoff { padding-top: 16px; }");

// The site's row is there even when no site was given, and then says so; the transmitter's row
// appears only when there is a name for it. Both names are made wrappable as plain text first and
// escaped afterwards.
QString headerSection(const AssessedPress& press, const SiteEntry& site) {
    QString html = QStringLiteral("<h1>%1</h1><table>").arg(escaped(kTitle));
    html += row(QStringLiteral("Site:"), site.site.isEmpty() ? QStringLiteral("<i>not given</i>")
                                                             : escaped(wrappable(site.site)));
    if (!site.transmitter.isEmpty()) {
        html += row(QStringLiteral("Transmitter:"), escaped(wrappable(site.transmitter)));
    }
    html +=
        row(QStringLiteral("Date and time of the press:"), escaped(isoDateTime(press.pressedAt)));
    html += row(QStringLiteral("Program:"),
                QStringLiteral("k52-calculator %1").arg(QStringLiteral(K52_VERSION)));
    return html + QStringLiteral("</table>");
}

QString selectionSection(const AssessedPress& press) {
    const PressRecord& record = press.record;
    QString html = QStringLiteral("<h2>Selection</h2><table>");
    html += row(QStringLiteral("Frequency range:"), escaped(press.frequencyRange));
    // The precise frequency gets a row only if the record's values include that field; a record
    // without it leaves the row out altogether.
    for (const UsedValue& value : record.values) {
        if (value.field == Field::freq) {
            html += row(QStringLiteral("Precise frequency:"),
                        escaped(regionalText(value, QStringLiteral("MHz"), press.symbols)));
        }
    }
    // The category number is filled in first and the description last, so a percent sign in the
    // description is not taken for a placeholder.
    html += row(QStringLiteral("Accessibility category:"),
                QStringLiteral("%1<br>%2")
                    .arg(record.selection.accessibilityCategory)
                    .arg(escaped(press.accessibility)));
    html +=
        row(QStringLiteral("Directivity category:"), QStringLiteral("%1<br>%2")
                                                         .arg(record.selection.directivityCategory)
                                                         .arg(escaped(press.directivity)));
    return html + QStringLiteral("</table>");
}

QString valuesSection(const AssessedPress& press) {
    return QStringLiteral("<h2>Values used by the formula</h2><table>") + valueRows(press) +
           QStringLiteral("</table>");
}

// Twice the size they are shown at on the screen: some 400 dots per inch on the page.
constexpr int kSketchPrintScale = 2;

// Gives the document the images that the sketch cells refer to, under the addresses sketchUrl
// makes. The map belongs to the caller: documents that pass the same one share each prepared
// image, so a sketch is scaled for print once however many presses show it.
void addSketchImages(QTextDocument& document, const AssessedPress& press,
                     PrintedSketches& printed) {
    for (const ShownSketch* sketch : {&press.accessibilitySketch, &press.directivitySketch}) {
        const QUrl url = sketchUrl(*sketch);
        auto image = printed.find(url);
        // The image is prepared only when its address is new. If both sketches of a press had the
        // same file name, the second would find the first one's image here.
        if (image == printed.end()) {
            image = printed
                        .emplace(url,
                                 sketchForPrint(sketch->fileName, sketch->image, kSketchPrintScale))
                        .first;
        }
        document.addResource(QTextDocument::ImageResource, url, image->second);
    }
}

// Writes only references to the images. They appear once addSketchImages has given the same
// document the resources, and both must go through sketchUrl for the addresses to agree.
QString sketchesSection(const AssessedPress& press) {
    const choice& selection = press.record.selection;
    QString html = QStringLiteral("<h2>Sketches</h2><table><tr>");
    html += sketchCell(
        press.accessibilitySketch, sketchUrl(press.accessibilitySketch).toString(),
        QStringLiteral("Accessibility category %1").arg(selection.accessibilityCategory));
    html +=
        sketchCell(press.directivitySketch, sketchUrl(press.directivitySketch).toString(),
                   QStringLiteral("Directivity category %1").arg(selection.directivityCategory));
    return html + QStringLiteral("</tr></table>");
}

QString candidatesSection(const AssessedPress& press) {
    const PressRecord& record = press.record;
    QString html = QStringLiteral("<h2>Candidates</h2><table>");
    html += row(QStringLiteral("Candidate 1:"),
                escaped(candidateText(record.candidates.candidate1, press.symbols)));
    html += row(QStringLiteral("Candidate 2:"),
                escaped(candidateText(record.candidates.candidate2, press.symbols)));
    html += QStringLiteral("</table><p>%1</p>").arg(setterText(record.setBy));
    // Explains a candidate 2 that differs from the published table; the record itself marks the
    // cells this applies to.
    if (record.correctedCell) {
        html += QStringLiteral(
            "<p>This cell's candidate 2 uses the corrected formula that follows the f / 400 "
            "scaling of every other cell of the range; the published table overstated it.</p>");
    }
    return html;
}

QString thresholdsSection(const AssessedPress& press) {
    const ThresholdResults& results = press.record.results;
    QString html = QStringLiteral("<h2>EIRP thresholds</h2><table>");
    html += boldRow(QStringLiteral("General public:"), watts(results.generalPublic, press.symbols));
    html += boldRow(QStringLiteral("Occupational:"), watts(results.occupational, press.symbols));
    return html + QStringLiteral("</table>");
}

// Puts the verdict into a sentence about one transmitter, so that it is not mistaken for the
// site's. The first letter is lowered to follow the comma: "Below it" would become "This
// transmitter, below it". An empty line is returned unchanged, as it has no first letter to lower,
// and the compliance flag is carried over untouched.
VerdictLine thisTransmitters(const VerdictLine& line) {
    if (line.text.empty()) {
        return line;
    }
    QString text = fromUtf8(line.text);
    text[0] = text[0].toLower();
    return {(QStringLiteral("This transmitter, ") + text).toStdString(), line.compliant};
}

// Returns an empty string when no EIRP was typed, so the section and its heading disappear
// together. With a site verdict the transmitter's own lines are reworded, and the verdict for the
// whole site follows in a table of its own.
QString siteCheckSection(const AssessedPress& press, const SiteEntry& site,
                         const QString& heading) {
    if (site.eirpText.isEmpty()) {
        return {};
    }
    QString html = QStringLiteral("<h2>%1</h2><table>").arg(escaped(heading));
    const std::optional<double> eirp = readEirp(site.eirpText.toStdString(), press.symbols);
    // A text that can be read is shown as the number it was read as, so a misread separator would
    // be visible on paper; any other text is shown as typed, without a unit.
    const QString eirpShown =
        eirp ? fromUtf8(formatReadNumber(*eirp, press.symbols)) + QStringLiteral(" W")
             : site.eirpText;
    html += row(QStringLiteral("EIRP of the installation:"), escaped(eirpShown));
    // The formula is written for the EIRP that was read, so it needs both a link budget and a
    // readable number.
    if (eirp && site.budget) {
        html += row(QStringLiteral("Worked out as:"),
                    escaped(fromUtf8(budgetFormula(*site.budget, *eirp, press.symbols))));
    }
    // The lines are made from the typed text rather than from the number above, so a text that
    // cannot be read still gets its explanation from the same function.
    const auto lines =
        siteCheckLines(site.eirpText.toStdString(), press.record.results, press.symbols);
    // A mark of its own shape before each verdict, as in the window: printed in black and
    // white, the two verdicts still differ by more than their words. A text that is no EIRP
    // has no verdict and no mark.
    for (const VerdictLine& line : lines) {
        if (!line.text.empty()) {
            const QString mark = eirp ? verdictMark(line.compliant) : QString();
            const VerdictLine shown = site.siteVerdict ? thisTransmitters(line) : line;
            html += boldRow(QString(), mark + fromUtf8(shown.text));
        }
    }
    html += QStringLiteral("</table>");
    if (site.siteVerdict) {
        html += QStringLiteral("<p>This transmitter is one of a site's; the site's verdict "
                               "covers them all:</p><table>");
        html += boldRow(QString(), verdictMark(site.siteVerdict->compliant) +
                                       fromUtf8(site.siteVerdict->text));
        html += QStringLiteral("</table>");
    }
    return html;
}

// Left out when the EIRP cannot be read, and when a site verdict exists, because one transmitter's
// own headroom does not describe a site that has several. The charts below keep to the same two
// conditions.
QString headroomSection(const AssessedPress& press, const SiteEntry& site) {
    const std::optional<EirpAsWritten> eirp =
        readEirpAsWritten(site.eirpText.toStdString(), press.symbols);
    const ThresholdResults& results = press.record.results;
    if (!eirp || site.siteVerdict) {
        return {};
    }
    // Both groups differ only in name and threshold. The EIRP is handed on as watts and also as it
    // was written.
    const auto text = [&](const char* group, double threshold) {
        return escaped(fromUtf8(headroomText(
            group, eirpHeadroom(eirp->watts, threshold, eirp->written), press.symbols)));
    };
    QString html = QStringLiteral("<h2>Headroom</h2><table>");
    html += row(QString(), text("General public", results.generalPublic));
    html += row(QString(), text("Occupational", results.occupational));
    return html + QStringLiteral("</table>");
}

namespace {

// The chart is drawn at the size of kPrintedChartSize and only shown at this width, so changing
// this number rescales the picture on the page without redrawing it.
constexpr int kChartPrintedWidth = 600; // of the document's pixels, the text's width
// A fixed address, so a document holds one headroom chart: a second one added to it would take the
// place of the first.
const QUrl kChartUrl(QStringLiteral("k52-chart:/headroom"));

// The value to chart, or none where the report has no headroom.
std::optional<Field> chartedField(const AssessedPress& press, const SiteEntry& site) {
    // A readable EIRP is required here because headroomChart takes the read value without checking
    // again.
    if (!readEirp(site.eirpText.toStdString(), press.symbols) || site.siteVerdict) {
        return std::nullopt;
    }
    const std::vector<Field> used = fieldsUsed(press.record.selection);
    // The field asked for comes first, then h_txt, then the first field the formula uses. A field
    // that the selected formula does not use is passed over, as the thresholds would not change
    // with it. Only a formula without fields gives no chart.
    for (const Field field : {site.chartField, Field::h_txt}) {
        if (std::find(used.begin(), used.end(), field) != used.end()) {
            return field;
        }
    }
    return used.empty() ? std::nullopt : std::optional<Field>(used.front());
}

struct HeadroomChart {
    ChartData data;
    // One set for each exposure group, index 0 first; the chart's text reads entries 0 and 1 with
    // the matching group numbers.
    std::array<CompliantSet, kExposureGroups> sets;
};

std::optional<HeadroomChart> headroomChart(const AssessedPress& press, const SiteEntry& site) {
    const std::optional<Field> field = chartedField(press, site);
    if (!field) {
        return std::nullopt;
    }
    // Dereferenced without a test: chartedField has already read this text through readEirp, so
    // both readers have to accept the same texts.
    const EirpAsWritten eirp = *readEirpAsWritten(site.eirpText.toStdString(), press.symbols);
    const SolveProblem problem = solveProblemOf(press.record, eirp.watts, eirp.written);
    HeadroomChart chart;
    // The sets come before the data, since chartData takes them as input.
    chart.sets = compliantSets(problem, *field);
    chart.data = chartData(problem, *field, chart.sets, kPrintedChartSize.width(), press.symbols);
    return chart;
}

} // namespace

// Adds the picture under the condition on which headroomChartSection writes its reference: both
// ask headroomChart with the same press and site, so neither an image without a paragraph nor a
// paragraph without an image arises when they are called with the same arguments.
void addHeadroomChart(QTextDocument& document, const AssessedPress& press, const SiteEntry& site) {
    if (const std::optional<HeadroomChart> chart = headroomChart(press, site)) {
        document.addResource(QTextDocument::ImageResource, kChartUrl,
                             printedChartImage(chart->data));
    }
}

QString headroomChartSection(const AssessedPress& press, const SiteEntry& site) {
    const std::optional<HeadroomChart> chart = headroomChart(press, site);
    if (!chart) {
        return {};
    }
    const Field field = chart->data.field;
    const Quantity quantity = quantityOf(field);
    // The sentence for the caption comes from the same sets the curves were drawn with, so words
    // and picture agree.
    const QString sets = setsText({setLine(0, chart->sets[0], field, press.symbols),
                                   setLine(1, chart->sets[1], field, press.symbols)});
    // The address and the width are filled in first. The remaining texts go in together, in one
    // pass, so a percent sign in any of them stays as it is.
    return QStringLiteral("<p><img src=\"%1\" width=\"%2\"><br>What would make it comply: "
                          "the thresholds against %3, %4, the other values held. %5</p>")
        .arg(kChartUrl.toString())
        .arg(kChartPrintedWidth)
        .arg(escaped(fromUtf8(quantity.symbol)), escaped(fromUtf8(quantity.description)),
             keepNumbersWhole(escaped(sets)));
}

QString methodNoteSection() {
    return kMethodNote;
}

std::unique_ptr<QTextDocument> reportDocument(const QString& title, const QString& html,
                                              const QString& styleSheet) {
    auto document = std::make_unique<QTextDocument>();
    // The style sheet must be set before the HTML: Qt applies it while the text is parsed, and a
    // later change would not restyle what is already there.
    document->setDefaultStyleSheet(styleSheet);
    QFont font;
    // Tried in this order; where neither family is installed, the style hint asks for some other
    // sans serif font.
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(9.5);
    document->setDefaultFont(font);
    document->setHtml(html);
    // Set after the HTML, because setHtml starts the document afresh and would drop a title given
    // earlier.
    document->setMetaInformation(QTextDocument::DocumentTitle, title);
    return document;
}

// Gathers what a report needs from a press into one value, with the descriptions looked up as
// text, so that the sections can be written later without the window's lists. The selection's
// categories have to be valid: they are used as indexes without a check.
AssessedPress assessedPress(PressRecord record, const QDateTime& pressedAt,
                            const RegionalSymbols& symbols, const std::array<QString, 3>& ranges,
                            const std::array<QString, 3>& antennas, ShownSketch accessibilitySketch,
                            ShownSketch directivitySketch,
                            const std::array<QString, kFieldCount>& enteredTexts) {
    // A reference into the record, so everything taken from the selection is read before the
    // record is moved into the result.
    const choice& selection = record.selection;
    // Ranges and directivity categories count from 1 and the arrays from 0: range 3 is entry 2. A
    // number outside 1 to 3 would read past the array.
    const QString range = ranges[static_cast<std::size_t>(selection.frequencyRange - 1)];
    const QString antenna = antennas[static_cast<std::size_t>(selection.directivityCategory - 1)];
    const QString accessibility =
        windowString(QStringLiteral("acc%1.Text").arg(selection.accessibilityCategory));
    return {std::move(record),
            pressedAt,
            symbols,
            range,
            accessibility,
            antenna,
            std::move(accessibilitySketch),
            std::move(directivitySketch),
            enteredTexts};
}

// The sections that concern one press, in printed order. The heading goes only to the site check,
// the last of them, which may be empty.
QString pressSections(const AssessedPress& press, const SiteEntry& site, const QString& heading) {
    return selectionSection(press) + valuesSection(press) + sketchesSection(press) +
           candidatesSection(press) + methodSection(press.record, press.symbols) +
           thresholdsSection(press) + siteCheckSection(press, site, heading);
}

// Builds the text first and adds the images afterwards: the HTML names them by address, and they
// have to be in the document before it is laid out. Sections that do not apply are empty strings
// and leave no trace in the text.
std::unique_ptr<QTextDocument> assessmentDocument(const AssessedPress& press, const SiteEntry& site,
                                                  const ReportDetails& details,
                                                  const QByteArray& inputs) {
    const QString sections[] = {
        headerSection(press, site),        detailsSection(details, press.symbols),
        pressSections(press, site),        headroomSection(press, site),
        headroomChartSection(press, site),
    };
    QString html = QStringLiteral("<html><body>");
    for (const QString& section : sections) {
        html += section;
    }
    // The method note follows every assessment section and stands before the signatures; the
    // inputs, if there are some, come last.
    std::unique_ptr<QTextDocument> document = reportDocument(
        kTitle, html + kMethodNote + signOffSection(details) +
                    (inputs.isEmpty() ? QString() : inputsSection(inputs, press.symbols)) +
                    QStringLiteral("</body></html>"));
    PrintedSketches sketches;
    addSketchImages(*document, press, sketches);
    addHeadroomChart(*document, press, site);
    // Comes after reportDocument has set the plain title, and adds the site and the details to
    // what the document says about itself.
    setDocumentInfo(*document, reportInfo(kTitle, site.site, details));
    return document;
}

QString defaultReportFileName(const QString& site, const QDateTime& pressedAt) {
    QString reduced = fileNamePart(site);
    const QString stamp = pressedAt.toString(QStringLiteral("yyyyMMdd-HHmm"));
    // Long sites would make names that file systems refuse (255 bytes at most): the cut falls
    // between characters as a reader sees them, never between a letter and its marks, and
    // leaves room for the rest of the name in UTF-8.
    const qsizetype room =
        kLongestFileName - QStringLiteral("k52-assessment--%1.pdf").arg(stamp).toUtf8().size();
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, reduced);
    qsizetype cut = 0;
    for (int i = 0; i < kSiteCharactersInFileName; ++i) {
        const qsizetype next = characters.toNextBoundary();
        // Stops at the end of the text or before the first character that would not fit. With
        // characters of six bytes each the cut comes after the 37th, at exactly 222 bytes, well
        // before the sixtieth.
        if (next < 0 || reduced.first(next).toUtf8().size() > room) {
            break;
        }
        cut = next;
    }
    reduced.truncate(cut);
    // The cut can fall just after a hyphen or a joiner, and the reduced site can end in one
    // anyway. Shortening further cannot break the byte limit.
    while (reduced.endsWith(QLatin1Char('-')) || endsWithJoiner(reduced)) {
        reduced.chop(1);
    }
    // Nothing is left of a site that is empty or has no letter or digit; the name then has a
    // single hyphen before the stamp.
    if (reduced.isEmpty()) {
        return QStringLiteral("k52-assessment-%1.pdf").arg(stamp);
    }
    return QStringLiteral("k52-assessment-%1-%2.pdf").arg(reduced, stamp);
}

// Wraps the one document as a report of a single piece. The inputs serve twice: the document
// prints them, and the report carries them along for reportPdf to attach.
AssessmentReport assessmentReport(const AssessedPress& press, const SiteEntry& site,
                                  const ReportDetails& details, const QByteArray& inputs) {
    ReportPieces pieces;
    pieces.push_back(assessmentDocument(press, site, details, inputs));
    return {std::move(pieces),
            recordRunningLines(site.site, details,
                               QStringLiteral("Pressed ") + isoDateTime(press.pressedAt)),
            inputs};
}

QPageLayout reportPageLayout() {
    // The margins are left, top, right and bottom. On A4, 210 by 297 mm, they leave 170 by 264 mm.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 18, 20, 15),
                       QPageLayout::Millimeter);
}

// Takes the report by value and uses up its pieces. An empty result means that no page was painted
// or that a later step yielded nothing, so callers have to test for it.
QByteArray reportPdf(AssessmentReport report, const QPageLayout& layout,
                     const PageProgress& progress) {
    // Read before the pieces are used up.
    const PdfDocumentInfo info = documentInfo(*report.pieces.front());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The block ends the writer's life before the bytes are read, so that nothing is still being
    // written to them.
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(layout);
        // Has to precede paintPages, which takes the pieces away.
        writer.setTitle(report.pieces.front()->metaInformation(QTextDocument::DocumentTitle));
        writer.setCreator(QStringLiteral("k52-calculator %1").arg(QStringLiteral(K52_VERSION)));
        if (paintPages(std::move(report.pieces), report.lines, writer, progress) == 0) {
            return {};
        }
    }
    // The writer sets only a title and a creator; the document's own information replaces them.
    if (!info.title.isEmpty()) {
        const QByteArray described = withDocumentInfo(bytes, info);
        // If the information cannot be put in, the PDF is kept with the writer's title and
        // creator; the report is not given up for it.
        bytes = described.isEmpty() ? bytes : described;
    }
    // Attaching comes last, on the bytes that already carry the document's information, and is
    // stamped with the current time in UTC.
    return report.inputs.isEmpty()
               ? bytes
               : withInputsAttached(bytes, report.inputs, QDateTime::currentDateTimeUtc());
}

// Watches over a report while its pages are made. A report of more than 200000 characters gets its
// dialog at once; a smaller one starts without, and the call operator brings it up if the work
// drags on. The pieces are only counted here, so this has to run before they are moved away.
ReportProgress::ReportProgress(QWidget* parent, const ReportPieces& pieces) : parent_(parent) {
    // Some 50 transmitters of a site report.
    constexpr qint64 kLargeReport = 200000;
    clock_.start();
    qint64 characters = 0;
    for (const std::unique_ptr<QTextDocument>& piece : pieces) {
        characters += piece->characterCount();
    }
    if (characters > kLargeReport) {
        // Zero steps make a busy indicator, as the number of pages is not known yet; the first
        // call of the operator sets the real maximum.
        showDialog(0);
        dialog_->setValue(0);
    }
}

// Defined here, where QProgressDialog is a complete type, as destroying the dialog requires.
ReportProgress::~ReportProgress() = default;

void ReportProgress::showDialog(int steps) {
    dialog_ = std::make_unique<QProgressDialog>(QStringLiteral("Making the report\u2026"),
                                                QStringLiteral("Cancel"), 0, steps, parent_);
    // Blocks the other windows, since events are handled while the pages are painted and the user
    // could otherwise change things in the middle.
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumDuration(0);
}

// Called as the work advances; returning false asks for it to stop. Without a dialog there is
// nothing to cancel, and short reports finish without ever showing one.
bool ReportProgress::operator()(int step, int steps) {
    constexpr qint64 kQuietMilliseconds = 2000;
    if (!dialog_ && clock_.elapsed() >= kQuietMilliseconds) {
        showDialog(steps);
    }
    if (dialog_) {
        dialog_->setMaximum(steps);
        // Handles the events while the dialog is modal.
        dialog_->setValue(step);
        cancelled_ = dialog_->wasCanceled();
    }
    return !cancelled_;
}

// Returns the reason for a failure, or an empty string when there is none to show. Without a
// window no progress is shown and the work cannot be cancelled.
QString saveReportPdf(AssessmentReport report, const QString& path, const QPageLayout& layout,
                      QWidget* window) {
    std::optional<ReportProgress> progress;
    if (window != nullptr) {
        // Reads the pieces, so it comes before the report is moved into reportPdf.
        progress.emplace(window, report.pieces);
    }
    // Passed by reference: a copy would keep the cancellation to itself, and the test below asks
    // this very object.
    const QByteArray bytes = progress ? reportPdf(std::move(report), layout, std::ref(*progress))
                                      : reportPdf(std::move(report), layout);
    // Tested before the empty bytes, because a cancelled report has none either and would be shown
    // as a failure. Nothing has been written to the path at this point.
    if (progress && progress->cancelled()) {
        return {};
    }
    if (bytes.isEmpty()) {
        return QStringLiteral("its inputs could not be attached to the PDF");
    }
    return writeFileChecked(path, bytes);
}

bool printsToFile(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

bool printReport(AssessmentReport report, QPrinter& printer, const PageProgress& progress) {
    // The name is read from the first piece before paintPages uses the pieces up.
    printer.setDocName(documentInfo(*report.pieces.front()).title);
    // With no page painted the job is withdrawn, and true keeps the caller from showing an error.
    // Otherwise the printer's own state decides.
    if (paintPages(std::move(report.pieces), report.lines, printer, progress) == 0) {
        printer.abort();
        return true;
    }
    return printer.printerState() != QPrinter::Error;
}

// Runs the work at once and turns a lack of memory into a message. Other exceptions pass through
// to the caller.
void makeReport(QWidget* parent, const std::function<void()>& make) {
    try {
        make();
    } catch (const std::bad_alloc&) {
        showError(parent, QStringLiteral("The report could not be made: not enough memory"));
    }
}

QString reportNotSavedMessage(const QString& reason) {
    return QStringLiteral("The report could not be saved: ") + reason;
}

void saveReportWithDialog(QWidget* parent, const QString& title, const QString& suggested,
                          const std::function<AssessmentReport()>& report) {
    const FileDialog pdf{title, QStringLiteral("PDF documents (*.pdf)"), QStringLiteral("pdf")};
    // The path is asked for first, and the report is made only once there is one, so closing the
    // dialog costs no work.
    const QString path = dialogs().saveFileName(parent, pdf, suggested);
    if (path.isEmpty()) {
        return;
    }
    // Making the report and saving it both run inside, so running out of memory in either is
    // caught.
    makeReport(parent, [&] {
        const QString failure = saveReportPdf(report(), path, reportPageLayout(), parent);
        if (!failure.isEmpty()) {
            showError(parent, reportNotSavedMessage(failure));
        }
    });
}

void printWithDialog(QWidget* parent, AssessmentReport report) {
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog opens, so that it starts from the report's page; what the user changes
    // there is kept.
    printer.setPageLayout(reportPageLayout());
    if (!dialogs().setUpPrinter(parent, printer)) {
        return;
    }
    // Printing to a PDF file takes the way of saving, so the file gets its document information
    // and attached inputs, which painting on the printer would not add. The layout is the
    // printer's, with the choices made in the dialog.
    if (printsToFile(printer)) {
        const QString failure = saveReportPdf(std::move(report), printer.outputFileName(),
                                              printer.pageLayout(), parent);
        if (!failure.isEmpty()) {
            showError(parent, reportNotSavedMessage(failure));
        }
        return;
    }
    // Made while the report still has its pieces; the next call moves them away.
    ReportProgress progress(parent, report.pieces);
    if (!printReport(std::move(report), printer, std::ref(progress))) {
        showError(parent, QStringLiteral("The report could not be printed"));
    }
}

} // namespace k52
