// SPDX-License-Identifier: Apache-2.0
#include "app/sitewindow.h"

#include "app/assessmentreport.h"
#include "app/checkedfile.h"
#include "app/errormessage.h"
#include "app/localesymbols.h"
#include "app/reportdialogs.h"
#include "app/siteassessment.h"
#include "app/sitedialogs.h"
#include "app/sitereport.h"
#include "app/verdictlabel.h"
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
#include <QShortcut>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include <utility>

namespace {

// Shows the open site in a table with its verdicts, and handles its changes, files and reports.
// The buttons act on site_ through change(), which keeps the former site for undo, ends any edit
// and redraws; opening a file and undoing replace site_ directly. savedSite_ is the copy that
// unsaved changes are measured against, and editing_ is the row the next added transmitter
// replaces. refresh() recomputes the assessment from the inputs and must follow each change to
// site_ or editing_, before siteChanged is emitted.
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
    kColumnCount
};

// Site files are far smaller; a larger file is no site file.
constexpr qint64 kMaxSiteFileBytes = 16 * 1024 * 1024;

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The flags leave out editing, so a cell can be selected but not typed into. The caller hands the
// item to setItem, after which the table owns it.
QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignLeft) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    item->setToolTip(text); // the whole text where the column elides it
    return item;
}

// The name of a site reduced to letters, digits and single hyphens for a file name.
QString fileStem(const QString& site) {
    QString stem;
    for (const QChar c : site) {
        if (c.isLetterOrNumber()) {
            stem += c;
        } else if (!stem.isEmpty() && !stem.endsWith(QLatin1Char('-'))) {
            stem += QLatin1Char('-');
        }
    }
    stem.truncate(60);
    // A hyphen can be left at the end by a trailing symbol or by the cut to 60 characters. A name
    // with no letter or digit leaves nothing, and "site" stands in for it.
    while (stem.endsWith(QLatin1Char('-'))) {
        stem.chop(1);
    }
    return stem.isEmpty() ? QStringLiteral("site") : stem;
}

} // namespace

