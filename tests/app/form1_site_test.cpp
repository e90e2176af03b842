// SPDX-License-Identifier: Apache-2.0
// The site in the window: transmitters added from the site check, edited, removed, moved and
// restored with Ctrl+Z; site files saved and opened in two regional formats; damaged files
// refused; the unsaved-changes question at closing; the CSV export against k52-screen --sites.

#include "app/site/sitefile.h"
#include "app/site/sitetablemodel.h"
#include "app/site/sitewindow.h"
#include "app/tools/complywindow.h"
#include "app/tools/eirpbudgetdialog.h"
#include "app/widgets/verdictlabel.h"
#include "tests/app/pdftext.h"
#include "tests/app/reportdetailstesting.h"
#include "tests/app/windowtesting.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <map>
#include <utility>

namespace {

// The three numbers are the frequency range, accessibility category and directivity category, in
// that order, as editLoadsTheInputsAndTheNextAddReplaces reads them back. The string gives the
// input fields to fill. With h = 20, f = 900 and a side lobe of -10 dB (A = 0.1), the general
// public threshold is 900·π / (200·0.1) · (20 − 2)² = 45,804.42 W, a figure several tests below
// rely on.
const Entry kWorkedExample{2, 3, 2, "freq=900 h_txt=20 h2_txt=15 d_txt=30 Asl_txt=-10"};
// Needs h alone, so it serves as the plain transmitter wherever a test is not about the inputs.
// Its general public threshold is 8π·(25 − 2)² = 13,295.22 W.
const Entry kDipoleOnMast{1, 1, 1, "h_txt=25"};

// A transmitter as a site file holds it, without the calculator.
k52::Transmitter transmitter(const QString& label, k52::choice selection,
                             std::initializer_list<std::pair<k52::Field, const char*>> fields,
                             double eirpW) {
    k52::Transmitter t;
    t.label = label;
    t.selection = selection;
    for (const auto& [field, text] : fields) {
        t.fields[static_cast<std::size_t>(field)] = QString::fromUtf8(text);
    }
    t.eirpW = eirpW;
    return t;
}

k52::Transmitter dipole(const QString& label, double eirpW = 300) {
    return transmitter(label, {1, 1, 1}, {{k52::Field::h_txt, "25"}}, eirpW);
}

// What a tooltip shows: Qt renders one that looks like markup.
QString shownToolTip(const QString& toolTip) {
    if (!Qt::mightBeRichText(toolTip)) {
        return toolTip;
    }
    QTextDocument document;
    document.setHtml(toolTip);
    return document.toPlainText();
}

} // namespace

class Form1SiteTest : public ResultsTestCase {
    Q_OBJECT

private slots:
    void addToSiteWaitsForCurrentResultsAndAnEirp();
    void addsTheTransmitterOfThePress();
    void headroomIsTheLargestEirpTheSiteTakes();
    void editLoadsTheInputsAndTheNextAddReplaces();
    void whileEditingAddAsNewAppends();
    void resultPageSaysWhoseVerdictItIs();
    void singleReportOfATransmitterInASite();
    void openingASiteMakesTheResultsStale();
    void removeMoveAndUndo();
    void roundTripAcrossRegionalFormats();
    void openedSiteMatchesK52Screen();
    void tableFitsAWindow960PixelsWide();
    void editingARowKeepsTheColumnWidths();
    void fileTextsStopWhereTheFieldsStop();
    void oneTransmitterSiteAgreesWithItsRow();
    void damagedFilesLeaveTheSiteAsItWas_data();
    void damagedFilesLeaveTheSiteAsItWas();
    void unreadablePathsGiveTheReason_data();
    void unreadablePathsGiveTheReason();
    void transmitterWithAMessageWithholdsTheVerdict();
    void closingAsksAboutUnsavedChanges_data();
    void closingAsksAboutUnsavedChanges();
    void openingAnotherSiteAsksFirst();
    void exportAgreesWithK52Screen();
    void exportKeepsItsRows();
    void exportMarksTextsTheWindowCouldNotRead();
    void siteReportReadsBack();
    void siteReportStatesTheHeadroomAndChartsTheSite();
    void siteReportChartsTheTransmitterLastWeighed();
    void siteRowIsWeighedWithinTheSite();
    void siteReportIsARecord();
    void changesTouchOnlyTheirRows();
    void keyboardReachesEveryButton();
    void shortcutsDoWhatTheirButtonsDo_data();
    void shortcutsDoWhatTheirButtonsDo();
    void longNamesNeverWidenTheWindow();
    void numbersInTheRegionalFormat();
    void correctedFormulaCellsAreMarked();
    void textsFromTheFileShowAsTheyStand_data();
    void textsFromTheFileShowAsTheyStand();
    void budgetTravelsWithTheTransmitter();
    void siteReportNumbersAreRegionalAndWhole();
    void cancelledSiteReportWritesNothing();

private:
    void addTransmitter(const Entry& entry, const QString& eirp, const QString& label = {});
    SiteWindow* siteWindow() const { return w->control<SiteWindow>(QStringLiteral("siteWindow")); }
    QTableView* table() const { return w->control<QTableView>(QStringLiteral("transmitters")); }
    int rowCount() const { return table()->model()->rowCount(); }
    QString cellText(int row, int column) const {
        return table()->model()->index(row, column).data().toString();
    }
    QStringList labels() const;
    QStringList siteLines() const;
    void click(const QString& name) const;
    QPushButton* addButton() const {
        return w->control<QPushButton>(QStringLiteral("addToSiteButton"));
    }
    QPushButton* addAsNewButton() const {
        return w->control<QPushButton>(QStringLiteral("addAsNewButton"));
    }
    // The Result page's verdict lines, the site's third while it is shown.
    QStringList resultLines() const;

    QByteArray exported();

    // One directory for the whole run, shared by the tests and their data rows. File names
    // therefore differ between tests, and a test whose rows share a name has to deal with what an
    // earlier row left.
    QTemporaryDir dir_;
};

