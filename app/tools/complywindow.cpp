// SPDX-License-Identifier: Apache-2.0
// The "What would make it comply" window: a value's compliant sets, its chart, and a chosen
// value put back into the pages.
#include "app/tools/complywindow.h"

#include "app/tools/compliancechart.h"
#include "app/window/dialogs.h"
#include "app/window/utf8text.h"
#include "calc/headroom.h"
#include "calc/pressrecord.h"
#include "calc/ratiofigure.h"
#include "calc/showresults.h"
#include "calc/thresholds.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// The thresholds are worked out at this many values along the axis, whatever the width of the
// chart on the screen.
constexpr int kChartPoints = 1000;

// Anything but Yes counts as a refusal, so the caller leaves the pages as they are.
bool askToPut(QWidget* parent, const QString& question) {
    return k52::dialogs().ask(parent,
                              {QMessageBox::Question, QStringLiteral("What would make it comply"),
                               question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
                               QMessageBox::No}) == QMessageBox::Yes;
}

// The text format is plain because Qt would otherwise guess it from the content: the heading takes
// in a name handed over by the caller, and a "<" in it must show as typed. The texts can be
// selected so that figures can be copied out.
QLabel* wrappingLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// "23.41 m", "5.00°".
QString valueWithUnit(k52::Field field, const QString& value) {
    const k52::Quantity quantity = k52::quantityOf(field);
    // The degree sign follows its figure directly; other units are set off by a space.
    return value + (quantity.unit == "deg" ? QStringLiteral("\u00B0")
                                           : QStringLiteral(" ") + k52::fromUtf8(quantity.unit));
}

// "h = 23.41 m", "α = 5.00°".
QString valueWithSymbol(k52::Field field, const QString& value) {
    return k52::fromUtf8(k52::quantityOf(field).symbol) + QStringLiteral(" = ") +
           valueWithUnit(field, value);
}

// "General public: an EIRP up to 44,770.86 W keeps the site compliant", from plain cents.
QString siteHeadroomText(const char* group, const std::optional<std::string>& headroom,
                         const k52::RegionalSymbols& symbols) {
    // No headroom means that no EIRP of this transmitter helps, so the sentence names the cause
    // and gives no figure.
    if (!headroom) {
        return QStringLiteral("%1: no EIRP keeps the site compliant; the other transmitters "
                              "reach its limit already")
            .arg(QLatin1String(group));
    }
    return QStringLiteral("%1: an EIRP up to %2 W keeps the site compliant")
        .arg(QLatin1String(group), k52::fromUtf8(k52::regionalFigure(*headroom, symbols)));
}

} // namespace

// Builds the widgets and their connections, then leaves all the content to setProblem. whose_ and
// site_ are set first because setProblem and showField read them; without a site the thresholds
// are charted as they are.
ComplyWindow::ComplyWindow(const k52::SolveProblem& problem, const k52::RegionalSymbols& symbols,
                           const QString& whose, QWidget* parent,
                           const std::optional<WithinSite>& site)
    : QDialog(parent), whose_(whose), site_(site) {
    setObjectName(QStringLiteral("complyWindow"));
    setWindowTitle(QStringLiteral("What would make it comply"));

    heading_ = wrappingLabel(QStringLiteral("complyHeading"), this);
    publicHeadroom_ = wrappingLabel(QStringLiteral("publicHeadroom"), this);
    occupationalHeadroom_ = wrappingLabel(QStringLiteral("occupationalHeadroom"), this);

    auto* fieldLabel = new QLabel(QStringLiteral("&Value to vary:"), this);
    fieldLabel->setObjectName(QStringLiteral("fieldLabel"));
    fieldBox_ = new QComboBox(this);
    fieldBox_->setObjectName(QStringLiteral("fieldBox"));
    fieldBox_->setAccessibleName(QStringLiteral("Value to vary"));
    fieldLabel->setBuddy(fieldBox_);
    auto* fieldRow = new QHBoxLayout;
    fieldRow->addWidget(fieldLabel);
    fieldRow->addWidget(fieldBox_, 1);

    chart_ = new ComplianceChart(this);
    chart_->setObjectName(QStringLiteral("complianceChart"));
    auto* chartHint = wrappingLabel(QStringLiteral("chartHint"), this);
    chartHint->setText(QStringLiteral(
        "Click the chart, or move along it with the arrow keys and press Enter, to put a value "
        "into the pages. Hatched: where the group complies."));

    publicSet_ = wrappingLabel(QStringLiteral("publicSet"), this);
    occupationalSet_ = wrappingLabel(QStringLiteral("occupationalSet"), this);
    rangeNote_ = wrappingLabel(QStringLiteral("rangeNote"), this);
    status_ = wrappingLabel(QStringLiteral("complyStatus"), this);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->setObjectName(QStringLiteral("complyButtons"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(publicHeadroom_);
    layout->addWidget(occupationalHeadroom_);
    layout->addLayout(fieldRow);
    layout->addWidget(chart_, 1);
    layout->addWidget(chartHint);
    layout->addWidget(publicSet_);
    layout->addWidget(occupationalSet_);
    layout->addWidget(rangeNote_);
    layout->addWidget(status_);
    layout->addWidget(buttons);

    // The box gives -1 when it has no current row, which must not be used as an index. The rows
    // stand in the order of fields_, so a row number finds its value directly.
    connect(fieldBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) {
            showField(fields_[static_cast<std::size_t>(index)]);
        }
    });
    connect(chart_, &ComplianceChart::stepChosen, this, &ComplyWindow::stepChosen);
    // The window deletes itself when closed, so it has to be created with new, and a pointer kept
    // to it elsewhere does not outlive the closing.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(720, 720);
    // Comes last, since it writes to the labels, the box and the chart made above. It ends in
    // fieldShown, which a creator cannot yet be connected to: the first showing has to be read
    // from the window after construction.
    setProblem(problem, symbols);
}

