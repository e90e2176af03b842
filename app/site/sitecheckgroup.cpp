// SPDX-License-Identifier: Apache-2.0
// The site check group's controls and their layout, at the design's sizes and spacing.
#include "app/site/sitecheckgroup.h"

#include "app/site/sitefile.h"
#include "app/tools/eirpbudgetbutton.h"
#include "app/widgets/verdictlabel.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

namespace {

// The design's measures, in pixels: the group's inner margins, the field rows' indent, the
// columns of the two field rows, the heights of a field, a verdict line and a button.
constexpr QMargins kGroupMargins(12, 34, 12, 20);
// Indent and columns add up to 8 + 200 + 100 + 6 + 54 + 90 + 274 + 8 = 740 pixels; with the
// group's side margins of 12 each, the field rows need a group 764 wide. A change to one width
// moves that total.
constexpr int kFieldIndent = 8;
constexpr int kCaptionColumn = 200;     // "Site:", "EIRP of the installation:"
constexpr int kEirpColumn = 100;        // the EIRP field
constexpr int kUnitGap = 6;             // between the EIRP field and its unit
constexpr int kUnitColumn = 54;         // "[W]"; the place of a button that fills in the EIRP
constexpr int kTransmitterCaption = 90; // "Transmitter:"
constexpr int kTransmitterColumn = 274; // the transmitter field
constexpr int kRowGap = 8;
constexpr int kFieldHeight = 24;
constexpr int kLineHeight = 24;
constexpr int kButtonWidth = 121;
constexpr int kButtonHeight = 30;
constexpr int kButtonGap = 12;
// Above the verdict lines and between them: two lines spaced out, three packed.
constexpr int kTwoLinesTop = 14;
// Two lines take 14 + 24 + 4 + 24 = 66 pixels, three take 8 + 3 * 24 = 80, so the third line costs
// 14 more, not a whole line's height.
constexpr int kTwoLinesGap = 4;
constexpr int kThreeLinesTop = 8;
constexpr int kThreeLinesGap = 0;

// The parent owns the label. Plain text keeps Qt from guessing at rich text in the caption.
QLabel* caption(const QString& text, const QString& name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Fixes the height and leaves the width free: the site field stretches over its columns, while the
// constructor gives the other two fields a fixed width.
QLineEdit* field(const QString& name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFixedHeight(kFieldHeight);
    return edit;
}

VerdictLabel* verdictLine(const QString& emptyName, const QString& name, QWidget* parent) {
    auto* line = new VerdictLabel(emptyName, parent);
    line->setObjectName(name);
    // The line elides what does not fit; its text never widens the group.
    line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    line->setFixedHeight(kLineHeight);
    return line;
}

QPushButton* button(const QString& text, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFixedHeight(kButtonHeight);
    // Enter presses the focused button, as it does "Show results".
    b->setAutoDefault(true);
    return b;
}

} // namespace

// Created in the order Tab walks them.
SiteCheckGroup::SiteCheckGroup(QWidget* parent) : QGroupBox(QStringLiteral("Site check"), parent) {
    setObjectName(QStringLiteral("siteCheckGroup"));
    siteLabel_ = caption(QStringLiteral("Site:"), QStringLiteral("siteNameLabel"), this);
    siteField_ = field(QStringLiteral("siteNameField"), this);
    // The same limit the site file's reader puts on "site", so a name typed here is not refused as
    // too long when the file is read back. The transmitter's label below follows the same rule.
    siteField_->setMaxLength(k52::kSiteNameMaxLength);
    // The buddy ties the caption to its field, which assistive tools use to name the field.
    siteLabel_->setBuddy(siteField_);

    eirpLabel_ =
        caption(QStringLiteral("EIRP of the installation:"), QStringLiteral("eirpLabel"), this);
    eirpField_ = field(QStringLiteral("eirpField"), this);
    eirpField_->setFixedWidth(kEirpColumn);
    eirpField_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    eirpLabel_->setBuddy(eirpField_);
    eirpUnit_ = caption(QStringLiteral("[W]"), QStringLiteral("eirpUnitLabel"), this);
    eirpUnit_->setAccessibleDescription(QStringLiteral("Unit of the EIRP of the installation"));
    eirpBudgetButton_ = new EirpBudgetButton(eirpField_, this);
    eirpBudgetButton_->setObjectName(QStringLiteral("eirpBudgetButton"));
    eirpBudgetButton_->setFixedSize(kFieldHeight, kFieldHeight);

    transmitterLabel_ =
        caption(QStringLiteral("Transmitter:"), QStringLiteral("transmitterLabel"), this);
    transmitterField_ = field(QStringLiteral("transmitterField"), this);
    transmitterField_->setFixedWidth(kTransmitterColumn);
    transmitterField_->setMaxLength(k52::kTransmitterLabelMaxLength);
    transmitterField_->setPlaceholderText(QStringLiteral("e.g. LTE 1800 sector A"));
    transmitterLabel_->setBuddy(transmitterField_);

    publicVerdict_ = verdictLine(QStringLiteral("General public: no verdict"),
                                 QStringLiteral("publicVerdictLine"), this);
    occupationalVerdict_ = verdictLine(QStringLiteral("Occupational: no verdict"),
                                       QStringLiteral("occupationalVerdictLine"), this);
    siteVerdict_ =
        verdictLine(QStringLiteral("Site: no verdict"), QStringLiteral("siteVerdictLine"), this);
    // Starts hidden, matching the two-line spacing that verdictLines_ is given below;
    // showVerdicts() changes visibility and spacing together.
    siteVerdict_->hide();

    addToSiteButton_ =
        button(QStringLiteral("Add to site"), QStringLiteral("addToSiteButton"), this);
    // The group never enables this button, "Save report" or "Print" itself; that is left to the
    // code that gets them through the accessors.
    addToSiteButton_->setEnabled(false);
    addAsNewButton_ = button(QStringLiteral("Add as new"), QStringLiteral("addAsNewButton"), this);
    addAsNewButton_->setEnabled(false);
    // Together with the caption "Add to site" this is the state setEditing() gives for no row.
    addAsNewButton_->hide();
    reportDetailsButton_ =
        button(QStringLiteral("Report details\u2026"), QStringLiteral("reportDetailsButton"), this);
    saveReportButton_ =
        button(QStringLiteral("Save report\u2026"), QStringLiteral("saveReportButton"), this);
    saveReportButton_->setEnabled(false);
    printReportButton_ =
        button(QStringLiteral("Print\u2026"), QStringLiteral("printReportButton"), this);
    printReportButton_->setEnabled(false);
    siteWindowButton_ =
        button(QStringLiteral("Site\u2026"), QStringLiteral("siteWindowButton"), this);

    // Horizontal spacing is 0 because the gap between the EIRP field and its unit is a column of
    // its own, column 2, which holds no widget.
    auto* fields = new QGridLayout;
    fields->setContentsMargins(kFieldIndent, 0, kFieldIndent, 0);
    fields->setHorizontalSpacing(0);
    fields->setVerticalSpacing(kRowGap);
    const int widths[] = {kCaptionColumn, kEirpColumn,         kUnitGap,
                          kUnitColumn,    kTransmitterCaption, kTransmitterColumn};
    for (int column = 0; column < 6; ++column) {
        fields->setColumnMinimumWidth(column, widths[column]);
    }
    const Qt::Alignment captionAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    fields->addWidget(siteLabel_, 0, 0, captionAlignment);
    // Spans columns 1 to 5, 100 + 6 + 54 + 90 + 274 = 524 pixels at their minimum, so the field
    // ends level with the transmitter field below it.
    fields->addWidget(siteField_, 0, 1, 1, 5);
    fields->addWidget(eirpLabel_, 1, 0, captionAlignment);
    fields->addWidget(eirpField_, 1, 1);
    // Unit and button share the 54-pixel column: less the right margin of 4 and the button's 24,
    // 26 pixels remain for "[W]".
    auto* unit = new QHBoxLayout;
    unit->setSpacing(0);
    unit->setContentsMargins(0, 0, 4, 0); // the design's gap before "Transmitter:"
    unit->addWidget(eirpUnit_, 0, captionAlignment);
    unit->addStretch(1);
    unit->addWidget(eirpBudgetButton_);
    fields->addLayout(unit, 1, 3);
    fields->addWidget(transmitterLabel_, 1, 4, captionAlignment);
    fields->addWidget(transmitterField_, 1, 5);

    verdictLines_ = new QVBoxLayout;
    verdictLines_->setContentsMargins(0, kTwoLinesTop, 0, 0);
    verdictLines_->setSpacing(kTwoLinesGap);
    for (VerdictLabel* line : {publicVerdict_, occupationalVerdict_, siteVerdict_}) {
        verdictLines_->addWidget(line);
    }

    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->addLayout(fields);
    column->addLayout(verdictLines_);
    // Takes up spare height, so the buttons stay at the bottom whether two or three verdict lines
    // show.
    column->addStretch(1);
    column->addLayout(buttonRow());
    // Comes last because it needs the group's layout in place and all six buttons created.
    placeContents();
}

// Centred, in the order: the site's buttons at the ends, the report's between them.
QHBoxLayout* SiteCheckGroup::buttonRow() {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kButtonGap);
    row->addStretch(1);
    for (QPushButton* b : {addToSiteButton_, addAsNewButton_, reportDetailsButton_,
                           saveReportButton_, printReportButton_, siteWindowButton_}) {
        row->addWidget(b);
    }
    row->addStretch(1);
    return row;
}

