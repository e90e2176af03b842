// SPDX-License-Identifier: Apache-2.0
// The site window: the open site's table, its file, its export and its report.
#include "app/site/sitewindow.h"

#include "app/report/assessmentreport.h"
#include "app/report/checkedfile.h"
#include "app/report/reportdetailsdialog.h"
#include "app/report/reportreading.h"
#include "app/site/siteassessment.h"
#include "app/site/sitereport.h"
#include "app/tools/complywindow.h"
#include "app/widgets/elidedlabel.h"
#include "app/widgets/verdictlabel.h"
#include "app/window/localesymbols.h"
#include "app/window/utf8text.h"
#include "calc/compliantrange.h"
#include "calc/headroom.h"
#include "calc/pressrecord.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

using Column = SiteTableModel::Column;
using Kind = k52::SiteEdit::Kind;

// The first filter shows sites and reports together, because openFile() also takes a site out of a
// report's PDF.
const k52::FileDialog kOpenSite{
    QStringLiteral("Open site"),
    QStringLiteral("Site files and reports (*.k52site *.pdf);;Site files (*.k52site);;"
                   "Reports (*.pdf)"),
    QStringLiteral("k52site")};
const k52::FileDialog kSaveSite{QStringLiteral("Save site"),
                                QStringLiteral("Site files (*.k52site)"),
                                QStringLiteral("k52site")};
const k52::FileDialog kExportCsv{QStringLiteral("Export CSV"), QStringLiteral("CSV files (*.csv)"),
                                 QStringLiteral("csv")};

// The row numbers, as wide as the last one: QHeaderView measures up to 200 of them again on
// every change of the table's layout, a millisecond at each edit of a large site.
class RowNumbers : public QHeaderView {
public:
    // As the table's own: a click selects the row, the selected row's number is highlighted.
    explicit RowNumbers(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {
        // A bare QHeaderView has both settings off, and QTableView turns them on just for the
        // headers it makes itself, so a replacement header has to ask for them.
        setSectionsClickable(true);
        setHighlightSections(true);
    }

    QSize sizeHint() const override {
        // With no rows there is no last section to measure, so the base class answers.
        if (count() == 0) {
            return QHeaderView::sizeHint();
        }
        // The last number has the most digits, so measuring it alone covers the rest: with 120
        // rows, "120" leaves room for "7" and "99". The height is the default section's, as the
        // table takes its margin from the width.
        return {sectionSizeFromContents(logicalIndex(count() - 1)).width(), defaultSectionSize()};
    }
};

// The column titles, as wide as their longest line with the style's margin and two pixels on
// either side: the room the style keeps beyond that would cost the table its fit in a window
// 960 pixels wide.
class ColumnTitles : public QHeaderView {
public:
    // Unlike RowNumbers, it leaves its sections unclickable, the QHeaderView default, so a click
    // on a title does not select a column's cells.
    explicit ColumnTitles(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override {
        // The style's own size gives the height and an upper limit for the width.
        const QSize styled = QHeaderView::sectionSizeFromContents(logicalIndex);
        // The title may run over several lines; measured with flags 0, fontMetrics() heeds the
        // line breaks and gives the width of the longest line.
        const QString title =
            model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
        const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
        // With a margin of 4 and a longest line of 50 pixels this gives 50 + 2 * (4 + 2) = 62,
        // where a style asking for 70 would have kept 70. The smaller of the two wins, so a
        // section never grows beyond the style's size.
        return {std::min(styled.width(), fontMetrics().size(0, title).width() + 2 * (margin + 2)),
                styled.height()};
    }
};

// Cells measured as the row being edited shows them, in bold: a column sized to its contents
// then keeps its width when a row is taken into the calculator or let go, and the table is
// painted once for the change instead of again after the column's resize.
class BoldMeasuredCells : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem bold = option;
        bold.font.setBold(true);
        // The metrics are a member of their own in the option and do not follow its font, so they
        // are made again from the bold one.
        bold.fontMetrics = QFontMetrics(bold.font);
        return QStyledItemDelegate::sizeHint(bold, index);
    }
};

// The name of a site reduced to letters, digits and single hyphens for a file name.
QString fileStem(const QString& site) {
    // "Roof 12 / North" becomes "Roof-12-North": the first character that is no letter or digit
    // gives a hyphen, and those right after it add nothing, since the stem already ends in one. At
    // the start such characters are dropped. Letters and digits of other scripts stay as they are.
    QString stem;
    for (const QChar c : site) {
        if (c.isLetterOrNumber()) {
            stem += c;
        } else if (!stem.isEmpty() && !stem.endsWith(QLatin1Char('-'))) {
            stem += QLatin1Char('-');
        }
    }
    // Cut before the trimming below, since the cut itself can leave a hyphen at the end.
    stem.truncate(60);
    while (stem.endsWith(QLatin1Char('-'))) {
        stem.chop(1);
    }
    // An empty name, or one of punctuation alone, leaves nothing, and the file still needs a name.
    return stem.isEmpty() ? QStringLiteral("site") : stem;
}

} // namespace

