// SPDX-License-Identifier: Apache-2.0
// The open site's table model: a row per transmitter, kept up to date change by change.
#include "app/site/sitetablemodel.h"

#include "app/widgets/plaintooltip.h"
#include "app/window/localesymbols.h"
#include "app/window/utf8text.h"
#include "calc/numberreading.h"
#include "calc/ratiofigure.h"
#include "calc/thresholds.h"

#include <QFont>
#include <QLocale>
#include <QStringList>

#include <array>
#include <charconv>
#include <string>
#include <utility>

namespace {

const QString& correctedNote() {
    static const QString note =
        QStringLiteral("Corrected formula: the published cell overstates this threshold; see "
                       "the report");
    return note;
}

// Marks the thresholds a corrected formula cell gave; the note under the table explains it.
constexpr char16_t kCorrectedMark = u'\u2020';

// The one test behind both the mark on the thresholds and the count of corrected rows, so that the
// two agree; it is a plain function so that it can be handed to count_if.
bool correctedCell(const k52::Transmitter& transmitter) {
    return k52::usesCorrectedCell(transmitter.selection);
}

} // namespace

// Writes the digits first in the C form and then puts in the region's signs. With a comma for
// groups and a point for decimals, 1234.5 has "1234" grouped to "1,234", then the point, then "5".
QString regionalNumber(double value, const k52::RegionalSymbols& symbols) {
    // The shortest digits that read back as the value, positional: 309 digits at most.
    std::array<char, 400> buffer;
    const auto end =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed)
            .ptr;
    std::string_view digits(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    std::string out;
    // Negative zero is written "-0" by to_chars. The sign is cut off in any case but put back only
    // for a value other than zero, so it shows as 0.
    if (digits.starts_with('-')) {
        digits.remove_prefix(1);
        if (value != 0.0) {
            out = symbols.minusSign;
        }
    }
    // A whole number has no point; the position is then npos, the group takes all the digits and
    // no separator is added.
    const std::size_t point = digits.find('.');
    out += k52::groupIntegerDigits(digits.substr(0, point), symbols);
    if (point != std::string_view::npos) {
        out += symbols.decimalSeparator;
        out += digits.substr(point + 1);
    }
    return k52::fromUtf8(out);
}

SiteTableModel::SiteTableModel(const k52::SiteCaptions& captions, QObject* parent)
    : QAbstractTableModel(parent), captions_(captions), symbols_(localeSymbols(QLocale())) {}

// Replaces everything at once under a model reset, so views drop what they held. The edited row is
// cleared because its number referred to the site before.
void SiteTableModel::setSite(k52::Site site) {
    beginResetModel();
    ++changes_;
    site_ = std::move(site);
    symbols_ = localeSymbols(QLocale());
    editing_.reset();
    assessment_ = k52::assessSite(site_);
    // Counted in full only here; afterwards assessRow and forgetRow keep the count up to date one
    // row at a time.
    correctedRows_ = static_cast<std::size_t>(
        std::count_if(site_.transmitters.begin(), site_.transmitters.end(), correctedCell));
    endResetModel();
}

// Carries out one edit, assesses only the row it touches and returns the edit that undoes it:
// inserting at row 2 returns removing row 2. The row must exist, except that an insertion may also
// name the row just past the end.
k52::SiteEdit SiteTableModel::apply(k52::SiteEdit edit) {
    using Kind = k52::SiteEdit::Kind;
    ++changes_;
    symbols_ = localeSymbols(QLocale());
    std::vector<k52::Transmitter>& transmitters = site_.transmitters;
    const auto at = static_cast<std::ptrdiff_t>(edit.row);
    const int row = static_cast<int>(edit.row);
    k52::SiteEdit inverse = edit;
    switch (edit.kind) {
    case Kind::replace:
        // Has to come before the swap, as it looks at the transmitter that is leaving; assessRow
        // then counts the one that took its place.
        forgetRow(edit.row);
        // The inverse began as a copy of the edit, so the swap puts the new transmitter in the
        // table and leaves the old one in the inverse.
        std::swap(transmitters[edit.row], inverse.transmitter);
        assessRow(edit.row);
        rowChanged(edit.row);
        break;
    case Kind::insert:
        beginInsertRows({}, row, row);
        transmitters.insert(transmitters.begin() + at, std::move(edit.transmitter));
        // An empty assessment is inserted first so that both lists have the same length and
        // assessRow has a place to write to. All of it happens before endInsertRows, after which
        // views may ask for the row.
        assessment_.transmitters.insert(assessment_.transmitters.begin() + at,
                                        k52::TransmitterAssessment{});
        assessRow(edit.row);
        endInsertRows();
        inverse.kind = Kind::remove;
        inverse.transmitter = {};
        break;
    case Kind::remove:
        beginRemoveRows({}, row, row);
        // Taken off the count before the transmitter is moved into the inverse, since a moved-from
        // one can no longer tell whether its cell was corrected.
        forgetRow(edit.row);
        inverse.kind = Kind::insert;
        inverse.transmitter = std::move(transmitters[edit.row]);
        transmitters.erase(transmitters.begin() + at);
        assessment_.transmitters.erase(assessment_.transmitters.begin() + at);
        endRemoveRows();
        break;
    case Kind::swap:
        std::swap(transmitters[edit.row], transmitters[edit.other]);
        // The assessments move along with their transmitters, so neither row is assessed again and
        // the count of corrected rows stays as it is.
        std::swap(assessment_.transmitters[edit.row], assessment_.transmitters[edit.other]);
        rowChanged(edit.row);
        rowChanged(edit.other);
        std::swap(inverse.row, inverse.other); // so that the undone move ends where it began
        break;
    case Kind::details:
        std::swap(site_.details, inverse.details);
        break;
    }
    // Runs after every kind of edit, once both lists are in their final state, so the site's sums
    // and headrooms match the rows.
    addUp();
    return inverse;
}

