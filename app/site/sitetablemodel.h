// SPDX-License-Identifier: Apache-2.0
#pragma once

// The open site and its table, one row per transmitter: the site, each transmitter's
// assessment and the site's sums, kept up to date change by change. A change touches what it
// changes: replacing a transmitter assesses that one again and adds the sums up, a move swaps
// two rows, and only a new site resets the table.

#include "app/site/siteassessment.h"
#include "app/site/sitefile.h"
#include "calc/resultformat.h"

#include <QAbstractTableModel>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace k52 {

// One change to a site; applied, it gives the change that takes it back.
struct SiteEdit {
    enum class Kind { replace, insert, remove, swap, details };
    Kind kind = Kind::replace;
    std::size_t row = 0;     // the transmitter replaced, inserted, removed, or swapped
    std::size_t other = 0;   // the row swapped with `row`
    Transmitter transmitter; // replace, insert: the new transmitter
    ReportDetails details;   // details: the new details
};

} // namespace k52

class SiteTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        kLabel,
        kFrequency,
        kAccessibility,
        kDirectivity,
        kPublicThreshold,
        kOccupationalThreshold,
        kEirp,
        kPublicRatio,
        kOccupationalRatio,
        kPublicHeadroom,
        kOccupationalHeadroom,
        kColumnCount
    };

    SiteTableModel(const k52::SiteCaptions& captions, QObject* parent);

    const k52::Site& site() const { return site_; }
    const k52::SiteAssessment& assessment() const { return assessment_; }
    // Counts the site's changes (opens and edits), so that a caller can tell it changed without
    // comparing every transmitter.
    std::uint64_t changes() const { return changes_; }
    const k52::RegionalSymbols& symbols() const { return symbols_; }

    // A site in place of the open one: the one reset of the table.
    void setSite(k52::Site site);
    // The name is not shown in the table.
    void setName(const QString& name) { site_.name = name; }
    k52::SiteEdit apply(k52::SiteEdit edit);

    // The row whose inputs the calculator holds for editing, drawn in bold.
    void setEditing(std::optional<std::size_t> row);

    // A row whose press gives messages in place of thresholds: they span both threshold columns.
    bool hasMessages(std::size_t row) const;
    // A row whose press uses one of the two corrected formula cells.
    bool usesCorrectedCell(std::size_t row) const;
    bool anyCorrectedCell() const { return correctedRows_ > 0; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QString text(std::size_t row, int column) const;
    QString toolTip(std::size_t row, int column) const;
    void rowChanged(std::size_t row);
    void assessRow(std::size_t row);
    void forgetRow(std::size_t row);
    void addUp();

    k52::SiteCaptions captions_;
    k52::Site site_;
    k52::SiteAssessment assessment_;
    k52::RegionalSymbols symbols_;
    std::optional<std::size_t> editing_;
    std::size_t correctedRows_ = 0;
    std::uint64_t changes_ = 0;
};

// A number in the regional format, always positional: "1,000,000,000,000,000", never "1e+15".
QString regionalNumber(double value, const k52::RegionalSymbols& symbols);