// The site as "Export CSV…" writes it.
QByteArray Form1SiteTest::exported() {
    const QString csv = dir_.filePath(QStringLiteral("exported.csv"));
    QFile::remove(csv);
    w->dialogs.setNextFileName(csv);
    click(QStringLiteral("exportButton"));
    QFile file(csv);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Form1SiteTest::addTransmitter(const Entry& entry, const QString& eirp, const QString& label) {
    enter(*w, entry);
    pressShowResults(*w);
    typeInto(w->control<QLineEdit>(QStringLiteral("eirpField")), eirp);
    typeInto(w->control<QLineEdit>(QStringLiteral("transmitterField")), label);
    QVERIFY(addButton()->isEnabled());
    clickControl(addButton());
}

QStringList Form1SiteTest::labels() const {
    QStringList texts;
    for (int row = 0; row < rowCount(); ++row) {
        texts << cellText(row, 0);
    }
    return texts;
}

// General public first, then occupational; callers index the list as [0] and [1].
QStringList Form1SiteTest::siteLines() const {
    return {w->control<VerdictLabel>(QStringLiteral("sitePublicVerdict"))->text(),
            w->control<VerdictLabel>(QStringLiteral("siteOccupationalVerdict"))->text()};
}

QStringList Form1SiteTest::resultLines() const {
    QStringList texts;
    for (const char* name : {"publicVerdictLine", "occupationalVerdictLine", "siteVerdictLine"}) {
        auto* line = w->control<VerdictLabel>(QString::fromLatin1(name));
        if (!line->isHidden()) {
            texts << line->text();
        }
    }
    return texts;
}

// For buttons of the site window only; those of the main window go through clickControl. A
// disabled button counts as a failure, because click() on one does nothing and the test would go
// on to check an unchanged site.
void Form1SiteTest::click(const QString& name) const {
    QPushButton* button = siteWindow()->findChild<QPushButton*>(name);
    QVERIFY(button != nullptr);
    QVERIFY2(button->isEnabled(), qPrintable(name));
    button->click();
}

void Form1SiteTest::addToSiteWaitsForCurrentResultsAndAnEirp() {
    QVERIFY(!addButton()->isEnabled());
    enter(*w, kWorkedExample);
    pressShowResults(*w);
    QVERIFY(!addButton()->isEnabled()); // no EIRP yet
    auto* eirp = w->control<QLineEdit>(QStringLiteral("eirpField"));
    typeInto(eirp, QStringLiteral("1.2.3"));
    QVERIFY(!addButton()->isEnabled());
    typeInto(eirp, QStringLiteral("10000"));
    QVERIFY(addButton()->isEnabled());
    typeInto(w->control<QLineEdit>(QStringLiteral("h_txt")), QStringLiteral("10"));
    QVERIFY(!addButton()->isEnabled()); // the results on show are no longer those of h = 10
    typeInto(w->control<QLineEdit>(QStringLiteral("h_txt")), QStringLiteral("20"));
    QVERIFY(addButton()->isEnabled());
    QVERIFY(siteWindow() == nullptr || !siteWindow()->isVisible());
}

void Form1SiteTest::addsTheTransmitterOfThePress() {
    addTransmitter(kWorkedExample, QStringLiteral("10000"), QStringLiteral("GSM 900 sector A"));
    QVERIFY(siteWindow()->isVisible());
    QCOMPARE(siteWindow()->windowTitle(), QStringLiteral("Site assessment"));
    QCOMPARE(table()->accessibleName(), QStringLiteral("Transmitters"));
    QCOMPARE(rowCount(), 1);
    const QStringList row = {"GSM 900 sector A",
                             "400 - 2 000 MHz, 900 MHz",
                             "3",
                             "2",
                             "45,804.42",
                             "229,022.1",
                             "10,000",
                             "21.9 %",
                             "4.4 %"};
    for (int column = 0; column < row.size(); ++column) {
        QCOMPARE(cellText(0, column), row[column]);
    }
    const k52::Transmitter& t = siteWindow()->site().transmitters.at(0);
    QCOMPARE(t.fields[static_cast<std::size_t>(k52::Field::h2_txt)], QStringLiteral("15"));
    QCOMPARE(t.fields[static_cast<std::size_t>(k52::Field::Obw_txt)], QString()); // not used
    QCOMPARE(t.eirpW, 10000.0);
    // Without a label: the first free number.
    addTransmitter(kDipoleOnMast, QStringLiteral("300"));
    addTransmitter(kDipoleOnMast, QStringLiteral("1500"));
    QCOMPARE(labels(), QStringList({"GSM 900 sector A", "Transmitter 2", "Transmitter 3"}));
}

// By hand: alone, a transmitter may take a cent less than its threshold; with a second of 10 000 W
// against the same thresholds (45,804.42 W and 229,022.1 W), the second may take the threshold
// less 10 000 W less a cent, since a site at exactly the limit does not comply.
void Form1SiteTest::headroomIsTheLargestEirpTheSiteTakes() {
    using Model = SiteTableModel;
    addTransmitter(kWorkedExample, QStringLiteral("10000"));
    QCOMPARE(cellText(0, Model::kPublicHeadroom), QStringLiteral("45,804.41"));
    QCOMPARE(cellText(0, Model::kOccupationalHeadroom), QStringLiteral("229,022.09"));
    addTransmitter(kWorkedExample, QStringLiteral("300000"));
    QCOMPARE(cellText(0, Model::kPublicHeadroom), QStringLiteral("none"));
    QCOMPARE(cellText(0, Model::kOccupationalHeadroom), QStringLiteral("none"));
    QCOMPARE(cellText(1, Model::kPublicHeadroom), QStringLiteral("35,804.41"));
    QCOMPARE(cellText(1, Model::kOccupationalHeadroom), QStringLiteral("219,022.09"));
}

void Form1SiteTest::editLoadsTheInputsAndTheNextAddReplaces() {
    addTransmitter(kWorkedExample, QStringLiteral("10000"), QStringLiteral("GSM"));
    addTransmitter(kDipoleOnMast, QStringLiteral("300"), QStringLiteral("FM"));
    table()->selectRow(0);
    click(QStringLiteral("editButton"));
    QCOMPARE(decision.frequencyRange, 2);
    QCOMPARE(decision.accessibilityCategory, 3);
    QCOMPARE(decision.directivityCategory, 2);
    QCOMPARE(w->control<QLineEdit>(QStringLiteral("h_txt"))->text(), QStringLiteral("20"));
    QCOMPARE(w->control<QLineEdit>(QStringLiteral("freq"))->text(), QStringLiteral("900"));
    QCOMPARE(w->control<QLineEdit>(QStringLiteral("Asl_txt"))->text(), QStringLiteral("-10"));
    QVERIFY(w->control<QLineEdit>(QStringLiteral("Asl_txt"))->isEnabled());
    QVERIFY(!w->control<QLineEdit>(QStringLiteral("a_txt"))->isEnabled());
    QCOMPARE(w->control<QLineEdit>(QStringLiteral("eirpField"))->text(), QStringLiteral("10000"));
    QCOMPARE(w->control<QLineEdit>(QStringLiteral("transmitterField"))->text(),
             QStringLiteral("GSM"));
    QVERIFY(!addButton()->isEnabled()); // the results on show are the dipole's
    // The button says which row it replaces; the other way stays open.
    QCOMPARE(addButton()->text(), QStringLiteral("Update transmitter 1"));
    QVERIFY(addAsNewButton()->isVisibleTo(&w->window));
    typeInto(w->control<QLineEdit>(QStringLiteral("h_txt")), QStringLiteral("10"));
    pressShowResults(*w);
    QVERIFY(addAsNewButton()->isEnabled());
    clickControl(addButton());
    QCOMPARE(labels(), QStringList({"GSM", "FM"}));
    QCOMPARE(cellText(0, 4), QStringLiteral("9,047.79"));
    // The edit is spent: the next one is added.
    QCOMPARE(addButton()->text(), QStringLiteral("Add to site"));
    QVERIFY(!addAsNewButton()->isVisibleTo(&w->window));
    addTransmitter(kDipoleOnMast, QStringLiteral("1500"), QStringLiteral("DAB"));
    QCOMPARE(labels(), QStringList({"GSM", "FM", "DAB"}));
    // Added as new while a row is edited, a transmitter replaces nothing and ends the edit, as
    // cancelling does; the calculator hears of each.
    QSignalSpy editing(siteWindow(), &SiteWindow::editingChanged);
    table()->selectRow(1);
    click(QStringLiteral("editButton"));
    siteWindow()->addTransmitter(dipole(QStringLiteral("TV")), true);
    QCOMPARE(labels(), QStringList({"GSM", "FM", "DAB", "TV"}));
    table()->selectRow(2);
    click(QStringLiteral("editButton"));
    siteWindow()->cancelEditing();
    siteWindow()->addTransmitter(dipole(QStringLiteral("Radar")));
    QCOMPARE(labels(), QStringList({"GSM", "FM", "DAB", "TV", "Radar"}));
    QCOMPARE(editing.size(), 4);
    QCOMPARE(editing.at(0).at(0).value<std::optional<std::size_t>>(),
             std::optional<std::size_t>(1));
    QCOMPARE(editing.at(1).at(0).value<std::optional<std::size_t>>(), std::nullopt);
    QCOMPARE(editing.at(2).at(0).value<std::optional<std::size_t>>(),
             std::optional<std::size_t>(2));
    QCOMPARE(editing.at(3).at(0).value<std::optional<std::size_t>>(), std::nullopt);
}

// "Add as new" beside "Update transmitter N" leaves the edited row as it was; every button of
// the row keeps its text whole.
void Form1SiteTest::whileEditingAddAsNewAppends() {
    addTransmitter(kWorkedExample, QStringLiteral("10000"), QStringLiteral("GSM"));
    addTransmitter(kDipoleOnMast, QStringLiteral("300"), QStringLiteral("FM"));
    table()->selectRow(1);
    click(QStringLiteral("editButton"));
    QCOMPARE(addButton()->text(), QStringLiteral("Update transmitter 2"));
    typeInto(w->control<QLineEdit>(QStringLiteral("h_txt")), QStringLiteral("40"));
    pressShowResults(*w);
    typeInto(w->control<QLineEdit>(QStringLiteral("transmitterField")), QStringLiteral("DAB"));
    showPageOf(addAsNewButton());
    for (auto* button : addButton()->parentWidget()->findChildren<QPushButton*>()) {
        QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
    }
    clickControl(addAsNewButton());
    QCOMPARE(labels(), QStringList({"GSM", "FM", "DAB"}));
    QCOMPARE(
        siteWindow()->site().transmitters.at(1).fields[static_cast<std::size_t>(k52::Field::h_txt)],
        QStringLiteral("25"));
    QCOMPARE(addButton()->text(), QStringLiteral("Add to site"));
}

// With other transmitters in the site, the press's lines are this transmitter's and a third is
// the site's: with this one added, in place of the edited one, or as the site holds it.
void Form1SiteTest::resultPageSaysWhoseVerdictItIs() {
    addTransmitter(kWorkedExample, QStringLiteral("18000"), QStringLiteral("GSM"));
    // One transmitter, this one: its verdict is the site's.
    QCOMPARE(resultLines().size(), 2);
    QVERIFY(resultLines()[0].startsWith(QStringLiteral("General public: compliant")));
    addTransmitter(kDipoleOnMast, QStringLiteral("300"), QStringLiteral("FM"));
    QCOMPARE(resultLines().size(), 3);
    QVERIFY2(resultLines()[2].startsWith(
                 QStringLiteral("Site (2 transmitters), general public: compliant (sum 0.4")),
             qPrintable(resultLines()[2]));

    // 18000 / 45804.42 + 300 / 13295.22 + 30000 / 45804.42 = 1.0705 for the general public.
    enter(*w, kWorkedExample);
    pressShowResults(*w);
    typeInto(w->control<QLineEdit>(QStringLiteral("eirpField")), QStringLiteral("30000"));
    const QStringList lines = resultLines();
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringLiteral("This transmitter, general public: compliant (30,000 W is "
                                      "65.5 % of the threshold)"));
    QCOMPARE(lines[1], QStringLiteral("This transmitter, occupational: compliant (30,000 W is "
                                      "13.1 % of the threshold)"));
    QVERIFY2(lines[2].startsWith(QStringLiteral("Site with this one (3 transmitters), general "
                                                "public: further assessment needed (sum 1.07")),
             qPrintable(lines[2]));
    auto* siteLine = w->control<VerdictLabel>(QStringLiteral("siteVerdictLine"));
    QVERIFY(!siteLine->compliant());

    // In place of the edited GSM row: 30000 / 45804.42 + 300 / 13295.22 = 0.6775.
    table()->selectRow(0);
    click(QStringLiteral("editButton"));
    typeInto(w->control<QLineEdit>(QStringLiteral("eirpField")), QStringLiteral("30000"));
    pressShowResults(*w);
    QVERIFY2(resultLines().value(2).startsWith(
                 QStringLiteral("Site with this one as no. 1 (2 transmitters), general public: "
                                "compliant (sum 0.6")),
             qPrintable(resultLines().value(2)));
    QVERIFY(siteLine->compliant());

    // The lines follow the site: FM removed, which ends the edit, the GSM row stays as it was
    // and this one comes beside it: (18000 + 30000) / 45804.42 = 1.048.
    table()->selectRow(1);
    click(QStringLiteral("removeButton"));
    QVERIFY2(resultLines().value(2).startsWith(
                 QStringLiteral("Site with this one (2 transmitters), general public: "
                                "further assessment needed (sum 1.04")),
             qPrintable(resultLines().value(2)));
}

// The report of one press names its transmitter and, in a site of several, the site's verdict
// beside this transmitter's.
void Form1SiteTest::singleReportOfATransmitterInASite() {
    typeInto(w->control<QLineEdit>(QStringLiteral("siteNameField")), QStringLiteral("Roof"));
    addTransmitter(kWorkedExample, QStringLiteral("18000"), QStringLiteral("GSM 900"));
    addTransmitter(kDipoleOnMast, QStringLiteral("300"), QStringLiteral("FM"));
    const QString siteLine = resultLines().value(2);
    QVERIFY(!siteLine.isEmpty());
    const QString pdf = dir_.filePath(QStringLiteral("fm.pdf"));
    w->dialogs.setNextFileName(pdf);
    clickControl(w->control(QStringLiteral("saveReportButton")));
    QVERIFY(w->dialogs.messages.isEmpty());
    const QString text = k52::test::pdfText(pdf);
    for (const QString& expected :
         {QStringLiteral("Transmitter: FM"),
          QStringLiteral("This transmitter, general public: compliant (300 W is"),
          QStringLiteral("This transmitter is one of a site's; the site's verdict covers them all"),
          siteLine}) {
        QVERIFY2(text.contains(expected), qPrintable(expected + " in " + text));
    }
}

