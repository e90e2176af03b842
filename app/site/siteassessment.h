// SPDX-License-Identifier: Apache-2.0
#pragma once

// What a site's transmitters give when their inputs go through the core, and the site's sums
// and verdicts by the site rule: recomputed whenever the site is shown, exported or reported,
// never stored.

#include "app/site/sitefile.h"
#include "calc/headroom.h"
#include "calc/resultformat.h"
#include "calc/showresults.h"
#include "calc/siterule.h"
#include "calc/verdict.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace k52 {

// The captions of the three frequency ranges and the three antennas, as the pages show them.
struct SiteCaptions {
    std::array<QString, 3> ranges;
    std::array<QString, 3> antennas;
};

// "400 - 2 000 MHz, 900 MHz": the range's caption, and the precise frequency under range 2.
QString frequencyText(const Transmitter& transmitter, const SiteCaptions& captions);

struct TransmitterAssessment {
    PressOutcome outcome;                       // the press's messages, or its results
    PressDetails details;                       // what the press read and computed
    std::optional<ExposureVerdict> verdicts[2]; // general public, occupational; with results
    std::optional<ExposureRatios> ratios;       // both ratios, when both thresholds show above 0
};

struct SiteAssessment {
    std::vector<TransmitterAssessment> transmitters; // in the site's order
    SiteSums sums;
    std::optional<SiteVerdicts> verdicts; // withheld while a transmitter has no ratios
    // Per transmitter, its siteEirpHeadrooms row for the general public and the occupational group.
    std::vector<std::array<std::optional<std::string>, 2>> headroom;
};

// The number fields as the pages leave them for the transmitter's choices: those its formula
// cell uses enabled with their texts, the others disabled.
FieldStates fieldStatesOf(const Transmitter& transmitter);

TransmitterAssessment assessTransmitter(const Transmitter& transmitter);
SiteAssessment assessSite(const Site& site);
// The sums and verdicts again from the site's transmitters as assessed, one per transmitter in
// the site's order: what a change to one transmitter needs, without assessing the others again;
// with them, each transmitter's headroom, which depends on all the others.
void addUpSite(SiteAssessment& assessment);
// The site's transmitters as the site rule weighs them (calc/headroom.h).
std::vector<SiteMember> siteMembers(const SiteAssessment& assessment);

// A ratio as the site shows it, a percentage: "61.6 %", or "more than 100 times" where the
// figure would not fit.
QString percentText(double numerator, double denominator, bool compliant,
                    const RegionalSymbols& symbols);
// The same of a transmitter's verdict, from its EIRP as written.
QString percentText(const ExposureVerdict& verdict, const RegionalSymbols& symbols);

// The site's verdict lines, general public then occupational: "General public: compliant (sum
// 0.616, 61.6 % of the limit)", "... further assessment needed (...)", or why there is no verdict;
// the sum and percentage rounded up from the exact sum. Empty lines for a site without
// transmitters.
std::array<VerdictLine, 2> siteVerdictLines(const Site& site, const SiteAssessment& assessment,
                                            const RegionalSymbols& symbols);
// The same for the open `site` with `changed` in place of the transmitter `row`, or after the last
// where `row` is their number, the others as `assessment` has them: a press weighed within the
// site without assessing every transmitter again.
std::array<VerdictLine, 2> siteVerdictLinesWith(const Site& site, const SiteAssessment& assessment,
                                                std::size_t row, const Transmitter& changed,
                                                const RegionalSymbols& symbols);

// The mark after an EIRP worked out from the transmitter's budget, and what it says.
inline constexpr char16_t kBudgetMark = u'\u2021';
QString budgetMarkNote();

// A transmitter's EIRP as the site shows it, in the regional format and with its digits as
// written where known, "1,004.7545726038318", followed by kBudgetMark when it comes from a
// budget.
QString eirpText(const Transmitter& transmitter, const RegionalSymbols& symbols);

// The budget's formula with its values and the EIRP, or empty without a budget.
QString budgetText(const Transmitter& transmitter, const RegionalSymbols& symbols);

// The site in k52-screen's input format: a header and one row per transmitter, with the columns
// it reads, so that `k52-screen --sites` gives the sums and verdicts the window shows. Every
// cell goes through k52-screen's writer; a number field is the number the window read, a text
// that would begin a spreadsheet formula is led by "'", and ranges 1 and 3, which take no
// frequency, are named in `frequency_range`.
QByteArray siteCsv(const Site& site, const SiteAssessment& assessment);

// Why a site cannot be exported (a transmitter that k52-screen would read differently), or empty.
QString exportProblem(const Site& site, const SiteAssessment& assessment);

} // namespace k52