// Qt::Window makes this a window of its own even when it has a parent. The widgets must all exist
// before the final refresh(), which writes to the labels, the table and the buttons.
SiteWindow::SiteWindow(const Captions& captions, const QStringList& sketchFolders, QWidget* parent)
    : QWidget(parent, Qt::Window), captions_(captions), sketchFolders_(sketchFolders) {
    setObjectName(QStringLiteral("siteWindow"));
    setWindowTitle(QStringLiteral("Site assessment"));

    siteLabel_ = new QLabel(this);
    siteLabel_->setObjectName(QStringLiteral("siteLabel"));
    siteLabel_->setTextFormat(Qt::PlainText);

    // Starts without rows; refresh() sets their number from the site.
    table_ = new QTableWidget(0, kColumnCount, this);
    table_->setObjectName(QStringLiteral("transmitters"));
    table_->setAccessibleName(QStringLiteral("Transmitters"));
    table_->setHorizontalHeaderLabels(
        {QStringLiteral("Transmitter"), QStringLiteral("Frequency"), QStringLiteral("Acc."),
         QStringLiteral("Dir."), QStringLiteral("General public\nthreshold [W]"),
         QStringLiteral("Occupational\nthreshold [W]"), QStringLiteral("EIRP [W]"),
         QStringLiteral("General public\nEIRP / threshold"),
         QStringLiteral("Occupational\nEIRP / threshold")});
    table_->horizontalHeaderItem(kAccessibility)
        ->setToolTip(QStringLiteral("Accessibility category"));
    table_->horizontalHeaderItem(kDirectivity)->setToolTip(QStringLiteral("Directivity category"));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setTextElideMode(Qt::ElideRight);
    table_->setWordWrap(false);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* header = table_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must follow the call for all columns, which would otherwise set this one back to its
    // contents' width. The label column takes up the width that is left.
    header->setSectionResizeMode(kLabel, QHeaderView::Stretch);
    header->setMinimumSectionSize(60);

    editingLabel_ = new QLabel(this);
    editingLabel_->setObjectName(QStringLiteral("editingLabel"));
    editingLabel_->setTextFormat(Qt::PlainText);
    publicVerdict_ = new VerdictLabel(QStringLiteral("Site, general public: no verdict"), this);
    publicVerdict_->setObjectName(QStringLiteral("sitePublicVerdict"));
    occupationalVerdict_ = new VerdictLabel(QStringLiteral("Site, occupational: no verdict"), this);
    occupationalVerdict_->setObjectName(QStringLiteral("siteOccupationalVerdict"));
    for (VerdictLabel* line : {publicVerdict_, occupationalVerdict_}) {
        line->setMinimumHeight(24);
    }

    const auto button = [this](const QString& text, const QString& name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        // Outside a dialog this is off by default, and Enter would not press the button that has
        // the focus.
        b->setAutoDefault(true);
        return b;
    };
    editButton_ = button(QStringLiteral("Edit"), QStringLiteral("editButton"));
    removeButton_ = button(QStringLiteral("Remove"), QStringLiteral("removeButton"));
    upButton_ = button(QStringLiteral("Move up"), QStringLiteral("upButton"));
    downButton_ = button(QStringLiteral("Move down"), QStringLiteral("downButton"));
    openButton_ = button(QStringLiteral("Open site\u2026"), QStringLiteral("openButton"));
    saveButton_ = button(QStringLiteral("Save site\u2026"), QStringLiteral("saveButton"));
    exportButton_ = button(QStringLiteral("Export CSV\u2026"), QStringLiteral("exportButton"));
    detailsButton_ =
        button(QStringLiteral("Report details\u2026"), QStringLiteral("detailsButton"));
    reportButton_ =
        button(QStringLiteral("Save site report\u2026"), QStringLiteral("reportButton"));
    printButton_ = button(QStringLiteral("Print\u2026"), QStringLiteral("printButton"));

    auto* rowButtons = new QHBoxLayout;
    for (QPushButton* b : {editButton_, removeButton_, upButton_, downButton_}) {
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
    // The stretch factor gives the table the extra height when the window grows.
    layout->addWidget(table_, 1);
    layout->addLayout(rowButtons);
    layout->addWidget(editingLabel_);
    layout->addWidget(publicVerdict_);
    layout->addWidget(occupationalVerdict_);
    layout->addLayout(fileButtons);

    connect(table_, &QTableWidget::itemSelectionChanged, this, &SiteWindow::updateButtons);
    // edit() takes no row from the signal. It reads the selection, which the double click has
    // already moved to that row.
    connect(table_, &QTableWidget::cellDoubleClicked, this, &SiteWindow::edit);
    connect(editButton_, &QPushButton::clicked, this, &SiteWindow::edit);
    connect(removeButton_, &QPushButton::clicked, this, &SiteWindow::remove);
    connect(upButton_, &QPushButton::clicked, this, [this] { move(-1); });
    connect(downButton_, &QPushButton::clicked, this, [this] { move(1); });
    connect(openButton_, &QPushButton::clicked, this, &SiteWindow::open);
    connect(saveButton_, &QPushButton::clicked, this, &SiteWindow::save);
    connect(exportButton_, &QPushButton::clicked, this, &SiteWindow::exportCsv);
    connect(detailsButton_, &QPushButton::clicked, this, &SiteWindow::editDetails);
    connect(reportButton_, &QPushButton::clicked, this, &SiteWindow::saveReport);
    connect(printButton_, &QPushButton::clicked, this, &SiteWindow::print);
    auto* undoKey = new QShortcut(QKeySequence::Undo, this);
    connect(undoKey, &QShortcut::activated, this, &SiteWindow::undo);

    resize(960, 480);
    // Fills in the texts for the empty site and disables the buttons that need a row or a
    // transmitter.
    refresh();
}

// An unchanged name ends here, so a name reported back after siteNameLoaded does not cause another
// redraw and signal. The undo step and the row being edited are left alone.
void SiteWindow::setSiteName(const QString& name) {
    if (site_.name == name) {
        return;
    }
    site_.name = name;
    refresh();
    emit siteChanged();
}

// Counts up from one more than the number of transmitters. With "Transmitter 1" and "Transmitter
// 3" in the site it starts at 3, finds it taken and gives "Transmitter 4". The loop ends because a
// finite list cannot hold every number.
QString SiteWindow::defaultLabel() const {
    for (std::size_t n = site_.transmitters.size() + 1;; ++n) {
        const QString label = QStringLiteral("Transmitter %1").arg(n);
        const bool taken =
            std::any_of(site_.transmitters.begin(), site_.transmitters.end(),
                        [&label](const k52::Transmitter& t) { return t.label == label; });
        if (!taken) {
            return label;
        }
    }
}

// Works on a copy of the site, so that change() still finds the former one in site_ to keep for
// undo. The transmitter takes the place of the row being edited, or goes to the end when there is
// none. Either way change() ends the edit, so the next call appends.
void SiteWindow::addTransmitter(k52::Transmitter transmitter) {
    k52::Site changed = site_;
    std::size_t row = changed.transmitters.size();
    if (editing_ && *editing_ < changed.transmitters.size()) {
        row = *editing_;
        changed.transmitters[row] = std::move(transmitter);
    } else {
        changed.transmitters.push_back(std::move(transmitter));
    }
    change(std::move(changed));
    // Comes after change(), since the table has the new row only once it has been redrawn.
    selectRow(row);
}

// Keeps the whole former site as the one step that undo() can take back, replacing any earlier
// step. The edit ends because its row number may mean another transmitter in the new site; a
// caller that wants it to go on, as move() does, has to set editing_ again.
void SiteWindow::change(k52::Site changed) {
    undo_ = std::exchange(site_, std::move(changed));
    editing_.reset();
    refresh();
    emit siteChanged();
}

// Compares whole sites, so a change that is undone or made good by hand no longer counts. A site
// whose transmitters were all removed still does, because savedSite_ has some.
bool SiteWindow::hasUnsavedChanges() const {
    // A name alone, typed for the single site check, is no site worth asking about.
    const bool nothingToKeep = site_.transmitters.empty() && savedSite_.transmitters.empty() &&
                               site_.details == savedSite_.details;
    return !nothingToKeep && site_ != savedSite_;
}

bool SiteWindow::settleUnsavedChanges() {
    if (!hasUnsavedChanges()) {
        return true;
    }
    switch (k52::askAboutUnsavedChanges(this, site_.name)) {
    case k52::UnsavedChangesAnswer::save:
        // A cancelled file dialog or a failed write gives false here too, so the caller stops just
        // as it does for Cancel.
        return save();
    case k52::UnsavedChangesAnswer::discard:
        // Discarding alters nothing here: the site and its unsaved state remain until the caller
        // replaces them.
        return true;
    case k52::UnsavedChangesAnswer::cancel:
        break;
    }
    return false;
}

// No member is touched until the file has been read and accepted, so each refusal leaves the open
// site, its undo step and its path as they were.
bool SiteWindow::openFile(const QString& path) {
    // Shows the message and returns false, so that each failure can leave the function in one
    // statement. Path and problem go into the same arg call, so a "%2" in the path is not taken
    // for a marker.
    const auto refuse = [this, &path](const QString& problem) {
        k52::showError(this, QStringLiteral("The site file %1 could not be opened: %2")
                                 .arg(QDir::toNativeSeparators(path), problem));
        return false;
    };
    QFile file(path);
    // A name that is nothing at all gets the system's reason from the open below.
    const QFileInfo info(path);
    // Something that exists but is no regular file, such as a folder, is refused before the
    // attempt to open it.
    if (info.exists() && !info.isFile()) {
        return refuse(QStringLiteral("not a file"));
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return refuse(file.errorString());
    }
    const QByteArray bytes = file.read(kMaxSiteFileBytes + 1);
    // Checked before parsing, so that a read that broke off is reported with the system's reason
    // and not as a fault in the file's contents.
    if (file.error() != QFileDevice::NoError) {
        return refuse(file.errorString());
    }
    auto read = k52::readSiteFile(bytes);
    if (const QString* problem = std::get_if<QString>(&read)) {
        return refuse(*problem);
    }
    site_ = std::move(std::get<k52::Site>(read));
    // Copied from the new site_, so that a site just opened has no unsaved changes.
    savedSite_ = site_;
    // The step belongs to the site that was open before; undoing it here would put that site's
    // transmitters under the new file's path.
    undo_.reset();
    editing_.reset();
    filePath_ = path;
    refresh();
    // The signals come last, when the site, its path and the table agree, so a handler may query
    // the window.
    emit siteNameLoaded(site_.name);
    emit siteChanged();
    return true;
}

// savedSite_ and filePath_ move on only after the write has succeeded; after a failure the changes
// still count as unsaved. The undo step survives a save, and taking it makes the site differ from
// the saved one again.
bool SiteWindow::saveFile(const QString& path) {
    const QString failure = k52::writeFileChecked(path, k52::siteFileBytes(site_));
    if (!failure.isEmpty()) {
        k52::showError(this, QStringLiteral("The site could not be saved: ") + failure);
        return false;
    }
    savedSite_ = site_;
    filePath_ = path;
    // The site is the same, but listeners may show its path or whether it has unsaved changes.
    emit siteChanged();
    return true;
}

// Proposes the open file's folder and name with the given suffix: Roof.k52site gives Roof.csv for
// "csv". Without a file it proposes the documents folder, or the home folder if that is missing,
// and a name made from the site's.
QString SiteWindow::suggestedPath(const QString& suffix) const {
    QString folder = filePath_.isEmpty() ? QString() : QFileInfo(filePath_).absolutePath();
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty() || !QDir(folder).exists()) {
            folder = QDir::homePath();
        }
    }
    const QString stem =
        filePath_.isEmpty() ? fileStem(site_.name) : QFileInfo(filePath_).completeBaseName();
    return QDir(folder).filePath(stem + QLatin1Char('.') + suffix);
}