void SiteTableModel::setEditing(std::optional<std::size_t> row) {
    if (row == editing_) {
        return;
    }
    const std::optional<std::size_t> before = std::exchange(editing_, row);
    // Both the row that loses the bold font and the one that gains it must be redrawn. The bounds
    // are checked because the earlier row may have been removed meanwhile.
    for (const std::optional<std::size_t>& changed : {before, row}) {
        if (changed && *changed < site_.transmitters.size()) {
            rowChanged(*changed);
        }
    }
}

void SiteTableModel::rowChanged(std::size_t row) {
    const int r = static_cast<int>(row);
    // No roles are named, which tells views that every role of the row may have changed, the font
    // included.
    emit dataChanged(index(r, 0), index(r, kColumnCount - 1));
}

// Adds to the corrected count without taking the old row off, so a row already counted must go
// through forgetRow first, or it counts twice.
void SiteTableModel::assessRow(std::size_t row) {
    const k52::Transmitter& transmitter = site_.transmitters[row];
    assessment_.transmitters[row] = k52::assessTransmitter(transmitter);
    correctedRows_ += correctedCell(transmitter) ? 1 : 0;
}

void SiteTableModel::forgetRow(std::size_t row) {
    correctedRows_ -= correctedCell(site_.transmitters[row]) ? 1 : 0;
}

// Works from the assessments already stored, so one edit does not assess the other transmitters
// again.
void SiteTableModel::addUp() {
    k52::addUpSite(assessment_);
    // Each transmitter's headroom depends on every other one.
    if (const int rows = rowCount(); rows > 0) {
        // Names one block of cells from the first headroom column to the last, so the two columns
        // must keep this order. With no rows there is no valid index to give, hence the check.
        emit dataChanged(index(0, kPublicHeadroom), index(rows - 1, kOccupationalHeadroom));
    }
}

bool SiteTableModel::hasMessages(std::size_t row) const {
    return !assessment_.transmitters[row].outcome.results;
}

bool SiteTableModel::usesCorrectedCell(std::size_t row) const {
    return correctedCell(site_.transmitters[row]);
}

int SiteTableModel::rowCount(const QModelIndex& parent) const {
    // A table has no rows below a cell, so a valid parent gives 0, as Qt's views expect.
    return parent.isValid() ? 0 : static_cast<int>(site_.transmitters.size());
}

int SiteTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