// A press of a transmitter of one site says nothing about a site opened after it: its verdicts
// wait for the next press, and so does its report.
void Form1SiteTest::openingASiteMakesTheResultsStale() {
    const QString path = dir_.filePath(QStringLiteral("b.k52site"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"format": "k52-site", "version": 1, "site": "Site B", "transmitters": []})");
    file.close();
    typeInto(w->control<QLineEdit>(QStringLiteral("siteNameField")), QStringLiteral("Site A"));
    enter(*w, kWorkedExample);
    pressShowResults(*w);
    typeInto(w->control<QLineEdit>(QStringLiteral("eirpField")), QStringLiteral("10000"));
    auto* save = w->control<QPushButton>(QStringLiteral("saveReportButton"));
    QVERIFY(save->isEnabled());
    QVERIFY(w->window.openSiteFile(path));
    QCOMPARE(w->control<QLineEdit>(QStringLiteral("siteNameField"))->text(),
             QStringLiteral("Site B"));
    QVERIFY(!save->isEnabled());
    QVERIFY(!addButton()->isEnabled());
    QCOMPARE(resultLines().value(0), QStringLiteral("Inputs changed since the last results: press "
                                                    "\"Show results\" to check again"));
    pressShowResults(*w);
    QVERIFY(save->isEnabled());
}

void Form1SiteTest::removeMoveAndUndo() {
    addTransmitter(kDipoleOnMast, QStringLiteral("100"), QStringLiteral("A"));
    addTransmitter(kDipoleOnMast, QStringLiteral("200"), QStringLiteral("B"));
    addTransmitter(kDipoleOnMast, QStringLiteral("300"), QStringLiteral("C"));
    // Ctrl+Z and Ctrl+Y belong to the site window, as a user presses them there.
    const auto key = [this](Qt::Key key) {
        QApplication::setActiveWindow(siteWindow());
        QTest::keyClick(table(), key, Qt::ControlModifier);
    };
    const auto undo = [&key] { key(Qt::Key_Z); };
    const auto redo = [&key] { key(Qt::Key_Y); };
    table()->selectRow(0);
    click(QStringLiteral("downButton"));
    QCOMPARE(labels(), QStringList({"B", "A", "C"}));
    // The moved row stays selected.
    QCOMPARE(table()->selectionModel()->selectedRows().at(0).row(), 1);
    click(QStringLiteral("downButton"));
    QCOMPARE(labels(), QStringList({"B", "C", "A"}));
    QVERIFY(!siteWindow()->findChild<QPushButton*>(QStringLiteral("downButton"))->isEnabled());
    click(QStringLiteral("upButton"));
    QCOMPARE(labels(), QStringList({"B", "A", "C"}));
    // Each Ctrl+Z takes one more change back, each Ctrl+Y makes one again.
    undo();
    QCOMPARE(labels(), QStringList({"B", "C", "A"}));
    undo();
    QCOMPARE(labels(), QStringList({"B", "A", "C"}));
    redo();
    QCOMPARE(labels(), QStringList({"B", "C", "A"}));
    redo();
    redo(); // nothing more to redo
    QCOMPARE(labels(), QStringList({"B", "A", "C"}));
    undo();
    QCOMPARE(labels(), QStringList({"B", "C", "A"}));
    table()->selectRow(1);
    click(QStringLiteral("removeButton"));
    QCOMPARE(labels(), QStringList({"B", "A"}));
    redo(); // a new change drops what was undone before it
    QCOMPARE(labels(), QStringList({"B", "A"}));
    undo();
    QCOMPARE(labels(), QStringList({"B", "C", "A"}));
    QCOMPARE(cellText(1, 6), QStringLiteral("300"));
    // Back to the empty site, the adds included, and no further.
    for (int i = 0; i < 6; ++i) {
        undo();
    }
    QCOMPARE(labels(), QStringList());
    redo();
    QCOMPARE(labels(), QStringList({"A"}));
    // Saving starts the history afresh.
    w->dialogs.setNextFileName(dir_.filePath(QStringLiteral("undo.k52site")));
    click(QStringLiteral("saveButton"));
    undo();
    QCOMPARE(labels(), QStringList({"A"}));
    QVERIFY(!siteWindow()->hasUnsavedChanges());
}

void Form1SiteTest::roundTripAcrossRegionalFormats() {
    const QString path = dir_.filePath(QStringLiteral("roof.k52site"));
    k52::Site saved;
    {
        DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
        typeInto(w->control<QLineEdit>(QStringLiteral("siteNameField")), QStringLiteral("Dach 12"));
        addTransmitter({2, 3, 2, "freq=947,5 h_txt=20,5 h2_txt=15 d_txt=30 Asl_txt=-10"},
                       QStringLiteral("18000,5"), QStringLiteral("GSM 900"));
        addTransmitter({3, 4, 3, "h_txt=30 a_txt=5 Asl_txt=-12,5 Obw_txt=6,5 Alpha_txt=2"},
                       QStringLiteral("40000"), QStringLiteral("NR 3600"));
        QCOMPARE(cellText(0, 4), QStringLiteral("50.938,08"));
        QCOMPARE(cellText(0, 6), QStringLiteral("18.000,5"));
        w->dialogs.setNextFileName(path);
        click(QStringLiteral("saveButton"));
        QCOMPARE(w->dialogs.asked, QStringList{"Save site"});
        QVERIFY(!siteWindow()->hasUnsavedChanges());
        saved = siteWindow()->site();
    }
    QCOMPARE(saved.transmitters.at(0).eirpW, 18000.5);
    QCOMPARE(saved.transmitters.at(0).fields[static_cast<std::size_t>(k52::Field::h_txt)],
             QStringLiteral("20,5"));

    // A fresh window in English opens the same site.
    w = std::make_unique<WindowUnderTest>();
    QVERIFY(w->window.openSiteFile(path));
    QCOMPARE(siteWindow()->site(), saved);
    QCOMPARE(w->control<QLineEdit>(QStringLiteral("siteNameField"))->text(),
             QStringLiteral("Dach 12"));
    QCOMPARE(cellText(0, 4), QStringLiteral("50,938.08"));
    QCOMPARE(cellText(0, 6), QStringLiteral("18,000.5"));
    QVERIFY(!siteWindow()->hasUnsavedChanges());
    table()->selectRow(1);
    click(QStringLiteral("editButton"));
    QCOMPARE(w->control<QLineEdit>(QStringLiteral("Asl_txt"))->text(), QStringLiteral("-12,5"));
    QCOMPARE(w->control<QLineEdit>(QStringLiteral("Obw_txt"))->text(), QStringLiteral("6,5"));
    QCOMPARE(w->control<QLineEdit>(QStringLiteral("a_txt"))->text(), QStringLiteral("5"));
    QVERIFY(w->control<QRadioButton>(QStringLiteral("dir_3"))->isChecked());
    QVERIFY(w->dialogs.messages.isEmpty());
}

// The example site file is the roof of examples/sites.csv, whose sums k52-screen prints in the
// README: 1.114 and 0.2227.
// Range 1, category 2, a dipole, h = 12 m, d = 5 m: thresholds 157.08 and 785.4 W. An EIRP of
// more digits than a double holds, 1 - 9.87e-15 of the threshold (worked out with exact
// fractions): the Result page, the row and the site of that one transmitter say the same.
void Form1SiteTest::oneTransmitterSiteAgreesWithItsRow() {
    addTransmitter({1, 2, 1, "h_txt=12 d_txt=5"}, QStringLiteral("157.07999999999845"),
                   QStringLiteral("PMR"));
    QCOMPARE(w->control<VerdictLabel>(QStringLiteral("publicVerdictLine"))->text(),
             QStringLiteral("General public: compliant (157.07999999999845 W is 99.9999999999991 % "
                            "of the threshold)"));
    QCOMPARE(cellText(0, 6), QStringLiteral("157.07999999999845"));
    QCOMPARE(cellText(0, 7), QStringLiteral("99.9999999999991 %"));
    QCOMPARE(siteLines(),
             QStringList({"General public: compliant (sum 0.999999999999991, 99.9999999999991 % "
                          "of the limit)",
                          "Occupational: compliant (sum 0.2, 20.0 % of the limit)"}));
}

void Form1SiteTest::openedSiteMatchesK52Screen() {
    QVERIFY(w->window.openSiteFile(QStringLiteral(K52_SOURCE_DIR "/examples/roof-12.k52site")));
    QCOMPARE(labels(), QStringList({"GSM 900", "LTE 1800", "NR 3500"}));
    QCOMPARE(siteLines(),
             QStringList({"General public: further assessment needed (sum 1.114, 111.4 % of the "
                          "limit)",
                          "Occupational: compliant (sum 0.2227, 22.27 % of the limit)"}));
    QCOMPARE(siteWindow()->site().details.reportNumber, QStringLiteral("R-2026-012"));
}

// The example site's table, headroom columns included, fits a site window 960 pixels wide
// without scrolling sideways, every title and cell whole; each title's tooltip names its column
// in full.
void Form1SiteTest::tableFitsAWindow960PixelsWide() {
    QVERIFY(w->window.openSiteFile(QStringLiteral(K52_SOURCE_DIR "/examples/roof-12.k52site")));
    siteWindow()->resize(960, 480);
    siteWindow()->show();
    QVERIFY(QTest::qWaitForWindowExposed(siteWindow()));
    QTest::qWait(50); // the columns are fitted to their contents once laid out
    QCOMPARE(table()->horizontalScrollBar()->maximum(), 0);
    QHeaderView* header = table()->horizontalHeader();
    const QFontMetrics titles(header->font());
    const QFontMetrics cells(table()->font());
    for (int column = 0; column < table()->model()->columnCount(); ++column) {
        const QAbstractItemModel* model = table()->model();
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        const int width = header->sectionSize(column);
        QVERIFY2(titles.size(0, title).width() < width, qPrintable(title));
        for (int row = 0; row < rowCount(); ++row) {
            QVERIFY2(cells.horizontalAdvance(cellText(row, column)) < width,
                     qPrintable(cellText(row, column)));
        }
        const QString tip = model->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString();
        QVERIFY2(!tip.isEmpty() && !tip.contains(QRegularExpression(QStringLiteral("\\w\\."))),
                 qPrintable(tip));
    }
    QCOMPARE(
        table()->model()->headerData(SiteTableModel::kPublicRatio, Qt::Horizontal, Qt::ToolTipRole),
        QStringLiteral("General public EIRP / threshold"));
}