// Builds the widgets, lays them out, connects them and then fills them from the model's still
// empty site. Qt::Window makes this a window of its own even with a parent. The captions are
// copied first, because the model and later report() are given the member.
SiteWindow::SiteWindow(const Captions& captions, const QStringList& sketchFolders, QWidget* parent)
    : QWidget(parent, Qt::Window), captions_(captions), sketchFolders_(sketchFolders) {
    setObjectName(QStringLiteral("siteWindow"));
    setWindowTitle(QStringLiteral("Site assessment"));

    siteLabel_ = new ElidedLabel(this);
    siteLabel_->setObjectName(QStringLiteral("siteLabel"));

    model_ = new SiteTableModel(captions_, this);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("transmitters"));
    table_->setAccessibleName(QStringLiteral("Transmitters"));
    // Setting the model also creates the table's selection model and gives the headers their
    // sections; the header settings and the selectionChanged connection below depend on it having
    // been done.
    table_->setModel(model_);
    // The view does not take ownership of a delegate, so the table is made its parent to have it
    // deleted in time.
    table_->setItemDelegate(new BoldMeasuredCells(table_));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setTextElideMode(Qt::ElideRight);
    table_->setWordWrap(false);
    // Tab and Shift+Tab go on to the buttons; the arrow keys walk the cells.
    table_->setTabKeyNavigation(false);
    // Put in place before its resize mode is set: a setting made on the table's own header would
    // go with that header when it is replaced.
    table_->setVerticalHeader(new RowNumbers(table_));
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->setHorizontalHeader(new ColumnTitles(table_));
    QHeaderView* header = table_->horizontalHeader();
    // Column widths from the rows in view only, never from every row of a large site.
    header->setResizeContentsPrecision(0);
    // The mode for the whole header comes first, then the exception for the label column; the
    // other way round this call would overwrite the exception. The label takes the width the other
    // columns leave and elides when that is too little.
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(Column::kLabel, QHeaderView::Stretch);
    header->setMinimumSectionSize(24);

    correctedLabel_ = new QLabel(QStringLiteral("\u2020 Corrected formula: the published cell "
                                                "overstates this threshold; see the report"),
                                 this);
    correctedLabel_->setObjectName(QStringLiteral("correctedLabel"));
    correctedLabel_->setTextFormat(Qt::PlainText);
    correctedLabel_->setWordWrap(true);

    reportLabel_ = new QLabel(this);
    reportLabel_->setObjectName(QStringLiteral("reportLabel"));
    // The text holds a report number, a revision and a file name, which come from the opened file:
    // as plain text, a "<b>" in them is shown as typed and not taken for markup.
    reportLabel_->setTextFormat(Qt::PlainText);
    reportLabel_->setWordWrap(true);
    // Stays hidden until openFile() opens a site out of a report.
    reportLabel_->hide();
    editingLabel_ = new ElidedLabel(this);
    editingLabel_->setObjectName(QStringLiteral("editingLabel"));
    // The texts given here are replaced by showSums(), which showSite() calls at the end of this
    // constructor.
    publicVerdict_ = new VerdictLabel(QStringLiteral("Site, general public: no verdict"), this);
    publicVerdict_->setObjectName(QStringLiteral("sitePublicVerdict"));
    occupationalVerdict_ = new VerdictLabel(QStringLiteral("Site, occupational: no verdict"), this);
    occupationalVerdict_->setObjectName(QStringLiteral("siteOccupationalVerdict"));
    for (VerdictLabel* line : {publicVerdict_, occupationalVerdict_}) {
        line->setMinimumHeight(24);
        // A long transmitter label in a line elides rather than widening the window.
        line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

    const auto button = [this](const QString& text, const QString& name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        // Outside a QDialog a push button does not answer Enter by default; auto-default makes
        // Enter press the button that has the focus.
        b->setAutoDefault(true);
        return b;
    };
    editButton_ = button(QStringLiteral("&Edit"), QStringLiteral("editButton"));
    removeButton_ = button(QStringLiteral("&Remove"), QStringLiteral("removeButton"));
    complyButton_ =
        button(QStringLiteral("What would make it &comply\u2026"), QStringLiteral("complyButton"));
    upButton_ = button(QStringLiteral("Move &up"), QStringLiteral("upButton"));
    downButton_ = button(QStringLiteral("Move do&wn"), QStringLiteral("downButton"));
    openButton_ = button(QStringLiteral("&Open site\u2026"), QStringLiteral("openButton"));
    saveButton_ = button(QStringLiteral("&Save site\u2026"), QStringLiteral("saveButton"));
    exportButton_ = button(QStringLiteral("E&xport CSV\u2026"), QStringLiteral("exportButton"));
    detailsButton_ =
        button(QStringLiteral("Report de&tails\u2026"), QStringLiteral("detailsButton"));
    reportButton_ =
        button(QStringLiteral("Save site re&port\u2026"), QStringLiteral("reportButton"));
    printButton_ = button(QStringLiteral("Pr&int\u2026"), QStringLiteral("printButton"));

    auto* rowButtons = new QHBoxLayout;
    for (QPushButton* b : {editButton_, removeButton_, upButton_, downButton_, complyButton_}) {
        rowButtons->addWidget(b);
    }
    rowButtons->addStretch();
    auto* fileButtons = new QHBoxLayout;
    for (QPushButton* b :
         {openButton_, saveButton_, exportButton_, detailsButton_, reportButton_, printButton_}) {
        fileButtons->addWidget(b);
    }
    fileButtons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(siteLabel_);
    layout->addWidget(reportLabel_);
    layout->addWidget(table_, 1);
    layout->addWidget(correctedLabel_);
    auto* roundingNote = new QLabel(
        QStringLiteral("Each row's EIRP / threshold is rounded up on its own, so the rows' "
                       "percentages can add up to more than the site's."),
        this);
    roundingNote->setObjectName(QStringLiteral("roundingNote"));
    roundingNote->setWordWrap(true);
    layout->addWidget(roundingNote);
    layout->addLayout(rowButtons);
    layout->addWidget(editingLabel_);
    layout->addWidget(publicVerdict_);
    layout->addWidget(occupationalVerdict_);
    layout->addLayout(fileButtons);

    // Selecting another row changes which buttons apply. selectionChanged is silent when the
    // selected row stays the same, so selectRow() and showSums() call updateButtons() themselves.
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SiteWindow::updateButtons);
    connect(table_, &QTableView::doubleClicked, this, &SiteWindow::edit);
    // A replaced transmitter may gain or lose its thresholds, and swapped rows bring theirs along,
    // so the span is checked again for the rows reported as changed.
    connect(model_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& top, const QModelIndex& bottom) {
                for (int row = top.row(); row <= bottom.row(); ++row) {
                    updateSpan(static_cast<std::size_t>(row));
                }
            });
    // An insert edit carries a single transmitter, so the first row is the whole range. The table
    // itself shifts the spans of the rows below.
    connect(model_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first) { updateSpan(static_cast<std::size_t>(first)); });
    connect(editButton_, &QPushButton::clicked, this, &SiteWindow::edit);
    connect(removeButton_, &QPushButton::clicked, this, &SiteWindow::remove);
    connect(complyButton_, &QPushButton::clicked, this, &SiteWindow::showComply);
    connect(upButton_, &QPushButton::clicked, this, [this] { move(-1); });
    connect(downButton_, &QPushButton::clicked, this, [this] { move(1); });
    connect(openButton_, &QPushButton::clicked, this, &SiteWindow::open);
    connect(saveButton_, &QPushButton::clicked, this, &SiteWindow::save);
    connect(exportButton_, &QPushButton::clicked, this, &SiteWindow::exportCsv);
    connect(detailsButton_, &QPushButton::clicked, this, &SiteWindow::editDetails);
    connect(reportButton_, &QPushButton::clicked, this, &SiteWindow::saveReport);
    connect(printButton_, &QPushButton::clicked, this, &SiteWindow::print);
    buildShortcuts();

    // Never wider or taller than the screen leaves room for.
    const QSize room = screen()->availableGeometry().size();
    resize(std::min(960, room.width()), std::min(480, room.height()));
    // Nothing has been shown so far: this call fills the labels and verdicts and sets the buttons
    // for an empty site.
    showSite();
}

