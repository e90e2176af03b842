// SPDX-License-Identifier: Apache-2.0
// k52-calculator --verify: a report's PDF checked against its attached inputs, recomputed.
#include "app/report/reportverify.h"

#include "app/report/reportinputs.h"
#include "app/report/reportreading.h"
#include "app/site/siteassessment.h"
#include "app/site/sitefile.h"
#include "app/window/utf8text.h"
#include "calc/pressrecord.h"
#include "calc/verdict.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#include <string>

namespace k52 {

namespace {

// Searched for in the normalized text to tell a site report from a single press's, so it has to
// match the printed title and hold nothing but single ordinary spaces.
const QString kSiteReportTitle = QStringLiteral("Site assessment (ITU-T K.52)");

// Text as compared: every run of white space, the no-break kinds included, one space; a text
// extraction breaks lines where the page does.
QString normalized(QString text) {
    // The report's text and the figures sought in it both pass through here, so "1 000 W" printed
    // with a no-break space, or broken after the 1, still matches.
    text.replace(QChar(0x00A0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' '));
    return text.simplified();
}

// Must give the same text as the report's own formatting, since the comparison is between strings
// and not numbers.
QString watts(double value, const RegionalSymbols& symbols) {
    return fromUtf8(formatThreshold(value, symbols)) + QStringLiteral(" W");
}

// What the report prints of one transmitter, worked out again: its candidates and thresholds,
// and with `verdicts` the EIRP's verdict lines; or the messages of its inputs.
QStringList figuresOf(const Transmitter& t, const TransmitterAssessment& a,
                      const RegionalSymbols& symbols, bool verdicts) {
    QStringList figures;
    // Without a record there are no figures to look for, so the outcome's messages are expected in
    // the report instead.
    const std::optional<PressRecord> record = recordPress(t.selection, a.outcome, a.details);
    if (!record) {
        for (const Message& message : a.outcome.messages) {
            figures << fromUtf8(message.text);
        }
        return figures;
    }
    // The captions belong to the text sought: a bare "12 W" could be found at some other figure,
    // while "Occupational: 12 W" can't be satisfied by the general public's line.
    figures << QStringLiteral("Candidate 1: ") +
                   watts(roundToCents(record->candidates.candidate1), symbols)
            << QStringLiteral("Candidate 2: ") +
                   watts(roundToCents(record->candidates.candidate2), symbols)
            << QStringLiteral("General public: ") + watts(record->results.generalPublic, symbols)
            << QStringLiteral("Occupational: ") + watts(record->results.occupational, symbols);
    if (verdicts) {
        for (const VerdictLine& line :
             siteCheckLines(formatExactValue(t.eirpW, symbols), record->results, symbols)) {
            // A line without text has nothing to look for.
            if (!line.text.empty()) {
                figures << fromUtf8(line.text);
            }
        }
    }
    return figures;
}

// A transmitter's row of the site report's table, from its thresholds to its ratios; empty
// without thresholds.
QString tableRowOf(const Transmitter& t, const TransmitterAssessment& a,
                   const RegionalSymbols& symbols) {
    const auto& results = a.outcome.results;
    if (!results) {
        return {};
    }
    // The row is sought as one string, so the cells must stand in the order of the table's
    // columns: both thresholds, the EIRP, then both ratios.
    QStringList cells = {fromUtf8(formatThreshold(results->generalPublic, symbols)),
                         fromUtf8(formatThreshold(results->occupational, symbols)),
                         eirpText(t, symbols)};
    // The percentages are worked out from the thresholds as shown, not from the unrounded results;
    // dividing by the latter could give another last digit.
    const double shown[2] = {shownThreshold(results->generalPublic),
                             shownThreshold(results->occupational)};
    for (int g = 0; g < 2; ++g) {
        // Safe to dereference here because assessTransmitter sets both verdicts whenever there are
        // results. Index 0 is the general public, 1 occupational, as in `shown`.
        const ExposureVerdict& verdict = *a.verdicts[g];
        cells << (verdict.ratio ? percentText(t.eirpW, shown[g], verdict.compliant, symbols)
                                : QStringLiteral("no finite ratio"));
    }
    return cells.join(QLatin1Char(' '));
}

// The figures the text lacks, each quoted.
QStringList missingFrom(const QString& text, const QStringList& figures) {
    QStringList missing;
    for (const QString& figure : figures) {
        // A figure counts as printed wherever it occurs in the text given, so the caller has to
        // narrow the text to the part where the figure belongs.
        if (!text.contains(normalized(figure))) {
            missing << QLatin1Char('"') + figure + QLatin1Char('"');
        }
    }
    return missing;
}

// Writes one line on `what` and returns whether nothing was missing, for the caller to fold into
// its overall result.
bool say(QTextStream& out, const QString& what, const QStringList& missing,
         const QString& agreeing) {
    out << what << ": "
        << (missing.isEmpty() ? agreeing
                              : QStringLiteral("DIFFERS: the report does not print ") +
                                    missing.join(QStringLiteral(", ")))
        << '\n';
    return missing.isEmpty();
}

} // namespace

int verifyReport(const QString& path, QTextStream& out) {
    const auto read = readReportPdf(path);
    if (const QString* problem = std::get_if<QString>(&read)) {
        out << path << ": cannot be read: " << *problem << '\n';
        return kReportUnreadable;
    }
    const ReadReport& report = std::get<ReadReport>(read);
    const QString text = normalized(report.text);
    // Matched against normalized text, so single spaces suffice in the pattern; \S+ takes the
    // version up to the next space.
    static const QRegularExpression program(QStringLiteral("Program: (k52-calculator \\S+)"));
    const QRegularExpressionMatch made = program.match(text);
    out << path << ": made by "
        << (made.hasMatch() ? made.captured(1) : QStringLiteral("an unnamed program"))
        << ", checked with k52-calculator " << QStringLiteral(K52_VERSION) << '\n';
    // Tested after the line above is written, so that the program that made the report is named
    // even when there is nothing to check.
    if (!report.inputs) {
        out << "the report carries no inputs (no attached " << kInputsFileName << ")\n";
        return kReportUnreadable;
    }
    // The hash is taken over the attached bytes as they are, and compared before they are parsed:
    // what is recomputed below is then what the report itself names.
    const QString hash = sha256Hex(*report.inputs);
    const std::optional<PrintedInputs> printed = printedInputs(text);
    if (!printed) {
        out << "inputs: DIFFER: the report does not print their SHA-256 and regional marks\n";
        return kReportDiffers;
    }
    if (printed->sha256 != hash) {
        out << "inputs: DIFFER: the attached " << kInputsFileName << " has SHA-256 " << hash
            << ", the report prints " << printed->sha256 << '\n';
        return kReportDiffers;
    }
    out << "inputs: " << kInputsFileName << ", SHA-256 " << hash << ", as the report prints\n";
    const auto inputs = readSiteFile(*report.inputs);
    if (const QString* problem = std::get_if<QString>(&inputs)) {
        out << "the attached inputs cannot be read: " << *problem << '\n';
        return kReportUnreadable;
    }
    const Site& site = std::get<Site>(inputs);
    // The separators come from the report, not from the computer running the check; a report
    // printed with a decimal comma would otherwise differ in nearly all its figures.
    const RegionalSymbols& symbols = printed->symbols;
    const SiteAssessment assessment = assessSite(site);
    const bool siteReport = text.contains(kSiteReportTitle);
    // A press's report judges an EIRP only where one was typed that reads; the inputs then hold
    // it (else 0 W, which the report does not judge).
    const bool verdicts =
        siteReport || (text.contains(QStringLiteral("EIRP of the installation:")) &&
                       !text.contains(QStringLiteral("Invalid EIRP value")));

    // A site report's first part, its table and sums, ends where the first transmitter's begins.
    const qsizetype firstSection = site.transmitters.empty()
                                       ? -1
                                       : text.indexOf(normalized(QStringLiteral("Transmitter 1: ") +
                                                                 site.transmitters[0].label));
    // With no transmitters, or no heading found, the whole text serves as the site's part.
    const QString sitePart = firstSection < 0 ? text : text.left(firstSection);
    bool agree = true;
    for (std::size_t i = 0; i < site.transmitters.size(); ++i) {
        const Transmitter& t = site.transmitters[i];
        const TransmitterAssessment& a = assessment.transmitters[i];
        QString part = text;
        QStringList missing;
        if (siteReport) {
            // In a site report a transmitter's figures are sought in its own section alone, so
            // equal figures of a neighbour can't stand in for them. For i = 0 that runs from
            // "Transmitter 1: " with its label up to "Transmitter 2: ".
            const QString heading = QStringLiteral("Transmitter %1: ").arg(i + 1);
            const qsizetype from = text.indexOf(normalized(heading + t.label));
            const qsizetype to = text.indexOf(QStringLiteral("Transmitter %1: ").arg(i + 2), from);
            // The last section has no following heading and runs to the end of the text. A heading
            // that isn't found leaves the part empty, so the transmitter's figures are all
            // reported as missing.
            part = from < 0 ? QString() : text.mid(from, to < 0 ? -1 : to - from);
            if (const QString row = tableRowOf(t, a, symbols); !row.isEmpty()) {
                // The row stands in the table ahead of the sections, hence the site's part and not
                // the transmitter's.
                missing << missingFrom(sitePart, {row});
            }
        }
        missing << missingFrom(part, figuresOf(t, a, symbols, verdicts));
        // say() stands left of the && so that it runs, and writes its line, for later transmitters
        // too once one has differed.
        agree = say(out, QStringLiteral("transmitter %1 \"%2\"").arg(i + 1).arg(t.label), missing,
                    QStringLiteral("candidates, thresholds, ratios and verdicts agree")) &&
                agree;
    }
    if (siteReport) {
        const qsizetype sitePartEnds = sitePart.size();
        QStringList lines;
        for (const VerdictLine& line : siteVerdictLines(site, assessment, symbols)) {
            if (!line.text.empty()) {
                lines << fromUtf8(line.text);
            }
        }
        // Again say() comes first, so the site's line is written whatever the transmitters gave.
        agree = say(out, QStringLiteral("site"), missingFrom(text.left(sitePartEnds), lines),
                    QStringLiteral("sums and verdicts agree")) &&
                agree;
    }
    out << (agree ? "every figure agrees\n" : "the report differs from its inputs\n");
    return agree ? kReportAgrees : kReportDiffers;
}

} // namespace k52