// The row being edited shows in bold; taking it into the calculator and letting it go by opening
// the site again leave every column as wide as it was, so that the table is not laid out and
// painted once more after the change.
void Form1SiteTest::editingARowKeepsTheColumnWidths() {
    const QString example = QStringLiteral(K52_SOURCE_DIR "/examples/roof-12.k52site");
    QVERIFY(w->window.openSiteFile(example));
    siteWindow()->resize(960, 480);
    siteWindow()->show();
    QVERIFY(QTest::qWaitForWindowExposed(siteWindow()));
    QTest::qWait(50); // the columns are fitted to their contents once laid out
    QHeaderView* header = table()->horizontalHeader();
    const auto widths = [header] {
        QList<int> sizes;
        for (int column = 0; column < header->count(); ++column) {
            sizes.append(header->sectionSize(column));
        }
        return sizes;
    };
    const QList<int> before = widths();
    table()->selectRow(1);
    click(QStringLiteral("editButton"));
    QTest::qWait(50);
    QVERIFY(table()->model()->index(1, 1).data(Qt::FontRole).value<QFont>().bold());
    QCOMPARE(widths(), before);
    QVERIFY(w->window.openSiteFile(example));
    QTest::qWait(50);
    QVERIFY(!table()->model()->index(1, 1).data(Qt::FontRole).isValid());
    QCOMPARE(widths(), before);
}

// A site file refuses texts longer than the window's fields take, so that it holds only what
// the window could have entered: the number fields keep a line edit's own limit.
void Form1SiteTest::fileTextsStopWhereTheFieldsStop() {
    QCOMPARE(w->control<QLineEdit>(QStringLiteral("siteNameField"))->maxLength(),
             k52::kSiteNameMaxLength);
    QCOMPARE(w->control<QLineEdit>(QStringLiteral("transmitterField"))->maxLength(),
             k52::kTransmitterLabelMaxLength);
    for (const char* name :
         {"freq", "h_txt", "h2_txt", "a_txt", "d_txt", "Asl_txt", "Alpha_txt", "Obw_txt"}) {
        auto* field = w->control<QLineEdit>(QString::fromLatin1(name));
        QVERIFY2(field != nullptr, name);
        QCOMPARE(field->maxLength(), k52::kFieldTextMaxLength);
    }
}

void Form1SiteTest::damagedFilesLeaveTheSiteAsItWas_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");
    QTest::newRow("not JSON") << QByteArray("not json")
                              << "not a JSON document (illegal value at line 1, column 1)";
    QTest::newRow("another format")
        << QByteArray(R"({"format": "csv"})") << "format: not a site file (expected \"k52-site\")";
    QTest::newRow("newer version") << QByteArray(R"({"format": "k52-site", "version": 7})")
                                   << "version: version 7 is newer than this program reads (2)";
    const QByteArray head = R"({"format": "k52-site", "version": 1, "site": "x", "transmitters": [
        {"label": "a", "frequencyRange": 1, "accessibility": 1, "directivity": 1,
         "fields": {"h": "20"}, "eirpW": 1},
        {"label": "b", "frequencyRange": 2, "accessibility": 3, "directivity": 2,
         "fields": {"freq": "900", "h2": "15", "d": "30", "sideLobe": "-10", )";
    QTest::newRow("wrong type") << head + R"("h": 20}, "eirpW": 1}]})"
                                << "transmitters[1].fields.h: expected a text, found a number";
    QTest::newRow("missing field") << head + R"("hh": "20"}, "eirpW": 1}]})"
                                   << "transmitters[1].fields.hh: not a key of a site file";
    QTest::newRow("unknown choice")
        << QByteArray(head).replace(R"("accessibility": 3)", R"("accessibility": 5)") +
               R"("h": "20"}, "eirpW": 1}]})"
        << "transmitters[1].accessibility: 5 is not an accessibility category (1 to 4)";
    QTest::newRow("missing used field")
        << QByteArray(head).replace(R"("d": "30", )", "") + R"("h": "20"}, "eirpW": 1}]})"
        << "transmitters[1].fields.d: missing";
}

void Form1SiteTest::damagedFilesLeaveTheSiteAsItWas() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    addTransmitter(kDipoleOnMast, QStringLiteral("300"), QStringLiteral("FM"));
    const k52::Site before = siteWindow()->site();
    const QString path = dir_.filePath(QStringLiteral("damaged.k52site"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QVERIFY(!w->window.openSiteFile(path));
    QCOMPARE(
        w->dialogs.messages,
        QStringList{QStringLiteral("The site file %1 could not be opened: %2").arg(path, problem)});
    QCOMPARE(siteWindow()->site(), before);
    QCOMPARE(labels(), QStringList{"FM"});
}

void Form1SiteTest::unreadablePathsGiveTheReason_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("problem");
    QTest::newRow("missing") << "missing.k52site"
                             << "No such file or directory";
    QTest::newRow("folder") << "folder.k52site"
                            << "not a file";
}

// A path given on the command line may name nothing at all: the message says so in the
// system's words, as for any other file that cannot be opened.
void Form1SiteTest::unreadablePathsGiveTheReason() {
    QFETCH(QString, name);
    QFETCH(QString, problem);
    QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("folder.k52site")));
    const QString path = dir_.filePath(name);
    QVERIFY(!w->window.openSiteFile(path));
    QCOMPARE(
        w->dialogs.messages,
        QStringList{QStringLiteral("The site file %1 could not be opened: %2").arg(path, problem)});
}

// A hand-edited file may hold inputs the press refuses: the row shows the message in place of
// the thresholds, and the site has no verdict.
void Form1SiteTest::transmitterWithAMessageWithholdsTheVerdict() {
    const QString path = dir_.filePath(QStringLiteral("edited.k52site"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"format": "k52-site", "version": 1, "site": "x", "transmitters": [
        {"label": "FM", "frequencyRange": 1, "accessibility": 1, "directivity": 1,
         "fields": {"h": "25"}, "eirpW": 300},
        {"label": "GSM", "frequencyRange": 2, "accessibility": 3, "directivity": 2,
         "fields": {"freq": "900", "h": "", "h2": "15", "d": "30", "sideLobe": "-10"},
         "eirpW": 100}]})");
    file.close();
    QVERIFY(w->window.openSiteFile(path));
    QCOMPARE(cellText(1, 4), QStringLiteral("Insert h value"));
    QCOMPARE(table()->columnSpan(1, 4), 2);
    QCOMPARE(cellText(1, 7), QString());
    QCOMPARE(siteLines(), QStringList({"General public: no verdict (\"GSM\" has no thresholds)",
                                       "Occupational: no verdict (\"GSM\" has no thresholds)"}));
    QVERIFY(!w->control<VerdictLabel>(QStringLiteral("sitePublicVerdict"))->compliant());
    // The message's span moves with its row.
    table()->selectRow(1);
    click(QStringLiteral("upButton"));
    QCOMPARE(table()->columnSpan(0, 4), 2);
    QCOMPARE(table()->columnSpan(1, 4), 1);
    QCOMPARE(cellText(0, 4), QStringLiteral("Insert h value"));
    QVERIFY(w->dialogs.messages.isEmpty());
}

void Form1SiteTest::closingAsksAboutUnsavedChanges_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    QTest::newRow("save") << int(QMessageBox::Save) << true << true;
    QTest::newRow("discard") << int(QMessageBox::Discard) << true << false;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false;
}

void Form1SiteTest::closingAsksAboutUnsavedChanges() {
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    w->dialogs.setNextAnswer(static_cast<QMessageBox::StandardButton>(answer));
    const QString path = dir_.filePath(QStringLiteral("closing.k52site"));
    QFile::remove(path);
    if (saved) {
        w->dialogs.setNextFileName(path);
    }

    // A site name alone, for the single site check, is nothing to ask about.
    typeInto(w->control<QLineEdit>(QStringLiteral("siteNameField")), QStringLiteral("roof"));
    addTransmitter(kDipoleOnMast, QStringLiteral("300"));
    QVERIFY(siteWindow()->hasUnsavedChanges());
    QCOMPARE(w->window.close(), closed);
    QCOMPARE(w->dialogs.questions,
             QStringList{QStringLiteral("The site \"roof\" has unsaved changes. Save them?")});
    QCOMPARE(QFile::exists(path), saved);
    QCOMPARE(w->window.isVisible(), !closed);
    QCOMPARE(siteWindow()->isVisible(), !closed);
    if (saved) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const auto read = k52::readSiteFile(file.readAll());
        QVERIFY(std::holds_alternative<k52::Site>(read));
        QCOMPARE(std::get<k52::Site>(read).name, QStringLiteral("roof"));
    }
}

// "Open site…" over unsaved changes asks as closing does: Cancel keeps the site and opens
// nothing, Discard opens the file.
void Form1SiteTest::openingAnotherSiteAsksFirst() {
    addTransmitter(kDipoleOnMast, QStringLiteral("300"), QStringLiteral("FM"));
    const QString example = QStringLiteral(K52_SOURCE_DIR "/examples/roof-12.k52site");
    w->dialogs.setNextAnswer(QMessageBox::Cancel);
    click(QStringLiteral("openButton"));
    QCOMPARE(w->dialogs.asked, QStringList{"Site assessment"});
    QCOMPARE(labels(), QStringList{"FM"});
    w->dialogs.setNextAnswer(QMessageBox::Discard);
    w->dialogs.setNextFileName(example);
    click(QStringLiteral("openButton"));
    QCOMPARE(w->dialogs.questions.size(), 2);
    QCOMPARE(w->dialogs.asked, QStringList({"Site assessment", "Site assessment", "Open site"}));
    QCOMPARE(labels(), QStringList({"GSM 900", "LTE 1800", "NR 3500"}));
    QCOMPARE(siteWindow()->filePath(), example);
    QVERIFY(!siteWindow()->hasUnsavedChanges());
}