// The buttons' usual keys, each shown in its button's tooltip; a key does what its button does,
// and nothing while the button is disabled.
void SiteWindow::buildShortcuts() {
    const std::pair<QPushButton*, QKeySequence> keys[] = {
        {openButton_, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {saveButton_, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {reportButton_, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {exportButton_, QKeySequence(Qt::CTRL | Qt::Key_E)},
        {printButton_, QKeySequence(Qt::CTRL | Qt::Key_P)},
        {removeButton_, QKeySequence(Qt::Key_Delete)},
        {editButton_, QKeySequence(Qt::Key_F2)}};
    for (const auto& [button, sequence] : keys) {
        // The shortcut is routed through the button's click(), which does nothing on a disabled
        // button, so the conditions in updateButtons() hold for the keys as well. Being a child of
        // the window, it works wherever in the window the focus is.
        connect(new QShortcut(sequence, this), &QShortcut::activated, button, &QPushButton::click);
        button->setToolTip(sequence.toString(QKeySequence::NativeText));
    }
    // Enter edits the row from the table only: on a button it presses that button.
    for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(enter), table_);
        // The default context would cover the whole window and take Enter away from a focused
        // button; this one needs the focus on the table itself.
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, editButton_, &QPushButton::click);
    }
    // The platform's own keys for a command, plus one that is to work everywhere. Where Redo is
    // bound to Ctrl+Shift+Z alone, Ctrl+Y is added; where it is bound already, the list stays as
    // it is, as a sequence listed twice would gain nothing.
    const auto withKey = [](QKeySequence::StandardKey standard, const QKeySequence& also) {
        QList<QKeySequence> keys = QKeySequence::keyBindings(standard);
        if (!keys.contains(also)) {
            keys.append(also);
        }
        return keys;
    };
    auto* undoKeys = new QShortcut(this);
    undoKeys->setKeys(withKey(QKeySequence::Undo, QKeySequence(Qt::CTRL | Qt::Key_Z)));
    connect(undoKeys, &QShortcut::activated, this, &SiteWindow::undo);
    auto* redoKeys = new QShortcut(this);
    redoKeys->setKeys(withKey(QKeySequence::Redo, QKeySequence(Qt::CTRL | Qt::Key_Y)));
    connect(redoKeys, &QShortcut::activated, this, &SiteWindow::redo);
}

