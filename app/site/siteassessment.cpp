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
#include "cli/columns.h"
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
    // Shortest round-trip digits of a double take at most 24 characters, so 32 always hold them
    // and the error code needs no look. Large values may come out in scientific form: 1000000
    // gives "1e+06".
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// A text cell, which a spreadsheet would take for a formula when it begins with one of these:
// the leading "'" marks it as text there.
std::string textCell(const QString& text) {
    std::string cell = text.toStdString();
    // front() is undefined on an empty string, so emptiness is tested first. Only the first
    // character counts: "-3 sector" becomes "'-3 sector", while "A-3" stays as it is.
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
    // The values read and the texts typed are both indexed by the Field's number.
    const auto i = static_cast<std::size_t>(field);
    if (const std::optional<double>& value = a.details.values[i]) {
        return exactDigits(*value);
    }
    // An empty field stays an empty cell; the mark below would turn it into a text.
    if (t.fields[i].isEmpty()) {
        return {};
    }
    // The mark is put on whatever the first character is, unlike in textCell: a text such as "12
    // or so" must not pass for a number either.
    std::string cell(1, '\'');
    return cell.append(t.fields[i].toStdString());
}

// The columns of k52-screen the export writes, in its order. The budget's are left out: the
// export gives the EIRP they work out to, in eirp_w.
constexpr auto kExportColumns = std::to_array<screen::Column>(
    {screen::Column::site, screen::Column::id, screen::Column::frequency_mhz,
     screen::Column::frequency_range, screen::Column::accessibility, screen::Column::directivity,
     screen::Column::h, screen::Column::h2, screen::Column::a, screen::Column::d,
     screen::Column::sidelobe_db, screen::Column::tilt_deg, screen::Column::beamwidth_deg,
     screen::Column::eirp_w});
// Not read by the export itself; listed so that the check below can tell a column left out on
// purpose from one forgotten.
constexpr auto kColumnsLeftOut = std::to_array<screen::Column>(
    {screen::Column::tx_power_w, screen::Column::tx_power_dbm, screen::Column::carriers,
     screen::Column::loss_db, screen::Column::gain_dbi, screen::Column::gain_dbd,
     screen::Column::erp_w});
// Counts how often each column stands in the two lists together. A count of 0 is a forgotten
// column and 2 a repeated one, and both fail the build, so a column added to k52-screen has to be
// placed in one of the lists.
constexpr bool eachColumnOnce() {
    std::array<int, screen::kColumnCount> seen{};
    for (const screen::Column column : kExportColumns) {
        ++seen[static_cast<std::size_t>(column)];
    }
    for (const screen::Column column : kColumnsLeftOut) {
        ++seen[static_cast<std::size_t>(column)];
    }
    return std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; });
}
static_assert(eachColumnOnce(), "each column of k52-screen is exported or left out, once");

// What exportCell needs for one record. It holds references, so the site's name, the transmitter
// and its assessment must outlive it; the states are its own copy.
struct ExportRow {
    const std::string& site; // as a text cell
    const Transmitter& transmitter;
    const TransmitterAssessment& assessment;
    FieldStates states;
};

// A transmitter's cell in a column of k52-screen; empty in the columns the export leaves out.
std::string exportCell(screen::Column column, const ExportRow& row) {
    const Transmitter& t = row.transmitter;
    // A field the selection does not use gives an empty cell, even if the transmitter still holds
    // a text for it.
    const auto used = [&row](Field field) {
        return row.states[static_cast<std::size_t>(field)].enabled
                   ? fieldCell(row.transmitter, row.assessment, field)
                   : std::string();
    };
    // The columns left out are named instead of being caught by a default, so that a compiler that
    // warns of unhandled enumerators points at a new one.
    switch (column) {
    case screen::Column::site:
        return row.site;
    case screen::Column::id:
        return textCell(t.label);
    case screen::Column::frequency_mhz:
        return used(Field::freq); // ranges 1 and 3 take none: their range is named beside it
    case screen::Column::frequency_range:
        return std::string(frequencyRangeCaption(t.selection.frequencyRange));
    case screen::Column::accessibility:
        return std::to_string(t.selection.accessibilityCategory);
    case screen::Column::directivity:
        return std::to_string(t.selection.directivityCategory);
    case screen::Column::h:
        return used(Field::h_txt);
    case screen::Column::h2:
        return used(Field::h2_txt);
    case screen::Column::a:
        return used(Field::a_txt);
    case screen::Column::d:
        return used(Field::d_txt);
    case screen::Column::sidelobe_db:
        return used(Field::Asl_txt);
    case screen::Column::tilt_deg:
        return used(Field::Alpha_txt);
    case screen::Column::beamwidth_deg:
        return used(Field::Obw_txt);
    case screen::Column::eirp_w:
        // The EIRP goes out as it was written where there is such a text, since a double may not
        // hold that decimal exactly; otherwise the double's own digits do.
        return t.eirpWritten.isEmpty() ? exactDigits(t.eirpW) : t.eirpWritten.toStdString();
    case screen::Column::tx_power_w:
    case screen::Column::tx_power_dbm:
    case screen::Column::carriers:
    case screen::Column::loss_db:
    case screen::Column::gain_dbi:
    case screen::Column::gain_dbd:
    case screen::Column::erp_w:
    case screen::Column::count:
        break;
    }
    return {};
}