// What the window shows and what k52-screen --sites prints for the exported file, to the last
// digit: both add the same ratios in the same order.
void Form1SiteTest::exportAgreesWithK52Screen() {
    typeInto(w->control<QLineEdit>(QStringLiteral("siteNameField")), QStringLiteral("roof, north"));
    addTransmitter(kWorkedExample, QStringLiteral("18000"), QStringLiteral("GSM 900, \"A\""));
    addTransmitter({2, 3, 2, "freq=1800 h_txt=20 h2_txt=15 d_txt=30 Asl_txt=-10"},
                   QStringLiteral("30000"), QStringLiteral("LTE 1800"));
    addTransmitter({3, 3, 2, "h_txt=20 h2_txt=15 d_txt=30 Asl_txt=-10"}, QStringLiteral("40000"),
                   QStringLiteral("NR 3500"));
    addTransmitter({1, 4, 3, "h_txt=30,5 a_txt=5 Asl_txt=-12 Obw_txt=6.5 Alpha_txt=2"},
                   QStringLiteral("0.1"), QStringLiteral("Link"));
    const QString csv = dir_.filePath(QStringLiteral("roof.csv"));
    w->dialogs.setNextFileName(csv);
    click(QStringLiteral("exportButton"));
    QCOMPARE(w->dialogs.asked, QStringList{"Export CSV"});
    QProcess screen;
    screen.start(QStringLiteral(K52_SCREEN_PATH),
                 {QStringLiteral("--sites"), QStringLiteral("-"), QStringLiteral("-o"),
                  QStringLiteral("/dev/null"), csv});
    QVERIFY(screen.waitForFinished(20000));
    QCOMPARE(screen.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(screen.readAllStandardOutput()).split('\n');
    QCOMPARE(lines.size(), 3); // header, the site, the final line feed
    // site,transmitters,screened,sum_gp,sum_occ,verdict_gp,verdict_occ,error,headroom_gp,
    // headroom_occ
    const QStringList record = lines[1].mid(lines[1].lastIndexOf('"') + 2).split(',');
    QCOMPARE(record.size(), 9);
    QCOMPARE(record[0], QStringLiteral("4"));
    const QStringList shown = siteLines();
    const auto expected = [](const QString& group, const QString& verdict, const QString& sum) {
        return QStringLiteral("%1: %2 (sum %3, ")
            .arg(group,
                 verdict == QStringLiteral("compliant")
                     ? QStringLiteral("compliant")
                     : QStringLiteral("further assessment needed"),
                 sum);
    };
    QVERIFY2(shown[0].startsWith(expected("General public", record[4], record[2])),
             qPrintable(shown[0] + " / " + lines[1]));
    QVERIFY2(shown[1].startsWith(expected("Occupational", record[5], record[3])),
             qPrintable(shown[1] + " / " + lines[1]));
    QCOMPARE(record[4], QStringLiteral("assess"));
}

// Every cell through k52-screen's writer: texts with commas, quotes and line breaks quoted, a
// text that would begin a spreadsheet formula led by "'", each number field as the number the
// window read (a pasted "20" and line break is 20, "25,5" is 25.5, the side-lobe's -10 stays a
// number), and ranges 1 and 3 named with no frequency, which they never take.
void Form1SiteTest::exportKeepsItsRows() {
    pasteInto(w->control<QLineEdit>(QStringLiteral("siteNameField")),
              QStringLiteral("@roof, \"north\""));
    enter(*w, kWorkedExample);
    pasteInto(w->control<QLineEdit>(QStringLiteral("h_txt")), QStringLiteral("20\n"));
    pressShowResults(*w);
    typeInto(w->control<QLineEdit>(QStringLiteral("eirpField")), QStringLiteral("18000"));
    pasteInto(w->control<QLineEdit>(QStringLiteral("transmitterField")),
              QStringLiteral("-LTE\n1800"));
    clickControl(addButton());
    addTransmitter({1, 1, 1, "h_txt=25,5"}, QStringLiteral("300"), QStringLiteral("FM"));
    addTransmitter({3, 3, 2, "h_txt=20 h2_txt=15 d_txt=30 Asl_txt=-10"}, QStringLiteral("0.5"),
                   QStringLiteral("+5G"));
    QCOMPARE(labels(), QStringList({"-LTE\n1800", "FM", "+5G"}));
    const QByteArray csv = exported();
    QFile format(QStringLiteral(K52_SOURCE_DIR "/docs/site-file.md"));
    QVERIFY(format.open(QIODevice::ReadOnly));
    QVERIFY2(format.readAll().contains('`' + csv.left(csv.indexOf('\n')) + '`'),
             "docs/site-file.md states the export's header");
    QCOMPARE(QString::fromUtf8(csv),
             QStringLiteral("site,id,frequency_mhz,frequency_range,accessibility,directivity,h,h2,"
                            "a,d,sidelobe_db,tilt_deg,beamwidth_deg,eirp_w\n"
                            "\"'@roof, \"\"north\"\"\",\"'-LTE\n1800\",900,400 - 2 000 MHz,3,2,"
                            "20,15,,30,-10,,,18000\n"
                            "\"'@roof, \"\"north\"\"\",FM,,100 - 400 MHz,1,1,25.5,,,,,,,300\n"
                            "\"'@roof, \"\"north\"\"\",'+5G,,2 000 - 300 000 MHz,3,2,20,15,,30,-10,"
                            ",,0.5\n"));
}

// A field whose text the window could not read (a file edited by hand) is exported as that text,
// led by "'", so that neither k52-screen nor a spreadsheet reads it as a number or a formula;
// its row keeps its place.
void Form1SiteTest::exportMarksTextsTheWindowCouldNotRead() {
    const QString path = dir_.filePath(QStringLiteral("unread.k52site"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(R"({"format": "k52-site", "version": 1, "site": "mast",
        "transmitters": [{"label": "FM", "frequencyRange": 1, "accessibility": 1,
        "directivity": 1, "fields": {"h": "=1+1,ghost-site"}, "eirpW": 300},
        {"label": "DAB", "frequencyRange": 1, "accessibility": 1, "directivity": 1,
        "fields": {"h": "1,500,000"}, "eirpW": 300}]})") > 0);
    file.close();
    QVERIFY(w->window.openSiteFile(path));
    QCOMPARE(QString::fromUtf8(exported()),
             QStringLiteral("site,id,frequency_mhz,frequency_range,accessibility,directivity,h,h2,"
                            "a,d,sidelobe_db,tilt_deg,beamwidth_deg,eirp_w\n"
                            "mast,FM,,100 - 400 MHz,1,1,\"'=1+1,ghost-site\",,,,,,,300\n"
                            "mast,DAB,,100 - 400 MHz,1,1,\"'1,500,000\",,,,,,,300\n"));
}

// One PDF for the site: the first page the site, its table and verdicts; then a section per
// transmitter with what the report of a press holds, each on a page of its own.
void Form1SiteTest::siteReportReadsBack() {
    typeInto(w->control<QLineEdit>(QStringLiteral("siteNameField")), QStringLiteral("roof-12"));
    addTransmitter(kWorkedExample, QStringLiteral("18000"), QStringLiteral("GSM 900"));
    addTransmitter(kDipoleOnMast, QStringLiteral("300"), QStringLiteral("FM"));
    const QString pdf = dir_.filePath(QStringLiteral("site.pdf"));
    w->dialogs.setNextFileName(pdf);
    click(QStringLiteral("reportButton"));
    QCOMPARE(w->dialogs.asked, QStringList{"Save site report"});
    QVERIFY(w->dialogs.messages.isEmpty());

    const auto pageText = [&pdf](int page) {
        return k52::test::pdfPageText(pdf, page, {QStringLiteral("-layout")});
    };
    const QString first = pageText(1);
    for (const QString& expected :
         {QStringLiteral("Site assessment (ITU-T K.52)"), QStringLiteral("Site: roof-12"),
          QStringLiteral("Transmitters: 2"), QStringLiteral("GSM 900"), QStringLiteral("FM"),
          QStringLiteral("45,804.42"), QStringLiteral("13,295.22"), siteLines()[0],
          siteLines()[1]}) {
        QVERIFY2(first.contains(expected), qPrintable(expected + " in " + first));
    }
    // Then each transmitter's own sections, in the site's order.
    QString all;
    for (int page = 1; page <= k52::test::pdfPageCount(pdf); ++page) {
        all += pageText(page);
    }
    const qsizetype gsm = all.indexOf(QStringLiteral("Transmitter 1: GSM 900"));
    const qsizetype fm = all.indexOf(QStringLiteral("Transmitter 2: FM"));
    QVERIFY(gsm > all.indexOf(siteLines()[1]));
    QVERIFY(fm > gsm);
    const QString gsmPart = all.mid(gsm, fm - gsm);
    for (const QString& expected :
         {QStringLiteral("Precise frequency: 900 MHz"), QStringLiteral("Candidate 1: 45,804.42 W"),
          QStringLiteral("General public: 45,804.42 W"),
          QStringLiteral("EIRP of the installation: 18,000 W")}) {
        QVERIFY2(gsmPart.contains(expected), qPrintable(expected + " in " + gsmPart));
    }
    const QString fmPart = all.mid(fm);
    QVERIFY2(fmPart.contains(QStringLiteral("Occupational: 66,476.1 W")), qPrintable(fmPart));
    QVERIFY(!fmPart.contains(QStringLiteral("Precise frequency")));
    // Each transmitter's own verdicts are headed as its own, and the site's verdict stands
    // again in the sign-off, after the last transmitter's.
    QVERIFY2(!all.contains(QStringLiteral("Site check")), qPrintable(all));
    QCOMPARE(all.count(QStringLiteral("This transmitter EIRP of the installation")), 2);
    const qsizetype signOff = all.lastIndexOf(QStringLiteral("Sign-off"));
    QVERIFY2(signOff > all.lastIndexOf(QStringLiteral("This transmitter EIRP")), qPrintable(all));
    const QString signOffPart = all.mid(signOff);
    QVERIFY2(signOffPart.contains(siteLines()[0]) && signOffPart.contains(siteLines()[1]),
             qPrintable(signOffPart));
}

// Each transmitter's section states its headroom within the site, and the site part closes
// with one chart: of the transmitter that takes the most of the general public's limit, GSM
// (18 000 / 45 804.42 against FM's 300 / 13 295.22), against h. By hand (exact fractions): GSM's
// room is the cent below 45 804.42 x (1 - 300 / 13 295.22) and 229 022.1 x (1 - 300 / 66 476.1),
// FM's below 13 295.22 x (1 - 18 000 / 45 804.42) and 66 476.1 x (1 - 18 000 / 229 022.1); the
// site complies for the general public where 45 pi (h - 2)^2 exceeds 18 000 / (1 - 300 /
// 13 295.22) = 18 415.54 W, from h = 13.4133 m, rounded up to the centimetre, and the
// occupational where five times it exceeds 18 000 / (1 - 300 / 66 476.1), from h = 7.0577 m.
void Form1SiteTest::siteReportStatesTheHeadroomAndChartsTheSite() {
    addTransmitter(kWorkedExample, QStringLiteral("18000"), QStringLiteral("GSM 900"));
    addTransmitter(kDipoleOnMast, QStringLiteral("300"), QStringLiteral("FM"));
    const QString pdf = dir_.filePath(QStringLiteral("site.pdf"));
    w->dialogs.setNextFileName(pdf);
    click(QStringLiteral("reportButton"));
    QVERIFY(w->dialogs.messages.isEmpty());
    const QString text = k52::test::pdfText(pdf).simplified();
    qsizetype from = 0;
    for (const char* part :
         {"What would make the site comply", "Transmitter 1, GSM 900: its thresholds", "against h,",
          "General public complies at: h \u2265 13.42 m",
          "Occupational complies at: h \u2265 7.06 m", "Transmitter 1: GSM 900",
          "Headroom in the site",
          "others held: general public 44,770.86 W; occupational 227,988.54 W.",
          "Transmitter 2: FM", "Headroom in the site",
          "others held: general public 8,070.52 W; occupational 61,251.4 W."}) {
        const qsizetype at = text.indexOf(QString::fromUtf8(part), from);
        QVERIFY2(at >= 0, qPrintable(QString::fromUtf8(part) + " after: " + text.mid(from, 600)));
        from = at;
    }
    QCOMPARE(text.count(QStringLiteral("What would make the site comply")), 1);
    // The four sketches, each once, and the one chart, lossless at print resolution.
    const QStringList images =
        k52::test::toolOutput(QStringLiteral(K52_PDFIMAGES), {QStringLiteral("-list"), pdf})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
            .mid(2);
    QCOMPARE(images.size(), 5);
    QVERIFY2(std::any_of(images.begin(), images.end(),
                         [](const QString& line) {
                             const QStringList cells = line.simplified().split(QLatin1Char(' '));
                             return cells[3] == QStringLiteral("1920") &&
                                    cells[4] == QStringLiteral("1200") &&
                                    cells[8] == QStringLiteral("image");
                         }),
             qPrintable(images.join(QLatin1Char('\n'))));
}

// The transmitter "What would make it comply" was last opened for is the one charted, at the
// value it showed last.
void Form1SiteTest::siteReportChartsTheTransmitterLastWeighed() {
    addTransmitter(kWorkedExample, QStringLiteral("18000"), QStringLiteral("GSM 900"));
    addTransmitter(kWorkedExample, QStringLiteral("300"), QStringLiteral("GSM 2"));
    table()->selectRow(1);
    click(QStringLiteral("complyButton"));
    auto* window = siteWindow()->findChild<ComplyWindow*>();
    QVERIFY(window != nullptr);
    window->findChild<QComboBox*>(QStringLiteral("fieldBox"))->setCurrentIndex(2);
    QCOMPARE(window->field(), k52::Field::d_txt);
    window->close();
    const QString pdf = dir_.filePath(QStringLiteral("site.pdf"));
    w->dialogs.setNextFileName(pdf);
    click(QStringLiteral("reportButton"));
    QVERIFY(w->dialogs.messages.isEmpty());
    const QString text = k52::test::pdfText(pdf).simplified();
    QVERIFY2(text.contains(QStringLiteral("Transmitter 2, GSM 2: its thresholds")),
             qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression(
                 QStringLiteral("against d, [^.]*\\. General public complies at: [^.]*\\bd\\b"))),
             qPrintable(text));
}

// From a site's row the window weighs the transmitter within the site, the others held: the
// EIRP each group allows it is its headroom in the table, and its sets are where the site
// complies, the same as the site report charts.
void Form1SiteTest::siteRowIsWeighedWithinTheSite() {
    addTransmitter(kWorkedExample, QStringLiteral("18000"), QStringLiteral("GSM 900"));
    addTransmitter(kDipoleOnMast, QStringLiteral("300"), QStringLiteral("FM"));
    table()->selectRow(0);
    click(QStringLiteral("complyButton"));
    auto* window = siteWindow()->findChild<ComplyWindow*>();
    QVERIFY(window != nullptr);
    const auto label = [window](const char* name) {
        return window->findChild<QLabel*>(QString::fromLatin1(name))->text();
    };
    QVERIFY2(label("complyHeading").contains(QStringLiteral("within its site")),
             qPrintable(label("complyHeading")));
    QCOMPARE(label("publicHeadroom"),
             QStringLiteral("General public: an EIRP up to 44,770.86 W keeps the site compliant"));
    QCOMPARE(label("occupationalHeadroom"),
             QStringLiteral("Occupational: an EIRP up to 227,988.54 W keeps the site compliant"));
    QCOMPARE(window->field(), k52::Field::h_txt);
    QCOMPARE(label("publicSet"), QStringLiteral("General public complies at: h \u2265 13.42 m"));
    QCOMPARE(label("occupationalSet"), QStringLiteral("Occupational complies at: h \u2265 7.06 m"));
}

// The site's report details, edited from the site window, saved in its file and printed in its
// report; every page of the report identified.
void Form1SiteTest::siteReportIsARecord() {
    typeInto(w->control<QLineEdit>(QStringLiteral("siteNameField")), QStringLiteral("roof-12"));
    addTransmitter(kWorkedExample, QStringLiteral("18000"), QStringLiteral("GSM 900"));
    addTransmitter(kDipoleOnMast, QStringLiteral("300"), QStringLiteral("FM"));
    addTransmitter({3, 1, 2, "h_txt=20 Asl_txt=-10 Alpha_txt=5 Obw_txt=10"},
                   QStringLiteral("40000"), QStringLiteral("NR 3500"));
    w->dialogs.setNextDetails(filledDetails());
    click(QStringLiteral("detailsButton"));
    QCOMPARE(w->dialogs.detailsOffered.size(), 1);
    QCOMPARE(w->dialogs.detailsOffered[0].reportNumber, QString());
    QVERIFY(siteWindow()->hasUnsavedChanges());
    k52::ReportDetails kept = siteWindow()->site().details;
    QCOMPARE(kept.reportNumber, QStringLiteral("RF-2026-017"));
    QCOMPARE(kept.latitude, std::optional(50.7989));
    QCOMPARE(kept.notes, QStringLiteral("Roof access by the east stair."));

    // The site file keeps them; the assessor and organisation are the user's settings.
    const QString file = dir_.filePath(QStringLiteral("roof-12.k52site"));
    const QString pdf = dir_.filePath(QStringLiteral("roof-12.pdf"));
    w->dialogs.setNextFileName(file);
    click(QStringLiteral("saveButton"));
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    const auto read = k52::readSiteFile(bytes);
    QVERIFY(std::holds_alternative<k52::Site>(read));
    QVERIFY(std::get<k52::Site>(read).details == kept);
    QVERIFY(!bytes.contains("Ana Horvat"));
    w->dialogs.setNextDetails(std::nullopt);
    click(QStringLiteral("detailsButton"));
    QCOMPARE(w->dialogs.detailsOffered.size(), 2);
    QCOMPARE(w->dialogs.detailsOffered[1].assessor, QStringLiteral("Ana Horvat"));
    QCOMPARE(w->dialogs.detailsOffered[1].reportNumber, QStringLiteral("RF-2026-017"));

    w->dialogs.setNextFileName(pdf);
    click(QStringLiteral("reportButton"));
    QVERIFY(w->dialogs.messages.isEmpty());
    const QString information = k52::test::pdfInfo(pdf);
    QVERIFY2(information.contains(QStringLiteral("Author:          Ana Horvat")),
             qPrintable(information));
    QVERIFY2(information.contains(QStringLiteral("Site assessment (ITU-T K.52): roof-12")),
             qPrintable(information));
    const QRegularExpressionMatch pagesMatch =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(information);
    QVERIFY(pagesMatch.hasMatch());
    const int pages = pagesMatch.captured(1).toInt();
    QVERIFY2(pages >= 3, qPrintable(information));

    QString all;
    for (int page = 1; page <= pages; ++page) {
        const QString pageText = k52::test::pdfPageText(pdf, page, {QStringLiteral("-layout")});
        QVERIFY2(
            pageText.startsWith(QStringLiteral("Report RF-2026-017, revision B Site: roof-12 ")),
            qPrintable(pageText.left(200)));
        const QRegularExpression footer(
            QStringLiteral("k52-calculator %1 Site report \\S+ Page %2 of %3$")
                .arg(QRegularExpression::escape(QStringLiteral(K52_VERSION)))
                .arg(page)
                .arg(pages));
        QVERIFY2(footer.match(pageText).hasMatch(), qPrintable(pageText.right(200)));
        all += pageText + QLatin1Char(' ');
    }
    for (const QString& row :
         {QStringLiteral("Report number: RF-2026-017"), QStringLiteral("Assessor: Ana Horvat"),
          QStringLiteral("Latitude: 50.7989° N"), QStringLiteral("Longitude: 1.0912° W"),
          QStringLiteral("Notes: Roof access by the east stair."),
          QStringLiteral("candidate 1 = f·π / (200·A) · (h − 2)² = 900·π / (200·0.1) · (20 − 2)² "
                         "= 45,804.42 W"),
          QStringLiteral("candidate 1 = 8π·(h − 2)² = 8π·(25 − 2)² = 13,295.22 W"),
          QStringLiteral("Prepared by Ana Horvat")}) {
        QVERIFY2(all.contains(row), qPrintable(row));
    }
    // Each site verdict with its mark, for black and white printing.
    for (const QString& line : siteLines()) {
        QVERIFY2(all.contains(QStringLiteral("\u2713 ") + line) ||
                     all.contains(QStringLiteral("\u26A0 ") + line),
                 qPrintable(line));
    }
}

// The EIRP from "EIRP from transmitter power" keeps its budget in the site, marked in the table
// and printed in the site report; an EIRP typed over it has none. The EIRP from Python:
// repr(20*2*10**((17-3)/10)).
void Form1SiteTest::budgetTravelsWithTheTransmitter() {
    enter(*w, kWorkedExample);
    pressShowResults(*w);
    clickControl(w->control<QToolButton>(QStringLiteral("eirpBudgetButton")));
    auto* dialog = w->window.findChild<k52::EirpBudgetDialog*>();
    QVERIFY(dialog != nullptr);
    typeInto(dialog->power, QStringLiteral("20"));
    typeInto(dialog->carriers, QStringLiteral("2"));
    typeInto(dialog->losses, QStringLiteral("3"));
    typeInto(dialog->gain, QStringLiteral("17"));
    dialog->accept();
    typeInto(w->control<QLineEdit>(QStringLiteral("transmitterField")), QStringLiteral("LTE"));
    clickControl(addButton());
    addTransmitter(kWorkedExample, QStringLiteral("300"), QStringLiteral("typed"));

    const k52::Transmitter& fromBudget = siteWindow()->site().transmitters.at(0);
    QCOMPARE(fromBudget.eirpW, 1004.7545726038318);
    QCOMPARE(fromBudget.budget, std::optional<k52::EirpBudget>(k52::PowerBudget{
                                    20, k52::PowerUnit::W, 2, 3, 17, k52::GainUnit::dBi}));
    QCOMPARE(siteWindow()->site().transmitters.at(1).budget, std::nullopt);
    const QString formula = QStringLiteral(
        "EIRP = 20 W \u00D7 2 \u00D7 10^((17 dBi \u2212 3 dB) / 10) = 1,004.7545726038318 W");
    QCOMPARE(cellText(0, 6), QStringLiteral("1,004.7545726038318\u00A0\u2021"));
    QCOMPARE(table()->model()->index(0, 6).data(Qt::ToolTipRole).toString(), formula);
    QCOMPARE(cellText(1, 6), QStringLiteral("300"));

    // Edit loads the budget with the EIRP, and the next add keeps it.
    table()->selectRow(0);
    click(QStringLiteral("editButton"));
    pressShowResults(*w);
    clickControl(addButton());
    QCOMPARE(siteWindow()->site().transmitters.at(0).budget, fromBudget.budget);

    const QString pdf = dir_.filePath(QStringLiteral("budget.pdf"));
    w->dialogs.setNextFileName(pdf);
    click(QStringLiteral("reportButton"));
    QVERIFY(w->dialogs.messages.isEmpty());
    QString all;
    for (int page = 1; page <= 4; ++page) {
        all += k52::test::pdfPageText(pdf, page, {QStringLiteral("-layout")});
    }
    QVERIFY2(all.contains(QStringLiteral("\u2021 1: ") + formula), qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("Worked out as: ") + formula), qPrintable(all));
    QVERIFY2(!all.contains(QStringLiteral("\u2021 2:")), qPrintable(all));
}