Qt::ItemFlags SiteTableModel::flags(const QModelIndex&) const {
    // Cells are not editable in place; changes reach the model through apply.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// The columns in the switch can be shown whether or not the transmitter was assessed. The
// thresholds and ratios come after it, since they need results.
QString SiteTableModel::text(std::size_t row, int column) const {
    const k52::Transmitter& t = site_.transmitters[row];
    const k52::TransmitterAssessment& a = assessment_.transmitters[row];
    switch (column) {
    case kLabel:
        return t.label;
    case kFrequency: {
        QString shown = captions_.ranges[static_cast<std::size_t>(t.selection.frequencyRange - 1)];
        if (t.selection.frequencyRange == 2) {
            const QString& typed = t.fields[static_cast<std::size_t>(k52::Field::freq)];
            const std::optional<double> value = k52::readFieldValue(typed.toStdString());
            // A frequency that reads is written in the regional format; one that does not is shown
            // exactly as typed.
            shown += QStringLiteral(", ") + (value ? regionalNumber(*value, symbols_) : typed) +
                     QStringLiteral(" MHz");
        }
        return shown;
    }
    case kAccessibility:
        return QString::number(t.selection.accessibilityCategory);
    case kDirectivity:
        return QString::number(t.selection.directivityCategory);
    case kPublicHeadroom:
    case kOccupationalHeadroom: {
        const auto& headroom = assessment_.headroom[row][column == kPublicHeadroom ? 0 : 1];
        return headroom ? k52::fromUtf8(k52::regionalFigure(*headroom, symbols_))
                        : QStringLiteral("none");
    }
    case kEirp:
        // A no-break space joins the mark to the figure, so that the two are not parted at a line
        // end.
        return t.budget
                   ? regionalNumber(t.eirpW, symbols_) + QChar(u'\u00A0') + QChar(k52::kBudgetMark)
                   : regionalNumber(t.eirpW, symbols_);
    default:
        break;
    }
    const auto& results = a.outcome.results;
    if (!results) {
        // Without results the messages take the general public threshold's cell and the other
        // columns that depend on results stay blank.
        if (column != kPublicThreshold) {
            return {};
        }
        QStringList messages;
        for (const k52::Message& message : a.outcome.messages) {
            messages << k52::fromUtf8(message.text);
        }
        return messages.join(QStringLiteral("; "));
    }
    if (column == kPublicThreshold || column == kOccupationalThreshold) {
        const double threshold =
            column == kPublicThreshold ? results->generalPublic : results->occupational;
        QString shown = k52::fromUtf8(k52::formatThreshold(threshold, symbols_));
        if (correctedCell(t)) {
            shown += QLatin1Char(' ') + QChar(kCorrectedMark);
        }
        return shown;
    }
    // Only the two ratio columns are left at this point. The verdict is dereferenced on the
    // strength of the results checked above.
    const int group = column == kPublicRatio ? 0 : 1;
    const auto& verdict = *a.verdicts[group];
    if (!verdict.ratio) {
        return QStringLiteral("no finite ratio");
    }
    return k52::percentText(verdict, symbols_);
}

QString SiteTableModel::toolTip(std::size_t row, int column) const {
    const k52::Transmitter& t = site_.transmitters[row];
    if (column == kDirectivity) {
        return captions_.antennas[static_cast<std::size_t>(t.selection.directivityCategory - 1)];
    }
    if (column == kEirp && t.budget) {
        return k52::budgetText(t, symbols_);
    }
    const QString shown = text(row, column);
    const bool threshold = column == kPublicThreshold || column == kOccupationalThreshold;
    // A row with messages shows them in the threshold column, so a note on a corrected threshold
    // would have nothing to refer to there.
    if (threshold && correctedCell(t) && !hasMessages(row)) {
        return shown + QLatin1Char('\n') + correctedNote();
    }
    return shown; // the whole text where the column elides it
}

QVariant SiteTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const auto row = static_cast<std::size_t>(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return text(row, column);
    case Qt::ToolTipRole:
        return k52::plainToolTip(toolTip(row, column));
    case Qt::TextAlignmentRole: {
        // Numbers are set to the right and the categories in the centre, but messages in the
        // threshold column are prose and stay left. The test below relies on all columns from
        // kPublicThreshold onwards holding numbers.
        const bool message = hasMessages(row) && column == kPublicThreshold;
        const Qt::Alignment alignment = column == kAccessibility || column == kDirectivity
                                            ? Qt::AlignCenter
                                        : column >= kPublicThreshold && !message ? Qt::AlignRight
                                                                                 : Qt::AlignLeft;
        return QVariant::fromValue(alignment | Qt::AlignVCenter);
    }
    case Qt::FontRole:
        // An empty editing_ equals no row, so nothing is bold while no transmitter is being
        // edited.
        if (editing_ == row) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

QVariant SiteTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        // The base class numbers the rows from 1, which matches the numbers in the report's table.
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // Short titles in two lines, so that every column fits a window 960 pixels wide; the tooltip
    // names each in full.
    struct Title {
        const char* shown;
        const char* full;
    };
    // The entries are picked by column number, so their order must follow the column constants. A
    // missing one would still compile and leave the last titles null.
    static constexpr std::array<Title, kColumnCount> titles = {{
        {"Transmitter", "Transmitter"},
        {"Frequency", "Frequency range, and the precise frequency in 400 - 2 000 MHz"},
        {"Acc.", "Accessibility category"},
        {"Dir.", "Directivity category"},
        {"Gen. public\nthreshold [W]", "General public threshold [W]"},
        {"Occupational\nthreshold [W]", "Occupational threshold [W]"},
        {"EIRP [W]", "EIRP [W]"},
        {"Gen. public\nEIRP / thr.", "General public EIRP / threshold"},
        {"Occupational\nEIRP / thr.", "Occupational EIRP / threshold"},
        {"Gen. public\nheadroom [W]",
         "General public headroom [W]: the largest EIRP this transmitter could have with the "
         "site still compliant, the others held, rounded down to the cent"},
        {"Occupational\nheadroom [W]",
         "Occupational headroom [W]: the largest EIRP this transmitter could have with the site "
         "still compliant, the others held, rounded down to the cent"},
    }};
    const Title& title = titles[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole) {
        return QString::fromUtf8(title.shown);
    }
    if (role == Qt::ToolTipRole) {
        return QString::fromUtf8(title.full);
    }
    return {};
}
