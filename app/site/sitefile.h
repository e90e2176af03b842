// SPDX-License-Identifier: Apache-2.0
#pragma once

// A site with several transmitters and its file: JSON, extension .k52site, format "k52-site"
// version 2 (docs/site-file.md; version 1, without budgets, is read too). A transmitter keeps its
// inputs, never its results, so that a site always shows what the core computes from them. Qt Core
// only, so that the fuzz build reads site files too.

#include "calc/choice.h"
#include "calc/linkbudget.h"
#include "calc/showresults.h"

#include "app/report/reportdetails.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <variant>
#include <vector>

namespace k52 {

inline constexpr int kSiteFileVersion = 2;
// Far beyond any real site; a larger file is refused before it is parsed, or read.
inline constexpr qsizetype kMaxSiteFileBytes = 16 * 1024 * 1024;
// The longest texts the window takes, in UTF-16 code units as its fields count them; a site
// file holds no longer ones.
inline constexpr int kSiteNameMaxLength = 200;         // "Site:"
inline constexpr int kTransmitterLabelMaxLength = 100; // "Transmitter:"
inline constexpr int kDetailTextMaxLength = 200;       // a one-line field of "Report details…"
inline constexpr int kSiteAddressMaxLength = 500;      // "Site address:", a few lines
inline constexpr int kNotesMaxLength = 4000;           // "Notes:", about a page
inline constexpr int kFieldTextMaxLength = 32767;      // a number field, a line edit's own limit

struct Transmitter {
    QString label;
    choice selection;                        // every field from 1 up
    std::array<QString, kFieldCount> fields; // the number texts as entered, by k52::Field
    double eirpW = 0.0;                      // finite, not negative
    std::optional<EirpBudget> budget;        // what eirpW was worked out from, if it was
    // The EIRP as typed, in the form the core reads ('.' as the decimal point, no group marks),
    // where it has more digits than eirpW holds: the verdicts are taken on its digits. Empty
    // otherwise. A site file keeps it beside eirpW.
    QString eirpWritten;

    friend bool operator==(const Transmitter&, const Transmitter&) = default;
};

struct Site {
    QString name;
    std::vector<Transmitter> transmitters;
    // What a report on the site records about itself: the details a site file keeps
    // (kSiteDetailKeys); the assessor and the organisation belong to the user and stay empty.
    ReportDetails details;

    friend bool operator==(const Site&, const Site&) = default;
};

// How a site file keeps a report detail: a text of one line or of several, a date, or a
// coordinate.
enum class DetailKind { line, lines, date, latitude, longitude };

// A report detail a site file keeps, under "details": its key, the member of ReportDetails, and
// for a text its longest length. Reading, writing and the known-key check come from this table.
struct SiteDetailKey {
    const char* key;
    DetailKind kind;
    QString ReportDetails::*text = nullptr;
    std::optional<double> ReportDetails::*coordinate = nullptr;
    int maxLength = 0;
};

// Its size follows its rows, so that no row is left empty.
inline constexpr auto kSiteDetailKeys = std::to_array<SiteDetailKey>({
    {"reportNumber", DetailKind::line, &ReportDetails::reportNumber, nullptr, kDetailTextMaxLength},
    {"revision", DetailKind::line, &ReportDetails::revision, nullptr, kDetailTextMaxLength},
    {"dateOfIssue", DetailKind::date, &ReportDetails::dateOfIssue, nullptr, kDetailTextMaxLength},
    {"operator", DetailKind::line, &ReportDetails::operatorName, nullptr, kDetailTextMaxLength},
    {"siteAddress", DetailKind::lines, &ReportDetails::siteAddress, nullptr, kSiteAddressMaxLength},
    {"latitude", DetailKind::latitude, nullptr, &ReportDetails::latitude},
    {"longitude", DetailKind::longitude, nullptr, &ReportDetails::longitude},
    {"notes", DetailKind::lines, &ReportDetails::notes, nullptr, kNotesMaxLength},
});

// The details the site keeps of `details`: those of kSiteDetailKeys, the rest left empty.
ReportDetails siteDetailsOf(const ReportDetails& details);

// What a key of a site file holds, and so how the reader checks its value.
enum class SiteKeyKind {
    format,     // the text "k52-site"
    version,    // a whole number from `lowest` up to `highest`, this program's version
    text,       // a one-line text of at most `highest` characters
    lines,      // a text of several lines, of at most `highest` characters
    date,       // a text, YYYY-MM-DD
    fieldText,  // a number field's text as entered, of at most `highest` characters
    choice,     // a whole number from `lowest` to `highest`
    number,     // a finite number
    coordinate, // degrees from `lowest` to `highest`
    eirp,       // watts, not negative and below kEirpLimit
    digits,     // the EIRP's written digits, which must read as eirpW
    unit,       // the name of a unit
    object,
    list,
};

// A key a site file can hold: its name, what it holds and its limits (0 where it has none).
struct SiteFileKey {
    QString name;
    SiteKeyKind kind;
    int lowest = 0;
    int highest = 0;
};

// Every key of every object of a site file, from the tables its reader and writer work from:
// for the checks of the fuzz dictionary and of the format's description.
std::vector<SiteFileKey> siteFileKeys();

// The key of each number field in a site file's "fields" object.
QString fieldKey(Field field);

// The site as a site file's bytes, UTF-8 JSON. A control character that a pasted text brought
// into a one-line text is written as a space (as its field shows it), and direction controls
// are left out, so that the file opens again.
QByteArray siteFileBytes(const Site& site);

// Reads a site file's bytes: the site, or what is wrong, led by the JSON path of the value
// ("transmitters[2].fields.h: ..."). Checks everything, so that a site read is one the window
// could have written (apart from number texts, which are judged when the site is shown): no key
// twice, no text over its field's length, no control character (tab aside; line breaks in the
// site address and notes), no direction control (U+202A to U+202E, U+2066 to U+2069), no EIRP
// of kEirpLimit or more. A file that is not JSON is refused with the line and column of the
// fault.
std::variant<Site, QString> readSiteFile(const QByteArray& bytes);

} // namespace k52