// The unsaved changes are settled before the file is asked for. Discarding them and then
// cancelling the file dialog therefore loses nothing, as the site is still open.
void SiteWindow::open() {
    if (!settleUnsavedChanges()) {
        return;
    }
    const QString path = k52::askSiteFileName(this, k52::SiteFileDialog::open,
                                              suggestedPath(QStringLiteral("k52site")));
    if (!path.isEmpty()) {
        openFile(path);
    }
}

// Asks for a name each time, with the current file proposed. Cancelling gives false, which
// settleUnsavedChanges() passes on.
bool SiteWindow::save() {
    const QString path = k52::askSiteFileName(this, k52::SiteFileDialog::save,
                                              suggestedPath(QStringLiteral("k52site")));
    return !path.isEmpty() && saveFile(path);
}

void SiteWindow::exportCsv() {
    const k52::SiteAssessment assessment = k52::assessSite(site_);
    // Looked for before the dialog opens, so that the user does not choose a file for an export
    // that cannot be made.
    if (const QString problem = k52::exportProblem(site_, assessment); !problem.isEmpty()) {
        k52::showError(this, QStringLiteral("The site could not be exported: ") + problem);
        return;
    }
    const QString path = k52::askSiteFileName(this, k52::SiteFileDialog::exportCsv,
                                              suggestedPath(QStringLiteral("csv")));
    if (path.isEmpty()) {
        return;
    }
    // An export does not count as saving: savedSite_ and filePath_ stay, and unsaved changes
    // remain unsaved.
    const QString failure = k52::writeFileChecked(path, k52::siteCsv(site_));
    if (!failure.isEmpty()) {
        k52::showError(this, QStringLiteral("The site could not be exported: ") + failure);
    }
}

