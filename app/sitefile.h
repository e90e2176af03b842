// SPDX-License-Identifier: Apache-2.0
#pragma once

// A site with several transmitters and its file: JSON, extension .k52site, format "k52-site"
// version 1 (docs/site-file.md). A transmitter keeps its inputs, never its results, so that a
// site always shows what the core computes from them. Qt Core only, so that the fuzz build
// reads site files too.

#include "calc/choice.h"
#include "calc/showresults.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <variant>
#include <vector>

namespace k52 {

inline constexpr int kSiteFileVersion = 1;
inline constexpr int kSiteNameMaxLength = 200;
inline constexpr int kTransmitterLabelMaxLength = 100;

struct Transmitter {
    QString label;
    choice selection;                        // every field from 1 up
    std::array<QString, kFieldCount> fields; // the number texts as entered, by k52::Field
    double eirpW = 0.0;                      // finite, not negative
    // The EIRP as typed, in the form the core reads ('.' as the decimal point, no group marks),
    // where it has more digits than eirpW holds: the verdicts are taken on its digits. Empty
    // otherwise, and in a site read from a file, which keeps the double.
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

// The site as a site file's bytes, UTF-8 JSON.
QByteArray siteFileBytes(const Site& site);

// Reads a site file's bytes: the site, or what is wrong, led by the JSON path of the value
// ("transmitters[2].fields.h: ..."). Checks everything, so that a site read is one the window
// could have written (apart from number texts, which are judged when the site is shown).
std::variant<Site, QString> readSiteFile(const QByteArray& bytes);

} // namespace k52
