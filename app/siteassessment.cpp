// SPDX-License-Identifier: Apache-2.0
#include "app/siteassessment.h"

#include "calc/choice.h"
#include "calc/exactnumber.h"
#include "calc/numberreading.h"
#include "calc/pressrecord.h"
#include "calc/ratiofigure.h"
#include "calc/thresholds.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace k52 {

namespace {

// Turns a site's transmitters into thresholds, verdicts and sums, and those into the texts and the
// CSV export. assessSite passes each transmitter to assessTransmitter, which evaluates its inputs
// through fieldStatesOf and judges its EIRP against both thresholds; the ratios then feed the
// site's sums and verdicts. Nothing is kept between calls, so a SiteAssessment must be used with
// the same unchanged Site it was computed from: the two are matched by index. In each pair, index
// 0 is the general public and index 1 occupational.
QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Ranges 1 and 3 ask for no precise frequency, and their thresholds do not depend on it;
// k52-screen needs one to find the range, so the export gives the bound the range's caption
// names.
constexpr std::string_view kRange1Frequency = "100";
constexpr std::string_view kRange3Frequency = "300000";

// The shortest digits that read back as the same double, with "." for the decimal point.
std::string exactDigits(double value) {
    // The shortest form of a double takes at most 24 characters, so 32 are enough. to_chars writes
    // no terminating null, so the string is built from the end pointer.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// A field's text for k52-screen: every "," is the decimal point to both readers, so "." keeps
// the value and spares the cell its quotes.
std::string numberCell(const QString& text) {
    std::string cell = text.toStdString();
    std::replace(cell.begin(), cell.end(), ',', '.');
    return cell;
}

// Quotes a text only where CSV needs it, and doubles the quotes inside: a"b becomes "a""b", while
// a plain label passes through as it is.
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') {
            quoted += '"';
        }
        quoted += c;
    }
    return quoted + '"';
}

// k52-screen's figure of the sum, given in plain form, and the same digits as a percentage, with
// the region's decimal separator (which may take more than one byte).
QString siteLine(const QString& group, bool compliant, const std::string& sum,
                 const RegionalSymbols& symbols) {
    // No percentage comes back for a sum too large to show as one; the line then says so in words,
    // while the sum itself is still given in digits.
    const std::optional<std::string> percent = sumPercent(sum);
    const QString share =
        percent ? fromUtf8(regionalFigure(*percent, symbols)) + QStringLiteral(" % of the limit")
                : QStringLiteral("more than 100 times the limit");
    return QStringLiteral("%1: %2 (sum %3, %4)")
        .arg(group,
             compliant ? QStringLiteral("compliant") : QStringLiteral("further assessment needed"),
             fromUtf8(sum).replace(QLatin1Char('.'), fromUtf8(symbols.decimalSeparator)), share);
}

// The typed digits decide where there are any, since eirpW may have been rounded to a value on the
// other side of the threshold. An empty eirpWritten means that the double is what there is to
// judge.
ExposureVerdict verdictOn(const Transmitter& transmitter, double threshold) {
    if (transmitter.eirpWritten.isEmpty()) {
        return judgeEirp(transmitter.eirpW, threshold);
    }
    return judgeEirp(transmitter.eirpWritten.toStdString(), transmitter.eirpW, threshold);
}

} // namespace

// Ranges count from 1 and the captions from 0, hence the subtraction; a selection of 0 would index
// outside the captions. Only range 2 has a frequency of its own to append.
QString frequencyText(const Transmitter& t, const SiteCaptions& captions) {
    QString text = captions.ranges[static_cast<std::size_t>(t.selection.frequencyRange - 1)];
    if (t.selection.frequencyRange == 2) {
        text += QStringLiteral(", ") + t.fields[static_cast<std::size_t>(Field::freq)] +
                QStringLiteral(" MHz");
    }
    return text;
}

// Starts with every field disabled and enables just those the selection uses. A text left over in
// an unused field is therefore not passed on to the evaluation, and siteCsv relies on the same
// flags to leave such cells empty.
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

// Both verdicts are set exactly when the evaluation gives results, so callers may dereference them
// after checking outcome.results. The ratios need more: both verdicts must have one, so a
// transmitter can have thresholds and verdicts but no ratios.
TransmitterAssessment assessTransmitter(const Transmitter& transmitter) {
    TransmitterAssessment assessment;
    assessment.outcome =
        evaluatePress(transmitter.selection, fieldStatesOf(transmitter), &assessment.details);
    if (const auto& results = assessment.outcome.results) {
        assessment.verdicts[0] = verdictOn(transmitter, results->generalPublic);
        assessment.verdicts[1] = verdictOn(transmitter, results->occupational);
        if (assessment.verdicts[0]->ratio && assessment.verdicts[1]->ratio) {
            assessment.ratios =
                ExposureRatios{*assessment.verdicts[0]->ratio, *assessment.verdicts[1]->ratio};
        }
    }
    return assessment;
}