// k52-screen's figure of the sum, given in plain form, and the same digits as a percentage, with
// the region's decimal separator (which may take more than one byte).
QString siteLine(const QString& group, bool compliant, const std::string& sum,
                 const RegionalSymbols& symbols) {
    // No percentage comes back for a sum too large to show as one, and words take its place.
    const std::optional<std::string> percent = sumPercent(sum);
    const QString share =
        percent ? fromUtf8(regionalFigure(*percent, symbols)) + QStringLiteral(" % of the limit")
                : QStringLiteral("more than 100 times the limit");
    // All four pieces go in with one arg() call, which does not look for place markers inside the
    // pieces. The sum arrives with "." and takes the region's separator here: "0.25" prints as
    // "0,25" where that is a comma.
    return QStringLiteral("%1: %2 (sum %3, %4)")
        .arg(group,
             compliant ? QStringLiteral("compliant") : QStringLiteral("further assessment needed"),
             fromUtf8(sum).replace(QLatin1Char('.'), fromUtf8(symbols.decimalSeparator)), share);
}

// Judges by the decimal as written, along with its double, where there is one, and by the double
// alone otherwise. Both groups' verdicts come through here, so they rest on the same EIRP.
ExposureVerdict verdictOn(const Transmitter& transmitter, double threshold) {
    if (transmitter.eirpWritten.isEmpty()) {
        return judgeEirp(transmitter.eirpW, threshold);
    }
    return judgeEirp(transmitter.eirpWritten.toStdString(), transmitter.eirpW, threshold);
}

} // namespace

// Ranges are numbered from 1 and the captions from 0, so a frequencyRange of 0 must not reach
// this. Only range 2 has a frequency of its own to show; its text is printed as typed.
QString frequencyText(const Transmitter& t, const SiteCaptions& captions) {
    QString text = captions.ranges[static_cast<std::size_t>(t.selection.frequencyRange - 1)];
    if (t.selection.frequencyRange == 2) {
        text += QStringLiteral(", ") + t.fields[static_cast<std::size_t>(Field::freq)] +
                QStringLiteral(" MHz");
    }
    return text;
}

// Rebuilds the state the window's fields would have for this selection: all disabled first, then
// the used ones enabled and given their texts. A text held for an unused field is not passed on,
// so it can't influence the evaluation.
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

// The press is evaluated first, which also fills the details; verdicts and ratios follow from its
// results. Without results both stay unset, so having ratios implies having both verdicts, and
// other functions here rely on that. Verdict 0 is the general public's, 1 the occupational one.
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

// The assessments are kept in the order of the site's transmitters, one for each, because other
// functions pair the two lists by index.
SiteAssessment assessSite(const Site& site) {
    SiteAssessment assessment;
    for (const Transmitter& transmitter : site.transmitters) {
        assessment.transmitters.push_back(assessTransmitter(transmitter));
    }
    addUpSite(assessment);
    return assessment;
}

// Works from the transmitters' assessments alone and starts the sums afresh, so it can be run
// again after one of them has changed without counting anything twice.
void addUpSite(SiteAssessment& assessment) {
    assessment.sums = {};
    for (const TransmitterAssessment& transmitter : assessment.transmitters) {
        addTransmitter(assessment.sums, transmitter.ratios);
    }
    // Handed to judgeSite as a callback, so the exact sums are worked out only if it asks for
    // them. Both verdicts are dereferenced without a test, so it may be called only when all
    // transmitters have them.
    const auto addExactTerms = [&assessment](ExactSiteSums& sums) {
        for (const TransmitterAssessment& t : assessment.transmitters) {
            addExactTransmitter(sums, *t.verdicts[0], *t.verdicts[1]);
        }
    };
    assessment.verdicts = judgeSite(assessment.sums, addExactTerms);
    assessment.headroom = siteEirpHeadrooms(siteMembers(assessment)).rows;
}

