// SPDX-License-Identifier: Apache-2.0
// The sections that make a report a record, and the text rules every report shares.
#include "app/report/recordsections.h"

#include "calc/coordinates.h"
#include "calc/methodtext.h"

#include <QStringList>

#ifndef K52_VERSION
#error "K52_VERSION must be defined by the build"
#endif

namespace k52 {

namespace {

// Long enough to write on by hand in print.
const QString kNameLine = QString(24, QLatin1Char('_'));
// Date and signature cells are blank lines in each sign-off row, even when the details give a date
// of issue.
const QString kDateLine = QString(12, QLatin1Char('_'));
const QString kSignatureLine = QString(26, QLatin1Char('_'));

QString utf8(const std::string& text) {
    return QString::fromStdString(text);
}

// Escaped, with the line breaks of a text of several lines kept, and a word too long for any
// column given places to break (wrappable).
QString multiline(const QString& text) {
    // The order matters: break places go in before escaping, so that none lands inside an entity
    // such as &amp;, and <br> goes in after it, or its brackets would be escaped and print as
    // text.
    return wrappable(text).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

QString paragraph(const QString& text) {
    return QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped());
}

} // namespace

// Rows appear in the order of the calls below. The add helper drops an empty value together with
// its label, so callers need not test the texts first.
QString detailsSection(const ReportDetails& details, const RegionalSymbols& symbols) {
    QStringList rows;
    const auto add = [&rows](const char* label, const QString& value) {
        if (!value.isEmpty()) {
            // Both values go into one arg call, which fills the places in a single pass: a "%2"
            // typed by the user in a field stays as typed.
            rows << QStringLiteral("<tr><td class=\"label\">%1</td><td>%2</td></tr>")
                        .arg(QString::fromUtf8(label), keepNumbersWhole(multiline(value)));
        }
    };
    add("Report number:", details.reportNumber);
    add("Revision:", details.revision);
    add("Date of issue:", details.dateOfIssue);
    add("Assessor:", details.assessor);
    add("Organisation:", details.organisation);
    add("Operator:", details.operatorName);
    add("Site address:", details.siteAddress);
    // Tests whether a latitude was given, not its value, so a site on the equator at 0 degrees
    // still gets its row.
    if (details.latitude) {
        add("Latitude:", utf8(formatLatitude(*details.latitude, symbols)));
    }
    if (details.longitude) {
        add("Longitude:", utf8(formatLongitude(*details.longitude, symbols)));
    }
    add("Notes:", details.notes);
    // Without rows the heading is left out too, so the report shows no empty section.
    if (rows.isEmpty()) {
        return {};
    }
    return QStringLiteral("<h2>Report details</h2><table>") + rows.join(QString()) +
           QStringLiteral("</table>");
}

// describeMethod supplies the sentences and this function only puts them in order, each as an
// escaped paragraph. Texts that apply to some records only, the branch, published formula and
// correction, are skipped when empty, which avoids blank paragraphs.
QString methodSection(const PressRecord& record, const RegionalSymbols& symbols) {
    const MethodText method = describeMethod(record, symbols);
    QString html = QStringLiteral("<h2>Method</h2>");
    html += paragraph(QStringLiteral(
        "Each candidate's formula with its symbols, then with the values the formula used (in "
        "metres, MHz, a power ratio and radians), then its value rounded as the results are. "
        "Products and quotients are taken from left to right."));
    // Candidates are numbered from 1 in the text and in candidateLine, but from 0 in the array.
    for (int number = 1; number <= 2; ++number) {
        const CandidateMethod& candidate = method.candidates[static_cast<std::size_t>(number - 1)];
        html += paragraph(utf8(candidateLine(method, number)));
        if (!candidate.branch.empty()) {
            html += paragraph(utf8(candidate.branch));
        }
        if (!candidate.publishedFormula.empty()) {
            // The formula is filled in last, so a percent sign followed by a digit inside it is
            // not taken for a place to fill.
            html += paragraph(QStringLiteral("Published form of candidate %1: %2")
                                  .arg(number)
                                  .arg(utf8(candidate.publishedFormula)));
        }
    }
    if (!method.correction.empty()) {
        html += paragraph(utf8(method.correction));
    }
    html += paragraph(utf8(method.setter));
    html += paragraph(utf8(method.occupational));
    html += paragraph(utf8(method.referenceLevel));
    return html;
}

QString wrappable(const QString& text) {
    constexpr qsizetype kLongestWord = 32;
    constexpr qsizetype kPiece = 16;
    QString out;
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        // Breaks fall before characters 33, 49, 65 and so on of a word, since 33 % 16 and 49 % 16
        // are both 1. A word of 32 characters is untouched, and one of 40 becomes pieces of 32 and
        // 8. Any white space, a line break included, starts the count again.
        if (run > kLongestWord && run % kPiece == 1) {
            out += QChar(0x200B);
        }
        out += c;
    }
    return out;
}

