// SPDX-License-Identifier: Apache-2.0
// A site's transmitters through the core, and the site's sums and verdicts by the site rule.
#include "app/site/siteassessment.h"

#include "app/window/utf8text.h"
#include "calc/choice.h"
#include "calc/exactnumber.h"
#include "calc/linkbudget.h"
#include "calc/numberreading.h"
#include "calc/pressrecord.h"
#include "calc/ratiofigure.h"
#include "calc/thresholds.h"
#include "cli/bytestream.h"
#include "cli/csvwriter.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace k52 {

namespace {

// The shortest digits that read back as the same double, with "." for the decimal point.
std::string exactDigits(double value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// A text cell, which a spreadsheet would take for a formula when it begins with one of these:
// the leading "'" marks it as text there.
std::string textCell(const QString& text) {
    std::string cell = text.toStdString();
    if (!cell.empty() &&
        std::string_view("=+-@\t\r").find(cell.front()) != std::string_view::npos) {
        cell.insert(0, 1, '\'');
    }
    return cell;
}

// A number field as the window read it, so that k52-screen reads the same number whatever the
// text held around it; a text the window could not read stays a text, marked as one, that
// neither k52-screen nor a spreadsheet takes for a number or a formula.
std::string fieldCell(const Transmitter& t, const TransmitterAssessment& a, Field field) {
    const auto i = static_cast<std::size_t>(field);
    if (const std::optional<double>& value = a.details.values[i]) {
        return exactDigits(*value);
    }
    if (t.fields[i].isEmpty()) {
        return {};
    }
    std::string cell(1, '\'');
    return cell.append(t.fields[i].toStdString());
}

// k52-screen's figure of the sum, given in plain form, and the same digits as a percentage, with
// the region's decimal separator (which may take more than one byte).
QString siteLine(const QString& group, bool compliant, const std::string& sum,
                 const RegionalSymbols& symbols) {
    const std::optional<std::string> percent = sumPercent(sum);
    const QString share =
        percent ? fromUtf8(regionalFigure(*percent, symbols)) + QStringLiteral(" % of the limit")
                : QStringLiteral("more than 100 times the limit");
    return QStringLiteral("%1: %2 (sum %3, %4)")
        .arg(group,
             compliant ? QStringLiteral("compliant") : QStringLiteral("further assessment needed"),
             fromUtf8(sum).replace(QLatin1Char('.'), fromUtf8(symbols.decimalSeparator)), share);
}

ExposureVerdict verdictOn(const Transmitter& transmitter, double threshold) {
    if (transmitter.eirpWritten.isEmpty()) {
        return judgeEirp(transmitter.eirpW, threshold);
    }
    return judgeEirp(transmitter.eirpWritten.toStdString(), transmitter.eirpW, threshold);
}

} // namespace

QString frequencyText(const Transmitter& t, const SiteCaptions& captions) {
    QString text = captions.ranges[static_cast<std::size_t>(t.selection.frequencyRange - 1)];
    if (t.selection.frequencyRange == 2) {
        text += QStringLiteral(", ") + t.fields[static_cast<std::size_t>(Field::freq)] +
                QStringLiteral(" MHz");
    }
    return text;
}

FieldStates fieldStatesOf(const Transmitter& transmitter) {
    FieldStates states;
    for (FieldState& state : states) {
        state.enabled = false;
    }
    for (const Field field : fieldsUsed(transmitter.selection)) {
        FieldState& state = states[static_cast<std::size_t>(field)];
        state.enabled = true;
        state.text = transmitter.fields[static_cast<std::size_t>(field)].toStdString();
    }
    return states;
}

TransmitterAssessment assessTransmitter(const Transmitter& transmitter) {
    TransmitterAssessment assessment;
    assessment.outcome =
        evaluatePress(transmitter.selection, fieldStatesOf(transmitter), &assessment.details);
    if (const auto& results = assessment.outcome.results) {
        assessment.verdicts[0] = verdictOn(transmitter, results->generalPublic);
        assessment.verdicts[1] = verdictOn(transmitter, results->occupational);
        assessment.ratios = exposureRatios(*assessment.verdicts[0], *assessment.verdicts[1]);
    }
    return assessment;
}

SiteAssessment assessSite(const Site& site) {
    SiteAssessment assessment;
    for (const Transmitter& transmitter : site.transmitters) {
        assessment.transmitters.push_back(assessTransmitter(transmitter));
    }
    addUpSite(assessment);
    return assessment;
}

void addUpSite(SiteAssessment& assessment) {
    assessment.sums = {};
    for (const TransmitterAssessment& transmitter : assessment.transmitters) {
        addTransmitter(assessment.sums, transmitter.ratios);
    }
    const auto addExactTerms = [&assessment](ExactSiteSums& sums) {
        for (const TransmitterAssessment& t : assessment.transmitters) {
            addExactTransmitter(sums, *t.verdicts[0], *t.verdicts[1]);
        }
    };
    assessment.verdicts = judgeSite(assessment.sums, addExactTerms);
    std::vector<SiteMember> members;
    for (const TransmitterAssessment& t : assessment.transmitters) {
        members.push_back(t.ratios ? SiteMember(std::array{*t.verdicts[0], *t.verdicts[1]})
                                   : std::nullopt);
    }
    assessment.headroom.clear();
    for (std::size_t row = 0; row < members.size(); ++row) {
        assessment.headroom.push_back(siteEirpHeadroom(members, row));
    }
}

QString percentText(double numerator, double denominator, bool compliant,
                    const RegionalSymbols& symbols) {
    if (const auto figure = percentFigure(numerator, denominator, compliant, symbols)) {
        return fromUtf8(*figure) + QStringLiteral(" %");
    }
    return QStringLiteral("more than 100 times");
}

QString percentText(const ExposureVerdict& verdict, const RegionalSymbols& symbols) {
    if (const auto figure = percentFigure(verdict, symbols)) {
        return fromUtf8(*figure) + QStringLiteral(" %");
    }
    return QStringLiteral("more than 100 times");
}

QString eirpText(const Transmitter& transmitter, const RegionalSymbols& symbols) {
    const bool held = transmitter.eirpWritten.isEmpty() ||
                      doubleHoldsDecimal(transmitter.eirpWritten.toStdString(), transmitter.eirpW);
    const QString figure =
        held ? fromUtf8(formatReadNumber(transmitter.eirpW, symbols))
             : fromUtf8(regionalFigure(positionalDigits(transmitter.eirpWritten.toStdString()),
                                       symbols));
    return transmitter.budget ? figure + QChar(u'\u00A0') + QChar(kBudgetMark) : figure;
}

std::array<VerdictLine, 2> siteVerdictLines(const Site& site, const SiteAssessment& assessment,
                                            const RegionalSymbols& symbols) {
    if (site.transmitters.empty()) {
        return {};
    }
    const QString groups[2] = {QStringLiteral("General public"), QStringLiteral("Occupational")};
    if (!assessment.verdicts) {
        std::size_t first = 0;
        while (assessment.transmitters[first].ratios) {
            ++first;
        }
        const TransmitterAssessment& unscreened = assessment.transmitters[first];
        const QString why = unscreened.outcome.results
                                ? QStringLiteral("a threshold that shows as 0")
                                : QStringLiteral("no thresholds");
        std::array<VerdictLine, 2> lines;
        for (int g = 0; g < 2; ++g) {
            lines[static_cast<std::size_t>(g)].text =
                QStringLiteral("%1: no verdict (\"%2\" has %3)")
                    .arg(groups[g], site.transmitters[first].label, why)
                    .toStdString();
        }
        return lines;
    }
    const SiteVerdicts& v = *assessment.verdicts;
    return {
        VerdictLine{siteLine(groups[0], v.generalPublicCompliant, v.generalPublicSum, symbols)
                        .toStdString(),
                    v.generalPublicCompliant},
        VerdictLine{
            siteLine(groups[1], v.occupationalCompliant, v.occupationalSum, symbols).toStdString(),
            v.occupationalCompliant}};
}

QString budgetMarkNote() {
    return QStringLiteral("%1 EIRP worked out from the transmitter's power, carriers, losses and "
                          "antenna gain, or from its ERP")
        .arg(QChar(kBudgetMark));
}

QString budgetText(const Transmitter& transmitter, const RegionalSymbols& symbols) {
    return transmitter.budget
               ? fromUtf8(budgetFormula(*transmitter.budget, transmitter.eirpW, symbols))
               : QString();
}

QByteArray siteCsv(const Site& site, const SiteAssessment& assessment) {
    screen::StringSink sink;
    screen::CsvWriter writer(sink, ',', 1 << 16);
    writer.fields(std::to_array<std::string_view>(
        {"site", "id", "frequency_mhz", "frequency_range", "accessibility", "directivity", "h",
         "h2", "a", "d", "sidelobe_db", "tilt_deg", "beamwidth_deg", "eirp_w"}));
    writer.endRecord();
    const std::string name = textCell(site.name);
    for (std::size_t i = 0; i < site.transmitters.size(); ++i) {
        const Transmitter& t = site.transmitters[i];
        const TransmitterAssessment& a = assessment.transmitters[i];
        const FieldStates states = fieldStatesOf(t);
        const auto used = [&](Field field) {
            return states[static_cast<std::size_t>(field)].enabled ? fieldCell(t, a, field)
                                                                   : std::string();
        };
        const std::array<std::string, 14> cells = {
            name,
            textCell(t.label),
            used(Field::freq), // ranges 1 and 3 take none: their range is named beside it
            std::string(frequencyRangeCaption(t.selection.frequencyRange)),
            std::to_string(t.selection.accessibilityCategory),
            std::to_string(t.selection.directivityCategory),
            used(Field::h_txt),
            used(Field::h2_txt),
            used(Field::a_txt),
            used(Field::d_txt),
            used(Field::Asl_txt),
            used(Field::Alpha_txt),
            used(Field::Obw_txt),
            t.eirpWritten.isEmpty() ? exactDigits(t.eirpW) : t.eirpWritten.toStdString()};
        std::array<std::string_view, 14> views;
        std::copy(cells.begin(), cells.end(), views.begin());
        writer.fields(views);
        writer.endRecord();
    }
    writer.flush();
    return QByteArray::fromStdString(sink.text);
}

QString exportProblem(const Site& site, const SiteAssessment& assessment) {
    for (std::size_t i = 0; i < site.transmitters.size(); ++i) {
        const Transmitter& t = site.transmitters[i];
        if (t.selection.frequencyRange != 2 || assessment.transmitters[i].outcome.results) {
            continue;
        }
        // k52-screen finds the range from the frequency: one outside 400 to 2 000 MHz, which
        // the window refuses under this range, would be screened there under another.
        const auto mhz =
            readFieldValue(t.fields[static_cast<std::size_t>(Field::freq)].toStdString());
        if (mhz && frequencyRangeOf(*mhz) != 2 && frequencyRangeOf(*mhz) != 0) {
            return QStringLiteral("\"%1\" has a frequency outside 400 - 2 000 MHz").arg(t.label);
        }
    }
    return {};
}

} // namespace k52