// The report's numbers in the regional format, a frequency as the press read it in the table
// and as typed under "As entered", and no number broken across the lines of a table cell.
void Form1SiteTest::siteReportNumbersAreRegionalAndWhole() {
    const auto lines = [](const QString& pdf) {
        return k52::test::pdfRawText(pdf, {QStringLiteral("-layout")})
            .replace(QChar(0x00A0), QLatin1Char(' '))
            .split(QLatin1Char('\n'));
    };
    const auto anyLineHas = [](const QStringList& text, const QString& wanted) {
        return std::any_of(text.begin(), text.end(),
                           [&wanted](const QString& line) { return line.contains(wanted); });
    };
    {
        DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
        addTransmitter({2, 3, 2, "freq=947.5 h_txt=20 h2_txt=15 d_txt=30 Asl_txt=-10"},
                       QStringLiteral("18000"), QStringLiteral("GSM 900"));
        addTransmitter({3, 1, 2, "h_txt=20 Asl_txt=-10 Alpha_txt=5 Obw_txt=10"},
                       QStringLiteral("40000"), QStringLiteral("NR 3500"));
        const QString pdf = dir_.filePath(QStringLiteral("dach.pdf"));
        w->dialogs.setNextFileName(pdf);
        click(QStringLiteral("reportButton"));
        QVERIFY(w->dialogs.messages.isEmpty());
        const QStringList text = lines(pdf);
        const auto anyLineMatches = [&text](const QString& pattern) {
            const QRegularExpression expression(pattern);
            return std::any_of(text.begin(), text.end(), [&expression](const QString& line) {
                return expression.match(line).hasMatch();
            });
        };
        for (const QString& whole : {QStringLiteral("2 000 - 300 000 MHz"),
                                     QStringLiteral("18.000"), QStringLiteral("40.000")}) {
            QVERIFY2(anyLineHas(text, whole), qPrintable(whole + " in " + text.join('\n')));
        }
        QVERIFY2(anyLineMatches(QStringLiteral("Precise frequency: +947,5 MHz")),
                 qPrintable(text.join('\n')));
        // In the table as read (the cell may break after the range), under "As entered" as
        // typed, then as read.
        QVERIFY2(anyLineMatches(QStringLiteral("(MHz, |^ +)947,5 MHz")),
                 qPrintable(text.join('\n')));
        QVERIFY2(anyLineMatches(QStringLiteral("947\\.5 MHz +947,5 MHz")),
                 qPrintable(text.join('\n')));
    }
    // A typed "1842,5" reads as 1 842.5 MHz in English.
    w = std::make_unique<WindowUnderTest>();
    addTransmitter({2, 3, 2, "freq=1842,5 h_txt=20 h2_txt=15 d_txt=30 Asl_txt=-10"},
                   QStringLiteral("18000"), QStringLiteral("LTE 1800"));
    // A long label leaves the frequency column little room.
    addTransmitter({3, 1, 2, "h_txt=20 Asl_txt=-10 Alpha_txt=5 Obw_txt=10"},
                   QStringLiteral("40000"), QString(60, QLatin1Char('N')));
    const QString pdf = dir_.filePath(QStringLiteral("roof.pdf"));
    w->dialogs.setNextFileName(pdf);
    click(QStringLiteral("reportButton"));
    const QStringList text = lines(pdf);
    for (const QString& whole :
         {QStringLiteral("1,842.5 MHz"), QStringLiteral("1842,5 MHz"),
          QStringLiteral("300 000 MHz"), QStringLiteral("40,000"), QStringLiteral("18,000")}) {
        QVERIFY2(anyLineHas(text, whole), qPrintable(whole + " in " + text.join('\n')));
    }
}