// Chooses widths from the buttons' current texts and visibility and the group's width, so it must
// run again after any of these changes. Size hints do not depend on the fixed widths set here, so
// repeated calls give the same result.
void SiteCheckGroup::fitButtons() {
    const std::initializer_list<QPushButton*> buttons = {addToSiteButton_,     addAsNewButton_,
                                                         reportDetailsButton_, saveReportButton_,
                                                         printReportButton_,   siteWindowButton_};
    int shown = 0;
    int designNeeds = 0;
    int ownNeeds = 0;
    for (QPushButton* b : buttons) {
        // isHidden() rather than !isVisible(): before the window is shown no button is visible,
        // yet those not hidden explicitly must be counted.
        if (!b->isHidden()) {
            ++shown;
            designNeeds += std::max(kButtonWidth, b->sizeHint().width());
            ownNeeds += b->sizeHint().width();
        }
    }
    // In a group 764 wide, five buttons have 764 - 24 - 48 = 692 pixels and need at least 5 * 121
    // = 605, so the design's width can fit. With "Add as new" shown, room falls to 680 and the
    // need rises to at least 726, so it cannot.
    const int room =
        width() - kGroupMargins.left() - kGroupMargins.right() - (shown - 1) * kButtonGap;
    const bool designWidth = designNeeds <= room;
    // Otherwise what is left over is shared out evenly.
    const int share = std::max(0, room - ownNeeds) / std::max(1, shown);
    // Hidden buttons get a width too, though they were not counted.
    for (QPushButton* b : buttons) {
        b->setFixedWidth(designWidth ? std::max(kButtonWidth, b->sizeHint().width())
                                     : b->sizeHint().width() + share);
    }
}

