// SPDX-License-Identifier: Apache-2.0
#pragma once

// A site with several transmitters and its file: JSON, extension .k52site, format "k52-site"
// version 2 (docs/site-file.md; version 1, without budgets, is read too). A transmitter keeps its
// inputs, never its results, so that a site always shows what the core computes from them. Qt Core
// only, so that the fuzz build reads site files too.

#include "calc/choice.h"
#include "calc/linkbudget.h"
#include "calc/showresults.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <variant>
#include <vector>

namespace k52 {

inline constexpr int kSiteFileVersion = 2;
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

// What a report on the site records about itself, kept with the site; empty texts and missing
// coordinates are not written.
struct SiteDetails {
    QString reportNumber;
    QString revision;
    QString dateOfIssue; // ISO 8601 date, YYYY-MM-DD
    QString operatorName;
    QString siteAddress;
    std::optional<double> latitude;  // degrees, -90 to 90
    std::optional<double> longitude; // degrees, -180 to 180
    QString notes;

    bool isEmpty() const { return *this == SiteDetails{}; }
    friend bool operator==(const SiteDetails&, const SiteDetails&) = default;
};

struct Site {
    QString name;
    std::vector<Transmitter> transmitters;
    SiteDetails details;

    friend bool operator==(const Site&, const Site&) = default;
};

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
