// SPDX-License-Identifier: Apache-2.0
#pragma once

// Tools (app/tools/): windows of their own beside the design's window, opened from it: "What would
// make it comply" (this header and compliancechart.h) and "EIRP from transmitter power"
// (eirpbudgetdialog.h, and eirpbudgetbutton.h, the button beside the EIRP that opens it).
//
// "What would make it comply": for the inputs of a press and an installation's EIRP, the
// headroom of each exposure group, and for each value the formula cell uses, the others held,
// where each group complies, charted (app/tools/compliancechart.h) and written out. A value chosen
// on the chart can be put back into the pages, which makes the results stale as any edit does.

#include "calc/compliantrange.h"
#include "calc/field.h"
#include "calc/resultformat.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ComplianceChart;
class QComboBox;
class QLabel;

class ComplyWindow : public QDialog {
    Q_OBJECT

public:
    // A transmitter weighed within its site (siteShareOf): per group what the other transmitters
    // leave of the site's limit, by which the thresholds are charted, and the largest EIRP in
    // plain cents with which the site still complies (siteEirpHeadrooms), none where there is none.
    struct WithinSite {
        std::array<double, k52::kExposureGroups> left{};
        std::array<std::optional<std::string>, k52::kExposureGroups> headroom;
    };

    // `whose` names whose values these are: "the last press", "transmitter LTE 1800". With
    // `site`, `problem` is the transmitter's share of it, and the sets are where the site complies.
    ComplyWindow(const k52::SolveProblem& problem, const k52::RegionalSymbols& symbols,
                 const QString& whose, QWidget* parent = nullptr,
                 const std::optional<WithinSite>& site = std::nullopt);

    // Another press or EIRP: the headroom, the values to vary and the sets follow it.
    void setProblem(const k52::SolveProblem& problem, const k52::RegionalSymbols& symbols);
    // Shows the sets and the chart of `field`, one of those the formula cell uses.
    void showField(k52::Field field);
    k52::Field field() const;
    const k52::SolveProblem& problem() const { return problem_; }
    // Both groups' sets in words, as the chart's accessible description gives them.
    QString setsText() const;

signals:
    // The user chose to put `text` (the value as it is typed) into the field() on show.
    void valueChosen(const QString& text);
    // The sets and the chart of field() are on show.
    void fieldShown();

private:
    void stepChosen(std::int64_t step);

    QString whose_;
    std::optional<WithinSite> site_;
    k52::SolveProblem problem_;
    k52::RegionalSymbols symbols_;
    std::vector<k52::Field> fields_; // those the cell uses, in reading order
    std::array<k52::CompliantSet, k52::kExposureGroups> sets_;

    QLabel* heading_ = nullptr;              // whose values, and the EIRP
    QLabel* publicHeadroom_ = nullptr;       // "General public: an EIRP below ... complies; ..."
    QLabel* occupationalHeadroom_ = nullptr; // the same for the occupational threshold
    QComboBox* fieldBox_ = nullptr;          // "Value to vary:"
    ComplianceChart* chart_ = nullptr;       // the thresholds against the value
    QLabel* publicSet_ = nullptr;            // "General public complies at: ..."
    QLabel* occupationalSet_ = nullptr;      // "Occupational complies at: ..."
    QLabel* rangeNote_ = nullptr;            // the search range and the rounding
    QLabel* status_ = nullptr;               // what was put into the pages
};