void ComplyWindow::setProblem(const k52::SolveProblem& problem,
                              const k52::RegionalSymbols& symbols) {
    // The value on show stays where the cell still uses it; h otherwise, which every cell uses.
    const k52::Field shown = fields_.empty() ? k52::Field::h_txt : field();
    problem_ = problem;
    symbols_ = symbols;
    // Replaced only after `shown` was read: field() looks up the box's row in this list, and until
    // the box is refilled below, its rows are still those of the previous cell.
    fields_ = k52::fieldsUsed(problem.selection);
    // The EIRP as written where the double would show other digits than those weighed.
    const QString eirp = QString::fromStdString(
        problem.eirpWritten.empty() ? k52::formatReadNumber(problem.eirp, symbols)
                                    : k52::regionalFigure(problem.eirpWritten, symbols));
    // Both arguments go into one call of arg, which fills the places in a single pass, so a "%2"
    // within the name in whose_ is not taken for the place of the EIRP.
    heading_->setText(
        site_ ? QStringLiteral("For the inputs of %1 and an EIRP of %2 W within its site, the "
                               "other transmitters held: the EIRP each exposure group allows it "
                               "with the site still compliant, and the values of each input, the "
                               "others held, at which the site complies. Charted: its thresholds "
                               "times what the other transmitters leave of the site's limit.")
                    .arg(whose_, eirp)
              : QStringLiteral("For the inputs of %1 and an EIRP of %2 W: the EIRP each exposure "
                               "group allows, and the values of each input, the others held, at "
                               "which it complies.")
                    .arg(whose_, eirp));
    const std::optional<k52::ThresholdCandidates> candidates =
        k52::computeThresholdCandidates(problem.selection, problem.inputs);
    const std::optional<k52::ThresholdResults> results =
        candidates ? k52::thresholdsOf(*candidates) : std::nullopt;
    // Emptied first, so that inputs without thresholds leave both lines blank and not with the
    // figures of the problem before.
    publicHeadroom_->clear();
    occupationalHeadroom_->clear();
    // A site's headroom arrives worked out, as text, with the general public at 0 and the
    // occupational group at 1. Only a transmitter or press weighed by itself has it computed here,
    // from its own thresholds.
    if (site_) {
        publicHeadroom_->setText(siteHeadroomText("General public", site_->headroom[0], symbols));
        occupationalHeadroom_->setText(
            siteHeadroomText("Occupational", site_->headroom[1], symbols));
    } else if (results) {
        publicHeadroom_->setText(QString::fromStdString(k52::headroomText(
            "General public",
            k52::eirpHeadroom(problem, k52::ExposureGroup::generalPublic, results->generalPublic),
            symbols)));
        occupationalHeadroom_->setText(QString::fromStdString(k52::headroomText(
            "Occupational",
            k52::eirpHeadroom(problem, k52::ExposureGroup::occupational, results->occupational),
            symbols)));
    }
    {
        // Clearing the box moves its current row to -1, and the first item added moves it to 0.
        // Unblocked, that would run showField on a half-filled box. The braces end the blocking as
        // soon as the box is full.
        const QSignalBlocker quiet(fieldBox_);
        fieldBox_->clear();
        for (const k52::Field used : fields_) {
            const k52::Quantity quantity = k52::quantityOf(used);
            fieldBox_->addItem(k52::fromUtf8(quantity.symbol) + QStringLiteral(", ") +
                               k52::fromUtf8(quantity.description));
        }
    }
    const bool keeps = std::find(fields_.begin(), fields_.end(), shown) != fields_.end();
    // The fallback has to be in fields_ as well: otherwise the search below ends past the last
    // row, and showField returns without showing anything.
    const k52::Field next = keeps ? shown : k52::Field::h_txt;
    {
        const QSignalBlocker quiet(fieldBox_);
        fieldBox_->setCurrentIndex(
            static_cast<int>(std::find(fields_.begin(), fields_.end(), next) - fields_.begin()));
    }
    // Called directly because the box cannot be relied on to signal: after the refill it stands at
    // row 0, so choosing row 0 again changes nothing, yet the sets must still follow the new
    // problem.
    showField(next);
}