SiteAssessment assessSite(const Site& site) {
    SiteAssessment assessment;
    for (const Transmitter& transmitter : site.transmitters) {
        assessment.transmitters.push_back(assessTransmitter(transmitter));
        // Passed on even when the ratios are empty, so that the sums learn of a transmitter that
        // could not be screened instead of silently leaving it out.
        addTransmitter(assessment.sums, assessment.transmitters.back().ratios);
    }
    // Hands judgeSite a way to add up the exact terms itself. It dereferences both verdicts of
    // every transmitter, so it may run only when all of them have thresholds.
    const auto addExactTerms = [&assessment](ExactSiteSums& sums) {
        for (const TransmitterAssessment& t : assessment.transmitters) {
            addExactTransmitter(sums, *t.verdicts[0], *t.verdicts[1]);
        }
    };
    assessment.verdicts = judgeSite(assessment.sums, addExactTerms);
    return assessment;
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

// Shows the short form of eirpW when that double holds the typed value, and the typed digits
// written out in full when it does not, so that the text does not hide digits the verdict was
// taken on.
QString eirpText(const Transmitter& transmitter, const RegionalSymbols& symbols) {
    if (transmitter.eirpWritten.isEmpty() ||
        doubleHoldsDecimal(transmitter.eirpWritten.toStdString(), transmitter.eirpW)) {
        return fromUtf8(formatReadNumber(transmitter.eirpW, symbols));
    }
    return fromUtf8(
        regionalFigure(positionalDigits(transmitter.eirpWritten.toStdString()), symbols));
}

std::array<VerdictLine, 2> siteVerdictLines(const Site& site, const SiteAssessment& assessment,
                                            const RegionalSymbols& symbols) {
    if (site.transmitters.empty()) {
        return {};
    }
    const QString groups[2] = {QStringLiteral("General public"), QStringLiteral("Occupational")};
    // Without site verdicts, both lines name the first transmitter that has no ratios. The search
    // has no end check: it relies on verdicts being absent only when at least one such transmitter
    // exists.
    if (!assessment.verdicts) {
        std::size_t first = 0;
        while (assessment.transmitters[first].ratios) {
            ++first;
        }
        const TransmitterAssessment& unscreened = assessment.transmitters[first];
        // Results without ratios mean that a threshold was computed but cannot be divided by as
        // shown; no results mean that the inputs gave no threshold.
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

// Writes one row per transmitter in the order of the header, so a new column has to be added to
// both the header and the cells. The site's name is repeated in each row. An empty site gives the
// header alone.
QByteArray siteCsv(const Site& site) {
    std::string csv = "site,id,frequency_mhz,accessibility,directivity,h,h2,a,d,sidelobe_db,"
                      "tilt_deg,beamwidth_deg,eirp_w\n";
    const std::string name = csvField(site.name.toStdString());
    for (const Transmitter& t : site.transmitters) {
        const auto text = [&t](Field field) {
            return numberCell(t.fields[static_cast<std::size_t>(field)]);
        };
        const FieldStates states = fieldStatesOf(t);
        const auto used = [&](Field field) {
            return states[static_cast<std::size_t>(field)].enabled ? text(field) : std::string();
        };
        // Range 2 takes the frequency as entered, with a decimal comma turned into a point:
        // "935,5" is written as 935.5. The other two ranges take their fixed values.
        std::string frequency = t.selection.frequencyRange == 1   ? std::string(kRange1Frequency)
                                : t.selection.frequencyRange == 3 ? std::string(kRange3Frequency)
                                                                  : text(Field::freq);
        const std::string cells[] = {name,
                                     csvField(t.label.toStdString()),
                                     frequency,
                                     std::to_string(t.selection.accessibilityCategory),
                                     std::to_string(t.selection.directivityCategory),
                                     used(Field::h_txt),
                                     used(Field::h2_txt),
                                     used(Field::a_txt),
                                     used(Field::d_txt),
                                     used(Field::Asl_txt),
                                     used(Field::Alpha_txt),
                                     used(Field::Obw_txt),
                                     t.eirpWritten.isEmpty() ? exactDigits(t.eirpW)
                                                             : t.eirpWritten.toStdString()};
        for (std::size_t i = 0; i < std::size(cells); ++i) {
            csv += (i == 0 ? "" : ",") + cells[i];
        }
        csv += '\n';
    }
    return QByteArray::fromStdString(csv);
}

// Gives the first reason not to export, in the order of the transmitters, or an empty text. Only a
// range 2 transmitter without results can be the reason.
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
        // A text that cannot be read as a number, or a frequency for which no range is found, does
        // not block the export: neither would be screened under a different range.
        if (mhz && frequencyRangeOf(*mhz) != 2 && frequencyRangeOf(*mhz) != 0) {
            return QStringLiteral("\"%1\" has a frequency outside 400 - 2 000 MHz").arg(t.label);
        }
    }
    return {};
}

} // namespace k52