void SiteCheckGroup::showVerdicts(const k52::VerdictLine& generalPublic,
                                  const k52::VerdictLine& occupational,
                                  const std::optional<k52::VerdictLine>& site) {
    const auto show = [](VerdictLabel* line, const k52::VerdictLine& verdict) {
        line->setVerdict(QString::fromStdString(verdict.text), verdict.compliant);
    };
    show(publicVerdict_, generalPublic);
    show(occupationalVerdict_, occupational);
    // Without a site verdict the line is reset to a default one, so the hidden label does not keep
    // an earlier text.
    show(siteVerdict_, site.value_or(k52::VerdictLine{}));
    siteVerdict_->setVisible(site.has_value());
    // The box layout leaves out a hidden line and its spacing, so top margin and gap are switched
    // along with the line's visibility.
    verdictLines_->setContentsMargins(0, site ? kThreeLinesTop : kTwoLinesTop, 0, 0);
    verdictLines_->setSpacing(site ? kThreeLinesGap : kTwoLinesGap);
}

void SiteCheckGroup::setEditing(std::optional<std::size_t> row) {
    // Rows count from 0 and the caption from 1: row 0 reads "Update transmitter 1".
    addToSiteButton_->setText(row ? QStringLiteral("Update transmitter %1").arg(*row + 1)
                                  : QStringLiteral("Add to site"));
    addAsNewButton_->setVisible(row.has_value());
    // Runs after the new caption and visibility are set, since it measures both; the longer
    // caption or the sixth button can end the design's width.
    fitButtons();
}

// Must list the controls in the order the constructor creates them. "Add as new" is included even
// while hidden, as Tab passes over hidden and disabled controls.
QList<QWidget*> SiteCheckGroup::tabOrder() const {
    return {siteField_,         eirpField_,       eirpBudgetButton_,    transmitterField_,
            addToSiteButton_,   addAsNewButton_,  reportDetailsButton_, saveReportButton_,
            printReportButton_, siteWindowButton_};
}

// The layout adds only what the group's own margins lack: if title and frame take 20 at the top,
// the layout adds 14 to reach 34. If they already take more than 34, it adds 0. A new font or
// style also changes the buttons' size hints, hence the refit.
void SiteCheckGroup::placeContents() {
    const QMargins frame = contentsMargins();
    layout()->setContentsMargins(std::max(0, kGroupMargins.left() - frame.left()),
                                 std::max(0, kGroupMargins.top() - frame.top()),
                                 std::max(0, kGroupMargins.right() - frame.right()),
                                 std::max(0, kGroupMargins.bottom() - frame.bottom()));
    fitButtons();
}

// Laid out at once, so that a group shown before its window is sized in the new font all the
// same.
void SiteCheckGroup::changeEvent(QEvent* event) {
    // The base class goes first: it works out the group's margins for the new font or style, which
    // placeContents() then reads.
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        placeContents();
        layout()->activate();
    }
}

void SiteCheckGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    fitButtons();
}