QString keepNumbersWhole(QString html) {
    // Starts at 1 because each step looks at the character before. One character replaces another,
    // so the length and the positions hold. In "400 - 2 000 MHz" the spaces after 400, 2 and 000
    // change and the one after the dash stays.
    for (qsizetype i = 1; i < html.size(); ++i) {
        if (html[i] == QLatin1Char(' ') && html[i - 1].isDigit()) {
            html[i] = QChar(0x00A0);
        }
    }
    return html;
}

QString verdictMark(bool compliant) {
    return compliant ? QStringLiteral("\u2713 ") : QStringLiteral("\u26A0 ");
}

// The signedHtml text goes in as it is, so the caller must have escaped any user text in it; the
// assessor's name is escaped here.
QString signOffSection(const ReportDetails& details, const QString& signedHtml) {
    QString html = QStringLiteral("<h2>Sign-off</h2>") + signedHtml +
                   QStringLiteral("<table><tr><th></th><th>Name</th><th>Date</th>"
                                  "<th>Signature</th></tr>");
    const auto line = [&html](const char* role, const QString& name) {
        html += QStringLiteral("<tr><td class=\"signoff\">%1</td><td class=\"signoff\">%2</td>"
                               "<td class=\"signoff\">%3</td><td class=\"signoff\">%4</td></tr>")
                    .arg(QString::fromUtf8(role), name.isEmpty() ? kNameLine : name.toHtmlEscaped(),
                         kDateLine, kSignatureLine);
    };
    line("Prepared by", details.assessor);
    // An empty name becomes a line to write on, as it also does for the preparer when no assessor
    // is given.
    line("Checked by", {});
    line("Approved by", {});
    return html + QStringLiteral("</table>");
}

QString reportIdentification(const ReportDetails& details) {
    QStringList parts;
    if (!details.reportNumber.isEmpty()) {
        parts << QStringLiteral("Report ") + details.reportNumber;
    }
    if (!details.revision.isEmpty()) {
        // The word takes a capital only when it opens the line: "Revision B" alone, but "Report
        // RF-17, revision B" after a number.
        parts << (parts.isEmpty() ? QStringLiteral("Revision ") : QStringLiteral("revision ")) +
                     details.revision;
    }
    return parts.join(QStringLiteral(", "));
}

// Gives plain text, with nothing escaped. Only the header's left part can be empty, when the
// report has neither number nor revision, or the footer's centre, when the moment is empty.
RunningLines recordRunningLines(const QString& site, const ReportDetails& details,
                                const QString& moment) {
    RunningLines lines;
    lines.headerLeft = reportIdentification(details);
    lines.headerRight =
        site.isEmpty() ? QStringLiteral("Site not given") : QStringLiteral("Site: ") + site;
    lines.footerLeft = QStringLiteral("k52-calculator %1").arg(QStringLiteral(K52_VERSION));
    lines.footerCentre = moment;
    return lines;
}

PdfDocumentInfo reportInfo(const QString& title, const QString& site,
                           const ReportDetails& details) {
    QStringList keywords = {QStringLiteral("EIRP threshold"), QStringLiteral("RF exposure"),
                            QStringLiteral("ITU-T K.52"), QStringLiteral("ICNIRP")};
    // Site and report number join the fixed keywords only when filled in, so the joined list never
    // has an empty entry between commas.
    for (const QString& own : {site.trimmed(), details.reportNumber}) {
        if (!own.isEmpty()) {
            keywords << own;
        }
    }
    // The values are matched to PdfDocumentInfo by position: title, author, subject, keywords,
    // creator. A site of spaces alone counts as none, so the title then stands without a colon.
    return {site.trimmed().isEmpty() ? title : title + QStringLiteral(": ") + site.trimmed(),
            details.assessor,
            QStringLiteral("EIRP thresholds below which a radio installation complies with the "
                           "exposure limits, for the general public and occupational exposure"),
            keywords.join(QStringLiteral(", ")),
            QStringLiteral("k52-calculator %1").arg(QStringLiteral(K52_VERSION))};
}

} // namespace k52