// A transmitter without ratios still takes its place, as an empty member, so that positions in the
// result match the site's rows.
std::vector<SiteMember> siteMembers(const SiteAssessment& assessment) {
    std::vector<SiteMember> members;
    for (const TransmitterAssessment& t : assessment.transmitters) {
        members.push_back(t.ratios ? SiteMember(std::array{*t.verdicts[0], *t.verdicts[1]})
                                   : std::nullopt);
    }
    return members;
}

QString percentText(double numerator, double denominator, bool compliant,
                    const RegionalSymbols& symbols) {
    // percentFigure gives nothing for a share too large to print as a percentage; the words then
    // replace figure and sign together.
    if (const auto figure = percentFigure(numerator, denominator, compliant, symbols)) {
        return fromUtf8(*figure) + QStringLiteral(" %");
    }
    return QStringLiteral("more than 100 times");
}

// The same wording as above, with the figure drawn from the verdict itself instead of from two
// numbers.
QString percentText(const ExposureVerdict& verdict, const RegionalSymbols& symbols) {
    if (const auto figure = percentFigure(verdict, symbols)) {
        return fromUtf8(*figure) + QStringLiteral(" %");
    }
    return QStringLiteral("more than 100 times");
}

QString eirpText(const Transmitter& transmitter, const RegionalSymbols& symbols) {
    // Whether the double stands for the EIRP faithfully. If a written decimal is not held by it,
    // the written digits are shown below, not those of the nearest double. An empty text has
    // nothing to compare and counts as held.
    const bool held = transmitter.eirpWritten.isEmpty() ||
                      doubleHoldsDecimal(transmitter.eirpWritten.toStdString(), transmitter.eirpW);
    const QString figure =
        held ? fromUtf8(formatReadNumber(transmitter.eirpW, symbols))
             : fromUtf8(regionalFigure(positionalDigits(transmitter.eirpWritten.toStdString()),
                                       symbols));
    // The no-break space keeps the mark on the figure's line.
    return transmitter.budget ? figure + QChar(u'\u00A0') + QChar(kBudgetMark) : figure;
}

namespace {

// The verdict lines from the site's verdicts, or, where they are withheld, from the first
// transmitter without ratios (`at` and `labelAt` give each transmitter's assessment and label in
// the site's order).
template <typename At, typename LabelAt>
std::array<VerdictLine, 2> verdictLines(const std::optional<SiteVerdicts>& verdicts, const At& at,
                                        const LabelAt& labelAt, const RegionalSymbols& symbols) {
    const QString groups[2] = {QStringLiteral("General public"), QStringLiteral("Occupational")};
    if (!verdicts) {
        // The search has no bound: it relies on verdicts being withheld only when some transmitter
        // lacks ratios, and on there being at least one transmitter. Callers must see to both.
        std::size_t first = 0;
        while (at(first).ratios) {
            ++first;
        }
        // Results without ratios mean that thresholds exist but one shows as 0, which leaves
        // nothing to divide by.
        const QString why = at(first).outcome.results
                                ? QStringLiteral("a threshold that shows as 0")
                                : QStringLiteral("no thresholds");
        std::array<VerdictLine, 2> lines;
        for (int g = 0; g < 2; ++g) {
            // One arg() call for all three, so a "%3" inside a user's label is printed and not
            // replaced. A transmitter labelled Mast without thresholds gives: General public: no
            // verdict ("Mast" has no thresholds).
            lines[static_cast<std::size_t>(g)].text =
                QStringLiteral("%1: no verdict (\"%2\" has %3)")
                    .arg(groups[g], labelAt(first), why)
                    .toStdString();
        }
        return lines;
    }
    const SiteVerdicts& v = *verdicts;
    return {
        VerdictLine{siteLine(groups[0], v.generalPublicCompliant, v.generalPublicSum, symbols)
                        .toStdString(),
                    v.generalPublicCompliant},
        VerdictLine{
            siteLine(groups[1], v.occupationalCompliant, v.occupationalSum, symbols).toStdString(),
            v.occupationalCompliant}};
}

} // namespace

std::array<VerdictLine, 2> siteVerdictLines(const Site& site, const SiteAssessment& assessment,
                                            const RegionalSymbols& symbols) {
    // An empty site gets two lines without text, which callers skip; it must not go on to the
    // search for a transmitter without ratios, which would find none.
    if (site.transmitters.empty()) {
        return {};
    }
    // The return type is spelled out because a lambda would otherwise return a copy of the
    // assessment at each call.
    return verdictLines(
        assessment.verdicts,
        [&assessment](std::size_t i) -> const TransmitterAssessment& {
            return assessment.transmitters[i];
        },
        [&site](std::size_t i) { return site.transmitters[i].label; }, symbols);
}