// Built anew on each call from the current site, the current locale and the time of the call.
k52::AssessmentReport SiteWindow::report() const {
    return k52::siteReport(site_, captions_, sketchFolders_, localeSymbols(QLocale()),
                           QDateTime::currentDateTime());
}

// The site keeps what belongs to it, as a change that can be undone and is saved with it.
void SiteWindow::editDetails() {
    const std::optional<k52::ReportDetails> edited =
        k52::editReportDetails(this, k52::reportDetailsOf(site_));
    if (!edited) {
        return;
    }
    k52::Site changed = site_;
    changed.details = k52::siteDetailsOf(*edited);
    // Confirming the dialog without a change must not use up the single undo step or end an edit.
    if (changed.details != site_.details) {
        change(std::move(changed));
    }
}

void SiteWindow::saveReport() {
    // Only the folder is taken from suggestedPath(); the report has a file name of its own.
    const QString suggested =
        QFileInfo(suggestedPath(QStringLiteral("pdf")))
            .dir()
            .filePath(k52::defaultSiteReportFileName(site_.name, QDateTime::currentDateTime()));
    const QString path = k52::askSiteFileName(this, k52::SiteFileDialog::report, suggested);
    if (path.isEmpty()) {
        return;
    }
    // The report is built after a path has been chosen, so a cancelled dialog costs nothing.
    const QString failure = k52::saveReportPdf(report(), path);
    if (!failure.isEmpty()) {
        k52::showError(this, QStringLiteral("The report could not be saved: ") + failure);
    }
}

void SiteWindow::print() {
    k52::printWithDialog(this, report());
}