// A site large enough that its report shows the progress dialog before the layout: the dialog
// closed (as the watch closes any modal window) cancels the report, and nothing is written.
void Form1SiteTest::cancelledSiteReportWritesNothing() {
    QString transmitters;
    for (int i = 0; i < 100; ++i) {
        transmitters += QStringLiteral(
                            R"({"label": "T%1", "frequencyRange": 2, "accessibility": 3,
                "directivity": 2, "fields": {"freq": "900", "h": "20", "h2": "15", "d": "30",
                "sideLobe": "-10"}, "eirpW": 18000})")
                            .arg(i + 1) +
                        (i < 99 ? QStringLiteral(",") : QString());
    }
    const QString path = dir_.filePath(QStringLiteral("large.k52site"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write((QStringLiteral(R"({"format": "k52-site", "version": 1, "site": "large",
        "transmitters": [)") +
                transmitters + QStringLiteral("]}"))
                   .toUtf8());
    file.close();
    QVERIFY(w->window.openSiteFile(path));
    QCOMPARE(table()->model()->rowCount(), 100);
    const QString pdf = dir_.filePath(QStringLiteral("large.pdf"));
    w->dialogs.setNextFileName(pdf);
    const qsizetype modalsBefore = w->watch.closed.size();
    click(QStringLiteral("reportButton"));
    QVERIFY(w->watch.closed.size() > modalsBefore);
    QVERIFY(!QFile::exists(pdf));
    QVERIFY(w->dialogs.messages.isEmpty());
    QCOMPARE(table()->model()->rowCount(), 100);
    w->watch.closed.clear(); // the one modal window this test expects
}

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(Form1SiteTest)
#include "form1_site_test.moc"

// A large site stays quick because a change touches only what it changes: a key in "Site:" no
// row, an edit or a move its rows, an open the table once.
void Form1SiteTest::changesTouchOnlyTheirRows() {
    QVERIFY(w->window.openSiteFile(QStringLiteral(K52_SOURCE_DIR "/examples/roof-12.k52site")));
    QAbstractItemModel* model = table()->model();
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy layouts(model, &QAbstractItemModel::layoutChanged);
    QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
    QSignalSpy removals(model, &QAbstractItemModel::rowsRemoved);
    const auto changedRows = [&changes] {
        QList<int> rows;
        for (const QList<QVariant>& signal : changes) {
            // Every row's headroom depends on the others: those columns change with any row.
            if (signal.at(0).toModelIndex().column() == SiteTableModel::kPublicHeadroom) {
                continue;
            }
            const int top = signal.at(0).toModelIndex().row();
            const int bottom = signal.at(1).toModelIndex().row();
            for (int row = top; row <= bottom; ++row) {
                if (!rows.contains(row)) {
                    rows << row;
                }
            }
        }
        std::sort(rows.begin(), rows.end());
        changes.clear();
        return rows;
    };
    typeInto(w->control<QLineEdit>(QStringLiteral("siteNameField")),
             QStringLiteral("roof-12 east"));
    QCOMPARE(siteWindow()->site().name, QStringLiteral("roof-12 east"));
    QCOMPARE(changedRows(), QList<int>());
    table()->selectRow(1);
    click(QStringLiteral("downButton"));
    QCOMPARE(changedRows(), QList<int>({1, 2}));
    table()->selectRow(0);
    click(QStringLiteral("editButton"));
    pressShowResults(*w);
    clickControl(addButton()); // replaces row 0
    QCOMPARE(changedRows(), QList<int>({0}));
    table()->selectRow(2);
    click(QStringLiteral("removeButton"));
    QCOMPARE(removals.size(), 1);
    QCOMPARE(changedRows(), QList<int>());
    QCOMPARE(resets.size(), 0);
    QCOMPARE(layouts.size(), 0);
    QVERIFY(w->window.openSiteFile(QStringLiteral(K52_SOURCE_DIR "/examples/roof-12.k52site")));
    QCOMPARE(resets.size(), 1);
    QCOMPARE(changedRows(), QList<int>());
}

void Form1SiteTest::keyboardReachesEveryButton() {
    addTransmitter(kDipoleOnMast, QStringLiteral("100"), QStringLiteral("A"));
    addTransmitter(kDipoleOnMast, QStringLiteral("200"), QStringLiteral("B"));
    QApplication::setActiveWindow(siteWindow());
    table()->setFocus();
    table()->selectRow(0);
    // The arrow keys walk the cells; Tab and Shift+Tab leave the table.
    QTest::keyClick(table(), Qt::Key_Down);
    QCOMPARE(table()->selectionModel()->selectedRows().at(0).row(), 1);
    QTest::keyClick(table(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(),
             siteWindow()->findChild<QPushButton*>(QStringLiteral("editButton")));
    table()->setFocus();
    QTest::keyClick(table(), Qt::Key_Backtab);
    QVERIFY(QApplication::focusWidget() != table());
    QVERIFY(qobject_cast<QPushButton*>(QApplication::focusWidget()) != nullptr);
    // Every button has a mnemonic of its own.
    QString letters;
    for (const QPushButton* button : siteWindow()->findChildren<QPushButton*>()) {
        const QString text = button->text();
        QCOMPARE(text.count(QLatin1Char('&')), 1);
        const QChar letter = text.at(text.indexOf(QLatin1Char('&')) + 1).toLower();
        QVERIFY2(!letters.contains(letter), qPrintable(text));
        letters += letter;
    }
    QCOMPARE(letters.size(), 11);
    QTest::keyClick(siteWindow(), Qt::Key_U, Qt::AltModifier); // "Move up", clicked in a moment
    QTRY_COMPARE_WITH_TIMEOUT(labels(), QStringList({"B", "A"}), 5000);
}

void Form1SiteTest::shortcutsDoWhatTheirButtonsDo_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("done");
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("Ctrl+O") << int(Qt::Key_O) << ctrl << QStringLiteral("open");
    QTest::newRow("Ctrl+S") << int(Qt::Key_S) << ctrl << QStringLiteral("save");
    QTest::newRow("Ctrl+Shift+S") << int(Qt::Key_S) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                  << QStringLiteral("report");
    QTest::newRow("Ctrl+E") << int(Qt::Key_E) << ctrl << QStringLiteral("export");
    QTest::newRow("Ctrl+P") << int(Qt::Key_P) << ctrl << QStringLiteral("print");
    QTest::newRow("Delete") << int(Qt::Key_Delete) << int(Qt::NoModifier)
                            << QStringLiteral("remove");
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << QStringLiteral("edit");
    QTest::newRow("F2") << int(Qt::Key_F2) << int(Qt::NoModifier) << QStringLiteral("edit");
}

void Form1SiteTest::shortcutsDoWhatTheirButtonsDo() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, done);
    addTransmitter(kDipoleOnMast, QStringLiteral("100"), QStringLiteral("A"));
    addTransmitter(kDipoleOnMast, QStringLiteral("200"), QStringLiteral("B"));
    const std::map<QString, QStringList> asked = {{"open", {"Site assessment", "Open site"}},
                                                  {"save", {"Save site"}},
                                                  {"report", {"Save site report"}},
                                                  {"export", {"Export CSV"}},
                                                  {"print", {"Print report"}}};
    int printers = 0;
    if (done == "open") {
        w->dialogs.setNextAnswer(QMessageBox::Discard);
    }
    if (done == "print") {
        w->dialogs.setNextPrinter([&printers](QPrinter&) {
            ++printers;
            return false;
        });
    } else if (asked.contains(done)) {
        w->dialogs.setNextFileName(QString());
    }
    QApplication::setActiveWindow(siteWindow());
    table()->setFocus();
    table()->selectRow(0);
    QTest::keyClick(table(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(w->dialogs.asked, asked.contains(done) ? asked.at(done) : QStringList());
    QCOMPARE(printers, done == "print" ? 1 : 0);
    QCOMPARE(labels(), done == "remove" ? QStringList{"B"} : QStringList({"A", "B"}));
    QCOMPARE(siteWindow()->editing(),
             done == "edit" ? std::optional<std::size_t>(0) : std::optional<std::size_t>());
}

// The file allows a name of 200 characters and labels of 100.
void Form1SiteTest::longNamesNeverWidenTheWindow() {
    const auto siteFile = [this](const QString& name, const QString& label) {
        k52::Site site;
        site.name = name;
        site.transmitters = {dipole(label), dipole(QStringLiteral("FM"))};
        const QString path = dir_.filePath(name.left(20) + QStringLiteral(".k52site"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(k52::siteFileBytes(site));
        return path;
    };
    const QString longName = QString(20, QLatin1Char('N')) + QString(180, QLatin1Char('x'));
    const QString longLabel(100, QLatin1Char('L'));
    QVERIFY(w->window.openSiteFile(siteFile(QStringLiteral("Roof"), QStringLiteral("GSM"))));
    QVERIFY(QTest::qWaitForWindowExposed(siteWindow()));
    const int width = siteWindow()->width();
    QVERIFY(w->window.openSiteFile(siteFile(longName, longLabel)));
    table()->selectRow(0);
    click(QStringLiteral("editButton")); // "Editing "LLL…": ..."
    QCoreApplication::processEvents();
    QCOMPARE(siteWindow()->width(), width);
    QVERIFY(width <= siteWindow()->screen()->availableGeometry().width());
    auto* siteLabel = siteWindow()->findChild<QLabel*>(QStringLiteral("siteLabel"));
    QCOMPARE(siteLabel->text(), QStringLiteral("Site: ") + longName);
    QCOMPARE(shownToolTip(siteLabel->toolTip()), QStringLiteral("Site: ") + longName);
    QVERIFY(w->window.openSiteFile(siteFile(QStringLiteral("Mast"), QStringLiteral("FM"))));
    QCoreApplication::processEvents();
    QCOMPARE(siteWindow()->width(), width);
    QCOMPARE(siteLabel->toolTip(), QString()); // shown whole
}

void Form1SiteTest::numbersInTheRegionalFormat() {
    addTransmitter({2, 3, 2, "freq=1842,5 h_txt=20 h2_txt=15 d_txt=30 Asl_txt=-10"},
                   QStringLiteral("10000"), QStringLiteral("LTE"));
    QCOMPARE(cellText(0, 1), QStringLiteral("400 - 2 000 MHz, 1,842.5 MHz"));
    // Positional digits however large or small.
    siteWindow()->addTransmitter(dipole(QStringLiteral("huge"), 1e15));
    siteWindow()->addTransmitter(dipole(QStringLiteral("tiny"), 0.00001));
    QCOMPARE(cellText(1, 6), QStringLiteral("1,000,000,000,000,000"));
    QCOMPARE(cellText(2, 6), QStringLiteral("0.00001"));
    DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
    addTransmitter({2, 3, 2, "freq=947.5 h_txt=20 h2_txt=15 d_txt=30 Asl_txt=-10"},
                   QStringLiteral("10000"), QStringLiteral("GSM"));
    QCOMPARE(cellText(3, 1), QStringLiteral("400 - 2 000 MHz, 947,5 MHz"));
    QCOMPARE(cellText(1, 6), QStringLiteral("1.000.000.000.000.000"));
}

// Range 2, directivity 3, accessibility 1 or 3: candidate 2 follows the corrected formula.
void Form1SiteTest::correctedFormulaCellsAreMarked() {
    addTransmitter(kWorkedExample, QStringLiteral("10000"), QStringLiteral("GSM"));
    auto* note = siteWindow()->findChild<QLabel*>(QStringLiteral("correctedLabel"));
    QVERIFY(note->isHidden());
    QCOMPARE(cellText(0, 4), QStringLiteral("45,804.42"));
    addTransmitter({2, 1, 3, "freq=947,5 h_txt=20 Obw_txt=10 Asl_txt=-10 Alpha_txt=5"},
                   QStringLiteral("100"), QStringLiteral("Panel"));
    addTransmitter({2, 3, 3, "freq=900 h_txt=20 h2_txt=15 d_txt=30 Asl_txt=-10"},
                   QStringLiteral("100"), QStringLiteral("Roof panel"));
    for (const int row : {1, 2}) {
        for (const int column : {4, 5}) {
            QVERIFY2(cellText(row, column).endsWith(QStringLiteral(" \u2020")),
                     qPrintable(cellText(row, column)));
            const QString tip =
                shownToolTip(table()->model()->index(row, column).data(Qt::ToolTipRole).toString());
            QVERIFY2(tip.contains(QStringLiteral("Corrected formula")), qPrintable(tip));
        }
    }
    QVERIFY(!note->isHidden());
    QCOMPARE(note->text(), QStringLiteral("\u2020 Corrected formula: the published cell overstates "
                                          "this threshold; see the report"));
    table()->selectRow(1);
    click(QStringLiteral("removeButton"));
    table()->selectRow(1);
    click(QStringLiteral("removeButton"));
    QVERIFY(note->isHidden());
}

void Form1SiteTest::textsFromTheFileShowAsTheyStand_data() {
    QTest::addColumn<QString>("markup");
    QTest::newRow("heading") << "<h1>SAFE</h1>";
    QTest::newRow("image") << "<img src='file:///etc/x'>";
    QTest::newRow("entity") << "a &amp; b";
    QTest::newRow("ampersand") << "R&D <b>";
}

void Form1SiteTest::textsFromTheFileShowAsTheyStand() {
    QFETCH(QString, markup);
    // Long enough to be elided, so that the tooltips show it whole.
    const QString label = markup + QString(70, QLatin1Char('x'));
    k52::Site site;
    site.name = label + QString(100, QLatin1Char('x'));
    site.transmitters = {transmitter(label, {1, 1, 1}, {{k52::Field::h_txt, ""}}, 1)};
    const QString path = dir_.filePath(QStringLiteral("markup.k52site"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(k52::siteFileBytes(site));
    file.close();
    QVERIFY(w->window.openSiteFile(path));
    siteWindow()->resize(500, siteWindow()->height());
    QCoreApplication::processEvents();
    QCOMPARE(cellText(0, 0), label);
    QCOMPARE(shownToolTip(table()->model()->index(0, 0).data(Qt::ToolTipRole).toString()), label);
    auto* siteLabel = siteWindow()->findChild<QLabel*>(QStringLiteral("siteLabel"));
    QCOMPARE(siteLabel->textFormat(), Qt::PlainText);
    QCOMPARE(shownToolTip(siteLabel->toolTip()), QStringLiteral("Site: ") + site.name);
    auto* line = w->control<VerdictLabel>(QStringLiteral("sitePublicVerdict"));
    const QString verdict =
        QStringLiteral("General public: no verdict (\"%1\" has no thresholds)").arg(label);
    QCOMPARE(line->text(), verdict);
    QCOMPARE(shownToolTip(line->toolTip()), verdict); // elided at this width
    // The question about unsaved changes, in the real box, names the site as it stands.
    siteWindow()->addTransmitter(dipole(QStringLiteral("FM")));
    k52::ModalDialogs modal;
    k52::Dialogs* const answering = k52::setDialogs(&modal);
    QVERIFY(!siteWindow()->settleUnsavedChanges()); // the box closed: Cancel
    k52::setDialogs(answering);
    QCOMPARE(w->watch.closed.size(), 1);
    QCOMPARE(w->watch.closed.at(0).textFormat, Qt::PlainText);
    QVERIFY(w->watch.closed.at(0).text.contains(site.name));
    w->watch.closed.clear(); // the one modal expected
}