// The name goes straight into the model and not through change(), so it makes no undo step and
// leaves the redo steps alone. An unchanged name emits nothing, so a name given out by
// siteNameLoaded() and handed back here goes no further.
void SiteWindow::setSiteName(const QString& name) {
    if (site().name == name) {
        return;
    }
    model_->setName(name);
    showSiteName();
    emit siteChanged();
}

QString SiteWindow::defaultLabel() const {
    const std::vector<k52::Transmitter>& transmitters = site().transmitters;
    // Counting starts one past the number of transmitters. With "Transmitter 1", "Transmitter 3"
    // and "Transmitter 4" left after a removal, it tries 4, finds it taken and returns
    // "Transmitter 5". The loop ends because n transmitters can take at most n of the numbers
    // tried.
    for (std::size_t n = transmitters.size() + 1;; ++n) {
        const QString label = QStringLiteral("Transmitter %1").arg(n);
        const bool taken =
            std::any_of(transmitters.begin(), transmitters.end(),
                        [&label](const k52::Transmitter& t) { return t.label == label; });
        if (!taken) {
            return label;
        }
    }
}

// Replaces the row being edited unless the caller asks for a new one; with no row being edited, or
// one beyond the table, it appends.
void SiteWindow::addTransmitter(k52::Transmitter transmitter, bool asNew) {
    const bool replace = !asNew && editing_ && *editing_ < site().transmitters.size();
    // Worked out before change(), which ends the editing and so clears editing_.
    const std::size_t row = replace ? *editing_ : site().transmitters.size();
    change({replace ? Kind::replace : Kind::insert, row, 0, std::move(transmitter), {}});
    selectRow(row);
}

void SiteWindow::cancelEditing() {
    setEditing(std::nullopt);
}

// The way for a new edit to reach the site; undoOrRedo() is the way for those already made. The
// model hands back the opposite edit, which goes onto the undo stack. The redo steps are dropped
// because their row numbers belong to a state this edit has left behind.
void SiteWindow::change(k52::SiteEdit edit) {
    undo_.push_back(model_->apply(std::move(edit)));
    redo_.clear();
    setEditing(std::nullopt);
    showSums();
    emit siteChanged();
}

// The row a change acts on, where it stands once the change is made.
std::size_t SiteWindow::changedRow(const k52::SiteEdit& edit) const {
    const std::size_t count = site().transmitters.size();
    if (edit.kind == Kind::remove) {
        // The row that moved up into the gap, or the new last one: after removing row 4 of five,
        // count is 4 and the result is 3. An emptied site gives 0, which selectRow() does not
        // select.
        return std::min(edit.row, count == 0 ? 0 : count - 1);
    }
    // A swap is followed to `other`, where the transmitter that stood at `row` now is.
    return edit.kind == Kind::swap ? edit.other : edit.row;
}