// The lines as they would read with `changed` at `row`, leaving site and assessment untouched.
// Only the changed transmitter is assessed; the others' assessments are reused.
std::array<VerdictLine, 2> siteVerdictLinesWith(const Site& site, const SiteAssessment& assessment,
                                                std::size_t row, const Transmitter& changed,
                                                const RegionalSymbols& symbols) {
    // A row equal to the present count stands for a transmitter being added: with three, row 1
    // replaces and the count stays 3, row 3 appends and makes it 4. A higher row would read past
    // the end of the list.
    const std::size_t count = std::max(assessment.transmitters.size(), row + 1);
    const TransmitterAssessment assessed = assessTransmitter(changed);
    const auto at = [&](std::size_t i) -> const TransmitterAssessment& {
        return i == row ? assessed : assessment.transmitters[i];
    };
    SiteSums sums;
    for (std::size_t i = 0; i < count; ++i) {
        addTransmitter(sums, at(i).ratios);
    }
    // The exact sums go through `at` as well, so they include the changed transmitter just as the
    // sums above do.
    const std::optional<SiteVerdicts> verdicts = judgeSite(sums, [&](ExactSiteSums& exact) {
        for (std::size_t i = 0; i < count; ++i) {
            addExactTransmitter(exact, *at(i).verdicts[0], *at(i).verdicts[1]);
        }
    });
    return verdictLines(
        verdicts, at,
        [&](std::size_t i) { return i == row ? changed.label : site.transmitters[i].label; },
        symbols);
}

// Explains the mark that eirpText puts after an EIRP worked out from a budget.
QString budgetMarkNote() {
    return QStringLiteral("%1 EIRP worked out from the transmitter's power, carriers, losses and "
                          "antenna gain, or from its ERP")
        .arg(QChar(kBudgetMark));
}

// Empty for a transmitter without a budget, whose EIRP has no working to show.
QString budgetText(const Transmitter& transmitter, const RegionalSymbols& symbols) {
    return transmitter.budget
               ? fromUtf8(budgetFormula(*transmitter.budget, transmitter.eirpW, symbols))
               : QString();
}

QByteArray siteCsv(const Site& site, const SiteAssessment& assessment) {
    screen::StringSink sink;
    screen::CsvWriter writer(sink, ',', 1 << 16);
    // Used for the header first and then for each record. The views own nothing: the strings
    // behind them must last until writer.fields has taken them.
    std::array<std::string_view, kExportColumns.size()> views;
    std::transform(kExportColumns.begin(), kExportColumns.end(), views.begin(),
                   [](screen::Column column) {
                       return screen::kColumnNames[static_cast<std::size_t>(column)];
                   });
    writer.fields(views);
    writer.endRecord();
    // Made once, outside the loop, since each record repeats it and ExportRow only refers to it.
    const std::string name = textCell(site.name);
    std::array<std::string, kExportColumns.size()> cells;
    for (std::size_t i = 0; i < site.transmitters.size(); ++i) {
        const ExportRow row{name, site.transmitters[i], assessment.transmitters[i],
                            fieldStatesOf(site.transmitters[i])};
        for (std::size_t c = 0; c < cells.size(); ++c) {
            cells[c] = exportCell(kExportColumns[c], row);
            // Taken after the assignment above, which may move the string's storage and leave an
            // earlier view dangling.
            views[c] = cells[c];
        }
        writer.fields(views);
        writer.endRecord();
    }
    // The sink's text is complete only once the writer has passed on what it still holds.
    writer.flush();
    return QByteArray::fromStdString(sink.text);
}

// Returns a message for the first transmitter that the export would misrepresent, or an empty
// string if there is none.
QString exportProblem(const Site& site, const SiteAssessment& assessment) {
    for (std::size_t i = 0; i < site.transmitters.size(); ++i) {
        const Transmitter& t = site.transmitters[i];
        // A range 2 transmitter with thresholds had its frequency accepted, and the other ranges
        // export no frequency, so neither needs a look.
        if (t.selection.frequencyRange != 2 || assessment.transmitters[i].outcome.results) {
            continue;
        }
        // k52-screen finds the range from the frequency: one outside 400 to 2 000 MHz, which
        // the window refuses under this range, would be screened there under another.
        const auto mhz =
            readFieldValue(t.fields[static_cast<std::size_t>(Field::freq)].toStdString());
        // A frequency that does not read as a number passes, because the export writes it as a
        // marked text; so does one for which frequencyRangeOf gives 0. What is refused is a number
        // that belongs to another range, such as 3000.
        if (mhz && frequencyRangeOf(*mhz) != 2 && frequencyRangeOf(*mhz) != 0) {
            return QStringLiteral("\"%1\" has a frequency outside 400 - 2 000 MHz").arg(t.label);
        }
    }
    return {};
}

} // namespace k52