k52::Field ComplyWindow::field() const {
    // A box without a current row gives -1, which is read as the first value. fields_ must not be
    // empty here, which is why setProblem checks that before its first call.
    return fields_[static_cast<std::size_t>(std::max(0, fieldBox_->currentIndex()))];
}

// Works for both ways in, the user's choice in the box and a call from code. If the box stands
// elsewhere, the first pass only moves it, and the signal starts a second pass in which the row
// agrees and the work is done, so that one change gives one computation and one fieldShown. A
// value the cell does not use is ignored.
void ComplyWindow::showField(k52::Field field) {
    const auto at = std::find(fields_.begin(), fields_.end(), field);
    if (at == fields_.end()) {
        return;
    }
    const int index = static_cast<int>(at - fields_.begin());
    if (fieldBox_->currentIndex() != index) {
        fieldBox_->setCurrentIndex(index); // comes back here through the box's signal
        return;
    }
    // Kept as a member because stepChosen later turns a step into a value by the range of these
    // sets.
    sets_ = k52::compliantSets(problem_, field);
    k52::ChartData data = k52::chartData(problem_, field, sets_, kChartPoints, symbols_);
    if (site_) {
        // Only the charted thresholds are scaled. With a site, problem_ is already the
        // transmitter's share of it, so the sets are where the site complies and must not be
        // scaled again.
        k52::scaleToShare(data, site_->left);
    }
    chart_->setData(std::move(data));
    publicSet_->setText(k52::setLine(0, sets_[0], field, symbols_));
    occupationalSet_->setText(k52::setLine(1, sets_[1], field, symbols_));
    // The general public's range speaks for both groups, here and in stepChosen.
    const k52::SearchRange& range = sets_[0].range;
    const k52::Quantity quantity = k52::quantityOf(field);
    // stepText takes the mark as a single character, so the separator must not be empty.
    const char mark = symbols_.decimalSeparator.front();
    rangeNote_->setText(
        QStringLiteral("Searched: %1 from %2 to %3, at the precision shown; every bound stated "
                       "is a value at which the group complies, rounded to the safe side.")
            .arg(k52::fromUtf8(quantity.symbol),
                 QString::fromStdString(k52::stepText(range, range.low, mark)),
                 valueWithUnit(field,
                               QString::fromStdString(k52::stepText(range, range.high, mark)))));
    chart_->setAccessibleName(QStringLiteral("Chart of the thresholds against ") +
                              k52::fromUtf8(quantity.symbol));
    // setsText reads the two labels, so they have to be filled before this.
    chart_->setAccessibleDescription(setsText());
    status_->clear();
    // Sent last, when the labels, the chart and its description agree, so that a listener can read
    // any of them.
    emit fieldShown();
}

// Taken from the labels and not worked out again, so the description cannot differ from what is on
// the screen.
QString ComplyWindow::setsText() const {
    return k52::setsText({publicSet_->text(), occupationalSet_->text()});
}

// The chart reports only a step of the search range. It is turned into text here, confirmed by the
// user and sent out by valueChosen; the window itself does not touch the pages.
void ComplyWindow::stepChosen(std::int64_t step) {
    const k52::Field chosen = field();
    const k52::SearchRange& range = sets_[0].range;
    // The pages read "," and "." alike; the regional mark reads as the user expects.
    const char mark = symbols_.decimalSeparator == "," ? ',' : '.';
    const QString text = QString::fromStdString(k52::stepText(range, step, mark));
    const QString shown = valueWithSymbol(chosen, text);
    if (!askToPut(this, QStringLiteral("Put %1 into the pages? The results then need \"Show "
                                       "results\" again.")
                            .arg(shown))) {
        return;
    }
    // The signal goes before the note: a listener that calls setProblem or showField in answer
    // clears status_, and would wipe out a note written earlier.
    emit valueChosen(text);
    status_->setText(shown + QStringLiteral(" is in the pages: press \"Show results\" to check."));
}