// Moves one step between the stacks: the last edit of `from` is applied and its opposite is pushed
// onto `to`, so undo() and redo() differ just in the order of the arguments. The steps have to be
// taken last in, first out, because an edit's row numbers hold for the state right after the edit
// before it.
void SiteWindow::undoOrRedo(std::vector<k52::SiteEdit>& from, std::vector<k52::SiteEdit>& to) {
    if (from.empty()) {
        return;
    }
    k52::SiteEdit edit = std::move(from.back());
    from.pop_back();
    // A copy of the kind and the rows, taken before the edit is moved into the model; changedRow()
    // needs no more than these.
    const k52::SiteEdit where{edit.kind, edit.row, edit.other, {}, {}};
    to.push_back(model_->apply(std::move(edit)));
    setEditing(std::nullopt);
    showSums();
    // Changed report details touch no transmitter, so the selection stays where it is.
    if (where.kind != Kind::details) {
        selectRow(changedRow(where));
    }
    emit siteChanged();
}

// The name belongs to the calculator's "Site:" field, which has its own undo.
void SiteWindow::undo() {
    undoOrRedo(undo_, redo_);
}

void SiteWindow::redo() {
    undoOrRedo(redo_, undo_);
}

void SiteWindow::setEditing(std::optional<std::size_t> row) {
    // Without this check, the many calls with no row being edited would each emit
    // editingChanged().
    if (row == editing_) {
        return;
    }
    editing_ = row;
    model_->setEditing(row);
    showEditing();
    emit editingChanged(row);
}

bool SiteWindow::hasUnsavedChanges() const {
    // A name alone, typed for the single site check, is no site worth asking about.
    const k52::Site& open = site();
    // Both the open and the saved site have to be empty: a site whose saved transmitters were all
    // removed still counts as changed. Once there is something to keep, a changed name counts too,
    // as the whole sites are compared.
    const bool nothingToKeep = open.transmitters.empty() && savedSite_.transmitters.empty() &&
                               open.details == savedSite_.details;
    return !nothingToKeep && open != savedSite_;
}

k52::Question unsavedChangesQuestion(const QString& site) {
    return {QMessageBox::Warning,
            QStringLiteral("Site assessment"),
            site.isEmpty()
                ? QStringLiteral("The site has unsaved changes. Save them?")
                : QStringLiteral("The site \"%1\" has unsaved changes. Save them?").arg(site),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
            QMessageBox::Save,
            QMessageBox::Cancel};
}