// The table allows one selected row at a time, so the first range is the whole selection and its
// top row is the answer.
std::optional<std::size_t> SiteWindow::selectedRow() const {
    const QList<QTableWidgetSelectionRange> ranges = table_->selectedRanges();
    if (ranges.isEmpty()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(ranges.constFirst().topRow());
}

// A row past the end is ignored, which remove() relies on when it empties the site. The buttons
// are updated in any case: selecting the same row number again sends no signal, yet the number of
// rows may have changed.
void SiteWindow::selectRow(std::size_t row) {
    if (row < site_.transmitters.size()) {
        table_->selectRow(static_cast<int>(row));
    }
    updateButtons();
}

void SiteWindow::edit() {
    const std::optional<std::size_t> row = selectedRow();
    if (!row) {
        return;
    }
    emit editRequested(site_.transmitters[*row]);
    // After the calculator has loaded the inputs, whose handlers may touch nothing here.
    editing_ = row;
    // Shows which row the next added transmitter will replace.
    refresh();
    selectRow(*row);
}

void SiteWindow::remove() {
    const std::optional<std::size_t> row = selectedRow();
    if (!row) {
        return;
    }
    k52::Site changed = site_;
    changed.transmitters.erase(changed.transmitters.begin() + static_cast<std::ptrdiff_t>(*row));
    change(std::move(changed));
    // Selects the row that moved up into the gap, or the new last row. Removing row 2 of 0 to 2
    // leaves two rows and gives min(2, 1) = 1. For an empty site the subtraction is left out,
    // since 0 - 1 would wrap round to a huge number.
    selectRow(std::min(*row, site_.transmitters.size() - (site_.transmitters.empty() ? 0 : 1)));
}

void SiteWindow::move(int by) {
    const std::optional<std::size_t> row = selectedRow();
    if (!row) {
        return;
    }
    // Signed, so that moving row 0 up gives -1, which the check below catches.
    const auto to = static_cast<std::ptrdiff_t>(*row) + by;
    if (to < 0 || to >= static_cast<std::ptrdiff_t>(site_.transmitters.size())) {
        return;
    }
    // Remembered here because change() clears editing_.
    const std::optional<std::size_t> wasEditing = editing_;
    k52::Site changed = site_;
    std::swap(changed.transmitters[*row], changed.transmitters[static_cast<std::size_t>(to)]);
    change(std::move(changed));
    // The row being edited keeps being edited where it went.
    if (wasEditing == row) {
        editing_ = static_cast<std::size_t>(to);
    } else if (wasEditing == static_cast<std::size_t>(to)) {
        editing_ = row;
    } else {
        editing_ = wasEditing;
    }
    // change() has already drawn the table, but with no row being edited; this brings the editing
    // text back.
    refresh();
    selectRow(static_cast<std::size_t>(to));
}

// Takes back the last change as a whole. The step is used up, so a second call does nothing until
// there is another change. Any edit ends, since its row may be gone or may hold another
// transmitter.
void SiteWindow::undo() {
    if (!undo_) {
        return;
    }
    // The name belongs to the calculator's "Site:" field, which has its own undo.
    k52::Site previous = std::move(*undo_);
    previous.name = site_.name;
    undo_.reset();
    site_ = std::move(previous);
    editing_.reset();
    refresh();
    emit siteChanged();
}

void SiteWindow::updateButtons() {
    const std::optional<std::size_t> row = selectedRow();
    const std::size_t count = site_.transmitters.size();
    editButton_->setEnabled(row.has_value());
    removeButton_->setEnabled(row.has_value());
    upButton_->setEnabled(row && *row > 0);
    // Adding 1 to the row, not subtracting 1 from the count, keeps the comparison right when the
    // count is 0.
    downButton_->setEnabled(row && *row + 1 < count);
    // These need at least one transmitter. Open, save and report details stay available for an
    // empty site.
    for (QPushButton* b : {exportButton_, reportButton_, printButton_}) {
        b->setEnabled(count > 0);
    }
}

// Draws everything from site_ and editing_, and keeps no result for later. The assessment is made
// here from the inputs, so the table, the verdict lines and the thresholds belong to the same
// state of the site.
void SiteWindow::refresh() {
    const k52::RegionalSymbols symbols = localeSymbols(QLocale());
    const k52::SiteAssessment assessment = k52::assessSite(site_);
    siteLabel_->setText(site_.name.isEmpty() ? QStringLiteral("Site: (no name)")
                                             : QStringLiteral("Site: ") + site_.name);
    siteLabel_->setToolTip(site_.name);

    // Read before the number of rows changes, which can drop the selection.
    const std::optional<std::size_t> selected = selectedRow();
    // Spans belong to positions in the table and outlast its contents. One left from a row of
    // messages would hide the occupational threshold of whichever row is now in its place.
    table_->clearSpans();
    table_->setRowCount(static_cast<int>(site_.transmitters.size()));
    const auto right = Qt::AlignRight;
    for (std::size_t i = 0; i < site_.transmitters.size(); ++i) {
        const k52::Transmitter& t = site_.transmitters[i];
        const k52::TransmitterAssessment& a = assessment.transmitters[i];
        const int row = static_cast<int>(i);
        const QString frequency = k52::frequencyText(t, captions_);
        table_->setItem(row, kLabel, cell(t.label));
        table_->setItem(row, kFrequency, cell(frequency));
        QTableWidgetItem* accessibility =
            cell(QString::number(t.selection.accessibilityCategory), Qt::AlignCenter);
        table_->setItem(row, kAccessibility, accessibility);
        QTableWidgetItem* directivity =
            cell(QString::number(t.selection.directivityCategory), Qt::AlignCenter);
        // Replaces the tooltip that cell() set, which would only repeat the category's number.
        directivity->setToolTip(
            captions_.antennas[static_cast<std::size_t>(t.selection.directivityCategory - 1)]);
        table_->setItem(row, kDirectivity, directivity);
        table_->setItem(row, kEirp, cell(fromUtf8(k52::formatReadNumber(t.eirpW, symbols)), right));
        if (const auto& results = a.outcome.results) {
            table_->setItem(
                row, kPublicThreshold,
                cell(fromUtf8(k52::formatThreshold(results->generalPublic, symbols)), right));
            table_->setItem(
                row, kOccupationalThreshold,
                cell(fromUtf8(k52::formatThreshold(results->occupational, symbols)), right));
            // The percentage is taken against the threshold as the table shows it, so that it fits
            // the figures beside it.
            const double shown[2] = {k52::shownThreshold(results->generalPublic),
                                     k52::shownThreshold(results->occupational)};
            for (int g = 0; g < 2; ++g) {
                // Both verdicts are present here, because assessTransmitter sets them whenever
                // there are results.
                const auto& verdict = *a.verdicts[g];
                const QString ratio =
                    verdict.ratio ? k52::percentText(t.eirpW, shown[g], verdict.compliant, symbols)
                                  : QStringLiteral("no finite ratio");
                table_->setItem(row, g == 0 ? kPublicRatio : kOccupationalRatio,
                                cell(ratio, right));
            }
        } else {
            // Without results, the messages that say why stand across both threshold columns. The
            // ratio cells are emptied, since they may still hold figures from the last time the
            // table was drawn.
            QStringList messages;
            for (const k52::Message& message : a.outcome.messages) {
                messages << fromUtf8(message.text);
            }
            table_->setItem(row, kPublicThreshold, cell(messages.join(QStringLiteral("; "))));
            table_->setSpan(row, kPublicThreshold, 1, 2);
            table_->setItem(row, kPublicRatio, cell(QString()));
            table_->setItem(row, kOccupationalRatio, cell(QString()));
        }
    }
    // The selected row may no longer exist after a removal or after a smaller site was opened.
    if (selected && *selected < site_.transmitters.size()) {
        table_->selectRow(static_cast<int>(*selected));
    }

    editingLabel_->setText(
        editing_ && *editing_ < site_.transmitters.size()
            ? QStringLiteral("Editing \"%1\": the next \"Add to site\" replaces it")
                  .arg(site_.transmitters[*editing_].label)
            : QString());
    // Hidden when there is nothing to say, so that the line takes no room in the layout.
    editingLabel_->setVisible(!editingLabel_->text().isEmpty());

    const auto lines = k52::siteVerdictLines(site_, assessment, symbols);
    publicVerdict_->setVerdict(fromUtf8(lines[0].text), lines[0].compliant);
    occupationalVerdict_->setVerdict(fromUtf8(lines[1].text), lines[1].compliant);
    // Needed even when the selection has not changed, since the number of transmitters decides
    // which buttons are enabled.
    updateButtons();
}