// True means the caller may replace the open site: nothing was unsaved, it has been saved, or the
// user gave it up.
bool SiteWindow::settleUnsavedChanges() {
    if (!hasUnsavedChanges()) {
        return true;
    }
    switch (k52::dialogs().ask(this, unsavedChangesQuestion(site().name))) {
    case QMessageBox::Save:
        // A cancelled file dialog or a failed write gives false here, so the unsaved site stays
        // open.
        return save();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

namespace {

// "Opened the site of report R-17, revision B, from roof.pdf".
QString reportOrigin(const k52::ReportDetails& details, const QString& path) {
    QString report = details.reportNumber.isEmpty()
                         ? QStringLiteral("a report without a number")
                         : QStringLiteral("report ") + details.reportNumber;
    if (!details.revision.isEmpty()) {
        report += QStringLiteral(", revision ") + details.revision;
    }
    // Both values go into a single arg() call, so a "%2" inside a report number stays text and is
    // not filled in with the file name.
    return QStringLiteral("Opened the site of %1, from %2").arg(report, QFileInfo(path).fileName());
}

} // namespace

// The file is read and checked to the end before a member changes, so a refusal at any step leaves
// the open site, its undo steps and its path as they were. It does not ask about unsaved changes;
// open() does that first.
bool SiteWindow::openFile(const QString& path) {
    const auto refuse = [this, &path](const QString& problem) {
        k52::showError(this, QStringLiteral("The site file %1 could not be opened: %2")
                                 .arg(QDir::toNativeSeparators(path), problem));
        return false;
    };
    QFile file(path);
    // A name that is nothing at all gets the system's reason from the open below.
    const QFileInfo info(path);
    // A folder, for one, exists without being a file, and is given a plainer reason than the
    // system's.
    if (info.exists() && !info.isFile()) {
        return refuse(QStringLiteral("not a file"));
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return refuse(file.errorString());
    }
    // One byte past the limit is enough to tell a file that is too long from one that just fits,
    // without loading a huge file whole.
    QByteArray bytes = file.read(k52::kMaxSiteFileBytes + 1);
    // A failed read can still return some bytes, so the error is asked for separately.
    if (file.error() != QFileDevice::NoError) {
        return refuse(file.errorString());
    }
    // A report's PDF opens as the site it was made from, attached to it.
    const bool fromReport = k52::looksLikePdf(bytes);
    if (fromReport) {
        // Read again from the path, because the bytes above may stop short of a longer PDF's end.
        const auto report = k52::readReportPdf(path);
        if (const QString* problem = std::get_if<QString>(&report)) {
            return refuse(*problem);
        }
        const std::optional<QByteArray>& inputs = std::get<k52::ReadReport>(report).inputs;
        if (!inputs) {
            return refuse(QStringLiteral("the report carries no inputs"));
        }
        // From here on a report's inputs take the same way as a site file's bytes, through the
        // same checks.
        bytes = *inputs;
    }
    auto read = k52::readSiteFile(bytes);
    if (const QString* problem = std::get_if<QString>(&read)) {
        return refuse(*problem);
    }
    // Copied before the site is moved into the model below; after the move there would be nothing
    // left to compare later changes with.
    savedSite_ = std::get<k52::Site>(read);
    // The undo steps and the edited row refer to rows of the site being replaced, so they go
    // before the new one comes in.
    undo_.clear();
    redo_.clear();
    setEditing(std::nullopt);
    // Kept for a report as well: suggestedPath() takes the folder and base name from it, so a site
    // opened from "roof.pdf" is offered as "roof.k52site".
    filePath_ = path;
    reportLabel_->setText(fromReport ? reportOrigin(savedSite_.details, path) : QString());
    reportLabel_->setVisible(fromReport);
    model_->setSite(std::move(std::get<k52::Site>(read)));
    showSite();
    emit siteNameLoaded(site().name);
    emit siteChanged();
    return true;
}

// On failure the saved site, the undo steps and the path stay, so the site still counts as
// unsaved.
bool SiteWindow::saveFile(const QString& path) {
    const QString failure = k52::writeFileChecked(path, k52::siteFileBytes(site()));
    if (!failure.isEmpty()) {
        k52::showError(this, QStringLiteral("The site could not be saved: ") + failure);
        return false;
    }
    savedSite_ = site();
    // Saving starts the undo history afresh, as opening does: undo goes back no further than the
    // last save.
    undo_.clear();
    redo_.clear();
    filePath_ = path;
    emit siteChanged();
    return true;
}

// With "/jobs/roof.v2.k52site" open, the suffix "csv" gives "/jobs/roof.v2.csv", as
// completeBaseName() drops just the last suffix. Without a file yet, it is the documents folder
// and a stem made from the site's name.
QString SiteWindow::suggestedPath(const QString& suffix) const {
    QString folder = filePath_.isEmpty() ? QString() : QFileInfo(filePath_).absolutePath();
    if (folder.isEmpty()) {
        folder = k52::documentsFolder();
    }
    const QString stem =
        filePath_.isEmpty() ? fileStem(site().name) : QFileInfo(filePath_).completeBaseName();
    return QDir(folder).filePath(stem + QLatin1Char('.') + suffix);
}

void SiteWindow::open() {
    // Asked before the file dialog, so that Cancel ends the whole command.
    if (!settleUnsavedChanges()) {
        return;
    }
    const QString path =
        k52::dialogs().openFileName(this, kOpenSite, suggestedPath(QStringLiteral("k52site")));
    if (!path.isEmpty()) {
        openFile(path);
    }
}

bool SiteWindow::save() {
    const QString path =
        k52::dialogs().saveFileName(this, kSaveSite, suggestedPath(QStringLiteral("k52site")));
    // A cancelled dialog returns an empty path and counts as not saved, which
    // settleUnsavedChanges() relies on.
    return !path.isEmpty() && saveFile(path);
}

void SiteWindow::exportCsv() {
    // Checked before the dialog, so the user is not asked for a file name when the site cannot be
    // exported.
    if (const QString problem = k52::exportProblem(site(), model_->assessment());
        !problem.isEmpty()) {
        k52::showError(this, QStringLiteral("The site could not be exported: ") + problem);
        return;
    }
    const QString path =
        k52::dialogs().saveFileName(this, kExportCsv, suggestedPath(QStringLiteral("csv")));
    if (path.isEmpty()) {
        return;
    }
    const QString failure = k52::writeFileChecked(path, k52::siteCsv(site(), model_->assessment()));
    if (!failure.isEmpty()) {
        k52::showError(this, QStringLiteral("The site could not be exported: ") + failure);
    }
}

k52::AssessmentReport SiteWindow::report() const {
    // Put together anew at each call from the site as it stands, with the current time and the
    // current locale's symbols. The chart choice is the transmitter and field last shown by
    // showComply().
    return k52::siteReport(site(), captions_, sketchFolders_, localeSymbols(QLocale()),
                           QDateTime::currentDateTime(), chartChoice_);
}

// The site keeps what belongs to it, as a change that can be undone and is saved with it.
void SiteWindow::editDetails() {
    const std::optional<k52::ReportDetails> edited =
        k52::editReportDetails(this, k52::reportDetailsOf(site()));
    if (!edited) {
        return;
    }
    k52::ReportDetails details = k52::siteDetailsOf(*edited);
    // Details confirmed without a change make no undo step, and so do not clear the redo steps
    // either.
    if (details != site().details) {
        change({Kind::details, 0, 0, {}, std::move(details)});
    }
}

void SiteWindow::saveReport() {
    // Just the folder of the suggested path is used; the file name is the report's own, made from
    // the site's name and the time.
    const QString suggested =
        QFileInfo(suggestedPath(QStringLiteral("pdf")))
            .dir()
            .filePath(k52::defaultSiteReportFileName(site().name, QDateTime::currentDateTime()));
    k52::saveReportWithDialog(this, QStringLiteral("Save site report"), suggested,
                              [this] { return report(); });
}

void SiteWindow::print() {
    k52::makeReport(this, [this] { k52::printWithDialog(this, report()); });
}

std::optional<std::size_t> SiteWindow::selectedRow() const {
    // The table selects whole rows, one at a time, so the list holds one index or none.
    const QModelIndexList rows = table_->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(rows.constFirst().row());
}

// A row beyond the table, such as row 0 of an emptied site, selects nothing. The buttons are
// updated even then, and also when the row was already selected, since its neighbours may have
// changed.
void SiteWindow::selectRow(std::size_t row) {
    if (row < site().transmitters.size()) {
        const int r = static_cast<int>(row);
        table_->selectRow(r);
        table_->scrollTo(model_->index(r, Column::kLabel));
    }
    updateButtons();
}

void SiteWindow::edit() {
    const std::optional<std::size_t> row = selectedRow();
    if (!row) {
        return;
    }
    emit editRequested(site().transmitters[*row]);
    // After the calculator has loaded the inputs, whose handlers may touch nothing here.
    setEditing(row);
}

void SiteWindow::showComply() {
    const std::optional<std::size_t> row = selectedRow();
    if (!row) {
        return;
    }
    const k52::Transmitter& transmitter = site().transmitters[*row];
    const k52::TransmitterAssessment assessed = k52::assessTransmitter(transmitter);
    // Inputs that give messages in place of thresholds leave nothing to solve for.
    if (!assessed.outcome.results) {
        k52::showError(this, QStringLiteral("This transmitter has no thresholds to weigh: edit "
                                            "its inputs first"));
        return;
    }
    k52::SolveProblem alone =
        k52::solveProblemOf(transmitter.selection, assessed.details, transmitter.eirpW,
                            transmitter.eirpWritten.toStdString());
    // Within the site while it has a verdict; alone, and said so, while it has none.
    const std::optional<k52::SiteShare> share =
        k52::siteShareOf(alone, k52::siteMembers(assessment()), *row);
    const QString label = transmitter.label;
    auto* window =
        share
            ? new ComplyWindow(share->problem, localeSymbols(QLocale()),
                               QStringLiteral("transmitter \u201C%1\u201D").arg(label), this,
                               ComplyWindow::WithinSite{share->left, assessment().headroom[*row]})
            : new ComplyWindow(std::move(alone), localeSymbols(QLocale()),
                               QStringLiteral("transmitter \u201C%1\u201D alone").arg(label), this);
    // Remembered for report(), and kept in step with the window by the connection below when
    // another field is shown there.
    chartChoice_ = {transmitter, window->field()};
    connect(window, &ComplyWindow::fieldShown, this,
            [this, window] { chartChoice_.field = window->field(); });
    // By the transmitter, not its row: rows move, and one changed since is not this one.
    connect(window, &ComplyWindow::valueChosen, this,
            [this, window, original = transmitter](const QString& text) {
                // The captured copy is compared with the transmitters as they are now. One that
                // was moved is found at its new row; one that was edited or removed equals none,
                // and the user is told.
                const auto at =
                    std::find(site().transmitters.begin(), site().transmitters.end(), original);
                if (at == site().transmitters.end()) {
                    k52::showError(window, QStringLiteral("The transmitter has changed since "
                                                          "this window opened: open it again"));
                    return;
                }
                const auto row = static_cast<std::size_t>(at - site().transmitters.begin());
                // The site itself is not changed here: a copy with the one field replaced goes to
                // the calculator, and the row is marked as being edited, so that the next "Add to
                // site" replaces it.
                k52::Transmitter changed = original;
                changed.fields[static_cast<std::size_t>(window->field())] = text;
                // The inputs are handed over before the row is marked, the same order as in
                // edit().
                emit editRequested(changed);
                setEditing(row);
                selectRow(row);
            });
    window->show();
}

void SiteWindow::remove() {
    const std::optional<std::size_t> row = selectedRow();
    if (!row) {
        return;
    }
    change({Kind::remove, *row, 0, {}, {}});
    const std::size_t count = site().transmitters.size();
    // The selection stays at the same place, now the next transmitter, or goes to the new last
    // row, so that repeated removals need no new selection.
    selectRow(std::min(*row, count == 0 ? 0 : count - 1));
}

void SiteWindow::move(int by) {
    const std::optional<std::size_t> row = selectedRow();
    if (!row) {
        return;
    }
    // Signed, because row 0 moved by -1 has to give -1 and fail the check below; an unsigned value
    // would wrap round to a huge one.
    const auto to = static_cast<std::ptrdiff_t>(*row) + by;
    if (to < 0 || to >= static_cast<std::ptrdiff_t>(site().transmitters.size())) {
        return;
    }
    const auto target = static_cast<std::size_t>(to);
    // Remembered because change() ends the editing.
    const std::optional<std::size_t> wasEditing = editing_;
    change({Kind::swap, *row, target, {}, {}});
    // The row being edited keeps being edited where it went.
    if (wasEditing == row) {
        setEditing(target);
    } else if (wasEditing == target) {
        setEditing(row);
    } else {
        setEditing(wasEditing);
    }
    selectRow(target);
}

void SiteWindow::updateButtons() {
    const std::optional<std::size_t> row = selectedRow();
    const std::size_t count = site().transmitters.size();
    editButton_->setEnabled(row.has_value());
    complyButton_->setEnabled(row.has_value());
    removeButton_->setEnabled(row.has_value());
    upButton_->setEnabled(row && *row > 0);
    // Written as a sum on the left because count - 1 would wrap round for an empty site.
    downButton_->setEnabled(row && *row + 1 < count);
    // These three need at least one transmitter; opening, saving and the report details work on an
    // empty site too.
    for (QPushButton* b : {exportButton_, reportButton_, printButton_}) {
        b->setEnabled(count > 0);
    }
}

// Messages in place of thresholds span both threshold columns.
void SiteWindow::updateSpan(std::size_t row) {
    const int r = static_cast<int>(row);
    // A span of 2 reaches the occupational column because that one follows the public one in
    // Column; reordering them would cover the wrong cell.
    const int span = model_->hasMessages(row) ? 2 : 1;
    // Set just when it differs: Qt warns about a 1 by 1 span on a cell that has none, and this
    // runs for each row a change reports.
    if (table_->columnSpan(r, Column::kPublicThreshold) != span) {
        table_->setSpan(r, Column::kPublicThreshold, 1, span);
    }
}

void SiteWindow::showSiteName() {
    const QString& name = site().name;
    siteLabel_->setLine(name.isEmpty() ? QStringLiteral("Site: (no name)")
                                       : QStringLiteral("Site: ") + name);
}

// A site opened in place of the last: the table was reset.
void SiteWindow::showSite() {
    // Spans belong to row positions, so those of the last site would otherwise cover cells of the
    // new one.
    table_->clearSpans();
    for (std::size_t row = 0; row < site().transmitters.size(); ++row) {
        // After the clearing, cells have a span of 1 already, so rows with thresholds need
        // nothing.
        if (model_->hasMessages(row)) {
            updateSpan(row);
        }
    }
    showSiteName();
    showEditing();
    showSums();
}

void SiteWindow::showEditing() {
    // The row is checked against the table before its label is read below, since editing_ is a
    // plain number that does not follow the rows by itself.
    const bool shown = editing_ && *editing_ < site().transmitters.size();
    editingLabel_->setLine(
        shown ? QStringLiteral("Editing \"%1\": the next \"Add to site\" replaces it")
                    .arg(site().transmitters[*editing_].label)
              : QString());
    editingLabel_->setVisible(shown);
}

void SiteWindow::showSums() {
    const auto lines = k52::siteVerdictLines(site(), model_->assessment(), model_->symbols());
    // The first line is the general public's verdict, the second the occupational one; their texts
    // come as UTF-8.
    publicVerdict_->setVerdict(k52::fromUtf8(lines[0].text), lines[0].compliant);
    occupationalVerdict_->setVerdict(k52::fromUtf8(lines[1].text), lines[1].compliant);
    // The note explains the dagger, so it is shown while at least one row uses a corrected cell.
    correctedLabel_->setVisible(model_->anyCorrectedCell());
    showEditing();
    // A change can alter the number of rows without a change of selection, and the buttons depend
    // on both.
    updateButtons();
}
