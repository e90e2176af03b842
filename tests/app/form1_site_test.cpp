// SPDX-License-Identifier: Apache-2.0
// The site in the window: transmitters added from the site check, edited, removed, moved and
// restored with Ctrl+Z; site files saved and opened in two regional formats; damaged files
// refused; the unsaved-changes question at closing; the CSV export against k52-screen --sites.

#include "app/sitedialogs.h"
#include "app/sitefile.h"
#include "app/sitewindow.h"
#include "app/verdictlabel.h"
#include "tests/app/pdftext.h"
#include "tests/app/reportdetailstesting.h"
#include "tests/app/windowtesting.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

namespace {

const Entry kWorkedExample{2, 3, 2, "freq=900 h_txt=20 h2_txt=15 d_txt=30 Asl_txt=-10"};
const Entry kDipoleOnMast{1, 1, 1, "h_txt=25"};

// Answers the site window's file dialogs with the paths given, in turn, and records the kinds
// asked for; answers the unsaved-changes question with `answer`.
class SiteDialogs {
public:
    SiteDialogs() {
        previousFile_ =
            k52::setSiteFileNameAsker([this](QWidget*, k52::SiteFileDialog kind, const QString&) {
                asked.push_back(kind);
                return paths.isEmpty() ? QString() : paths.takeFirst();
            });
        previousUnsaved_ = k52::setUnsavedChangesAsker([this](QWidget*, const QString&) {
            ++questions;
            return answer;
        });
    }
    ~SiteDialogs() {
        k52::setSiteFileNameAsker(std::move(previousFile_));
        k52::setUnsavedChangesAsker(std::move(previousUnsaved_));
    }
    SiteDialogs(const SiteDialogs&) = delete;
    SiteDialogs& operator=(const SiteDialogs&) = delete;

    QStringList paths;
    QList<k52::SiteFileDialog> asked;
    k52::UnsavedChangesAnswer answer = k52::UnsavedChangesAnswer::cancel;
    int questions = 0;

private:
    k52::SiteFileNameAsker previousFile_;
    k52::UnsavedChangesAsker previousUnsaved_;
};

} // namespace

class Form1SiteTest : public ResultsTestCase {
    Q_OBJECT

private slots:
    void addToSiteWaitsForCurrentResultsAndAnEirp();
    void addsTheTransmitterOfThePress();
    void editLoadsTheInputsAndTheNextAddReplaces();
    void removeMoveAndUndo();
    void roundTripAcrossRegionalFormats();
    void openedSiteMatchesK52Screen();
    void damagedFilesLeaveTheSiteAsItWas_data();
    void damagedFilesLeaveTheSiteAsItWas();
    void unreadablePathsGiveTheReason_data();
    void unreadablePathsGiveTheReason();
    void transmitterWithAMessageWithholdsTheVerdict();
    void closingAsksAboutUnsavedChanges_data();
    void closingAsksAboutUnsavedChanges();
    void openingAnotherSiteAsksFirst();
    void exportAgreesWithK52Screen();
    void siteReportReadsBack();
    void siteReportIsARecord();

private:
    void addTransmitter(const Entry& entry, const QString& eirp, const QString& label = {});
    SiteWindow* siteWindow() const { return w->control<SiteWindow>(QStringLiteral("siteWindow")); }
    QTableWidget* table() const { return w->control<QTableWidget>(QStringLiteral("transmitters")); }
    QString cellText(int row, int column) const { return table()->item(row, column)->text(); }
    QStringList labels() const;
    QStringList siteLines() const;
    void click(const QString& name) const;
    QPushButton* addButton() const { return w->control<QPushButton>(QStringLiteral("button5")); }

    QTemporaryDir dir_;
};

void Form1SiteTest::addTransmitter(const Entry& entry, const QString& eirp, const QString& label) {
    enter(*w, entry);
    pressShowResults(*w);
    typeInto(w->control<QLineEdit>(QStringLiteral("eirp_txt")), eirp);
    typeInto(w->control<QLineEdit>(QStringLiteral("transmitter_txt")), label);
    QVERIFY(addButton()->isEnabled());
    clickControl(addButton());
}

QStringList Form1SiteTest::labels() const {
    QStringList texts;
    for (int row = 0; row < table()->rowCount(); ++row) {
        texts << cellText(row, 0);
    }
    return texts;
}

QStringList Form1SiteTest::siteLines() const {
    return {w->control<VerdictLabel>(QStringLiteral("sitePublicVerdict"))->text(),
            w->control<VerdictLabel>(QStringLiteral("siteOccupationalVerdict"))->text()};
}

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
    auto* eirp = w->control<QLineEdit>(QStringLiteral("eirp_txt"));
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
    QCOMPARE(table()->rowCount(), 1);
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
    QCOMPARE(w->control<QLineEdit>(QStringLiteral("eirp_txt"))->text(), QStringLiteral("10000"));
    QCOMPARE(w->control<QLineEdit>(QStringLiteral("transmitter_txt"))->text(),
             QStringLiteral("GSM"));
    QVERIFY(!addButton()->isEnabled()); // the results on show are the dipole's
    typeInto(w->control<QLineEdit>(QStringLiteral("h_txt")), QStringLiteral("10"));
    pressShowResults(*w);
    clickControl(addButton());
    QCOMPARE(labels(), QStringList({"GSM", "FM"}));
    QCOMPARE(cellText(0, 4), QStringLiteral("9,047.79"));
    // The edit is spent: the next one is added.
    addTransmitter(kDipoleOnMast, QStringLiteral("1500"), QStringLiteral("DAB"));
    QCOMPARE(labels(), QStringList({"GSM", "FM", "DAB"}));
}

void Form1SiteTest::removeMoveAndUndo() {
    addTransmitter(kDipoleOnMast, QStringLiteral("100"), QStringLiteral("A"));
    addTransmitter(kDipoleOnMast, QStringLiteral("200"), QStringLiteral("B"));
    addTransmitter(kDipoleOnMast, QStringLiteral("300"), QStringLiteral("C"));
    // Ctrl+Z belongs to the site window, as a user presses it there.
    const auto undo = [this] {
        QApplication::setActiveWindow(siteWindow());
        QTest::keyClick(table(), Qt::Key_Z, Qt::ControlModifier);
    };
    table()->selectRow(0);
    click(QStringLiteral("downButton"));
    QCOMPARE(labels(), QStringList({"B", "A", "C"}));
    QCOMPARE(table()->selectedRanges().at(0).topRow(), 1); // the moved row stays selected
    click(QStringLiteral("downButton"));
    QCOMPARE(labels(), QStringList({"B", "C", "A"}));
    QVERIFY(!siteWindow()->findChild<QPushButton*>(QStringLiteral("downButton"))->isEnabled());
    click(QStringLiteral("upButton"));
    QCOMPARE(labels(), QStringList({"B", "A", "C"}));
    undo();
    QCOMPARE(labels(), QStringList({"B", "C", "A"}));
    undo(); // once only
    QCOMPARE(labels(), QStringList({"B", "C", "A"}));
    table()->selectRow(1);
    click(QStringLiteral("removeButton"));
    QCOMPARE(labels(), QStringList({"B", "A"}));
    undo();
    QCOMPARE(labels(), QStringList({"B", "C", "A"}));
    QCOMPARE(cellText(1, 6), QStringLiteral("300"));
}

void Form1SiteTest::roundTripAcrossRegionalFormats() {
    const QString path = dir_.filePath(QStringLiteral("roof.k52site"));
    k52::Site saved;
    {
        DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
        typeInto(w->control<QLineEdit>(QStringLiteral("site_txt")), QStringLiteral("Dach 12"));
        addTransmitter({2, 3, 2, "freq=947,5 h_txt=20,5 h2_txt=15 d_txt=30 Asl_txt=-10"},
                       QStringLiteral("18000,5"), QStringLiteral("GSM 900"));
        addTransmitter({3, 4, 3, "h_txt=30 a_txt=5 Asl_txt=-12,5 Obw_txt=6,5 Alpha_txt=2"},
                       QStringLiteral("40000"), QStringLiteral("NR 3600"));
        QCOMPARE(cellText(0, 4), QStringLiteral("50.938,08"));
        QCOMPARE(cellText(0, 6), QStringLiteral("18.000,5"));
        SiteDialogs dialogs;
        dialogs.paths << path;
        click(QStringLiteral("saveButton"));
        QCOMPARE(dialogs.asked, QList<k52::SiteFileDialog>{k52::SiteFileDialog::save});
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
    QCOMPARE(w->control<QLineEdit>(QStringLiteral("site_txt"))->text(), QStringLiteral("Dach 12"));
    QCOMPARE(cellText(0, 4), QStringLiteral("50,938.08"));
    QCOMPARE(cellText(0, 6), QStringLiteral("18,000.5"));
    QVERIFY(!siteWindow()->hasUnsavedChanges());
    table()->selectRow(1);
    click(QStringLiteral("editButton"));
    QCOMPARE(w->control<QLineEdit>(QStringLiteral("Asl_txt"))->text(), QStringLiteral("-12,5"));
    QCOMPARE(w->control<QLineEdit>(QStringLiteral("Obw_txt"))->text(), QStringLiteral("6,5"));
    QCOMPARE(w->control<QLineEdit>(QStringLiteral("a_txt"))->text(), QStringLiteral("5"));
    QVERIFY(w->control<QRadioButton>(QStringLiteral("dir_3"))->isChecked());
    QVERIFY(w->log.messages.isEmpty());
}

// The example site file is the roof of examples/sites.csv, whose sums k52-screen prints in the
// README: 1.114 and 0.2227.
void Form1SiteTest::openedSiteMatchesK52Screen() {
    QVERIFY(w->window.openSiteFile(QStringLiteral(K52_SOURCE_DIR "/examples/roof-12.k52site")));
    QCOMPARE(labels(), QStringList({"GSM 900", "LTE 1800", "NR 3500"}));
    QCOMPARE(siteLines(),
             QStringList({"General public: further assessment needed (sum 1.114, 111.4 % of the "
                          "limit)",
                          "Occupational: compliant (sum 0.2227, 22.3 % of the limit)"}));
    QCOMPARE(siteWindow()->site().details.reportNumber, QStringLiteral("R-2026-012"));
}

void Form1SiteTest::damagedFilesLeaveTheSiteAsItWas_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");
    QTest::newRow("not JSON") << QByteArray("not json")
                              << "not a JSON document (illegal value at byte 1)";
    QTest::newRow("another format")
        << QByteArray(R"({"format": "csv"})") << "format: not a site file (expected \"k52-site\")";
    QTest::newRow("newer version") << QByteArray(R"({"format": "k52-site", "version": 7})")
                                   << "version: version 7 is newer than this program reads (1)";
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
        w->log.messages,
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
        w->log.messages,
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
    QVERIFY(w->log.messages.isEmpty());
}

void Form1SiteTest::closingAsksAboutUnsavedChanges_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    QTest::newRow("save") << int(k52::UnsavedChangesAnswer::save) << true << true;
    QTest::newRow("discard") << int(k52::UnsavedChangesAnswer::discard) << true << false;
    QTest::newRow("cancel") << int(k52::UnsavedChangesAnswer::cancel) << false << false;
}

void Form1SiteTest::closingAsksAboutUnsavedChanges() {
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    SiteDialogs dialogs;
    dialogs.answer = static_cast<k52::UnsavedChangesAnswer>(answer);
    const QString path = dir_.filePath(QStringLiteral("closing.k52site"));
    QFile::remove(path);
    dialogs.paths << path;

    // A site name alone, for the single site check, is nothing to ask about.
    typeInto(w->control<QLineEdit>(QStringLiteral("site_txt")), QStringLiteral("roof"));
    addTransmitter(kDipoleOnMast, QStringLiteral("300"));
    QVERIFY(siteWindow()->hasUnsavedChanges());
    QCOMPARE(w->window.close(), closed);
    QCOMPARE(dialogs.questions, 1);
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
    SiteDialogs dialogs;
    const QString example = QStringLiteral(K52_SOURCE_DIR "/examples/roof-12.k52site");
    dialogs.paths << example;
    click(QStringLiteral("openButton"));
    QCOMPARE(dialogs.questions, 1);
    QVERIFY(dialogs.asked.isEmpty());
    QCOMPARE(labels(), QStringList{"FM"});
    dialogs.answer = k52::UnsavedChangesAnswer::discard;
    click(QStringLiteral("openButton"));
    QCOMPARE(dialogs.questions, 2);
    QCOMPARE(dialogs.asked, QList<k52::SiteFileDialog>{k52::SiteFileDialog::open});
    QCOMPARE(labels(), QStringList({"GSM 900", "LTE 1800", "NR 3500"}));
    QCOMPARE(siteWindow()->filePath(), example);
    QVERIFY(!siteWindow()->hasUnsavedChanges());
}

// What the window shows and what k52-screen --sites prints for the exported file, to the last
// digit: both add the same ratios in the same order.
void Form1SiteTest::exportAgreesWithK52Screen() {
    typeInto(w->control<QLineEdit>(QStringLiteral("site_txt")), QStringLiteral("roof, north"));
    addTransmitter(kWorkedExample, QStringLiteral("18000"), QStringLiteral("GSM 900, \"A\""));
    addTransmitter({2, 3, 2, "freq=1800 h_txt=20 h2_txt=15 d_txt=30 Asl_txt=-10"},
                   QStringLiteral("30000"), QStringLiteral("LTE 1800"));
    addTransmitter({3, 3, 2, "h_txt=20 h2_txt=15 d_txt=30 Asl_txt=-10"}, QStringLiteral("40000"),
                   QStringLiteral("NR 3500"));
    addTransmitter({1, 4, 3, "h_txt=30,5 a_txt=5 Asl_txt=-12 Obw_txt=6.5 Alpha_txt=2"},
                   QStringLiteral("0.1"), QStringLiteral("Link"));
    SiteDialogs dialogs;
    const QString csv = dir_.filePath(QStringLiteral("roof.csv"));
    dialogs.paths << csv;
    click(QStringLiteral("exportButton"));
    QCOMPARE(dialogs.asked, QList<k52::SiteFileDialog>{k52::SiteFileDialog::exportCsv});

    QProcess screen;
    screen.start(QStringLiteral(K52_SCREEN_PATH),
                 {QStringLiteral("--sites"), QStringLiteral("-"), QStringLiteral("-o"),
                  QStringLiteral("/dev/null"), csv});
    QVERIFY(screen.waitForFinished(20000));
    QCOMPARE(screen.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(screen.readAllStandardOutput()).split('\n');
    QCOMPARE(lines.size(), 3); // header, the site, the final line feed
    // site,transmitters,screened,sum_gp,sum_occ,verdict_gp,verdict_occ,error
    const QStringList record = lines[1].mid(lines[1].lastIndexOf('"') + 2).split(',');
    QCOMPARE(record.size(), 7);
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

// One PDF for the site: the first page the site, its table and verdicts; then a section per
// transmitter with what the report of a press holds, each on a page of its own.
void Form1SiteTest::siteReportReadsBack() {
    typeInto(w->control<QLineEdit>(QStringLiteral("site_txt")), QStringLiteral("roof-12"));
    addTransmitter(kWorkedExample, QStringLiteral("18000"), QStringLiteral("GSM 900"));
    addTransmitter(kDipoleOnMast, QStringLiteral("300"), QStringLiteral("FM"));
    SiteDialogs dialogs;
    const QString pdf = dir_.filePath(QStringLiteral("site.pdf"));
    dialogs.paths << pdf;
    click(QStringLiteral("reportButton"));
    QCOMPARE(dialogs.asked, QList<k52::SiteFileDialog>{k52::SiteFileDialog::report});
    QVERIFY(w->log.messages.isEmpty());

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
    for (int page = 1; page <= 6; ++page) {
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
}

// The site's report details, edited from the site window, saved in its file and printed in its
// report; every page of the report identified.
void Form1SiteTest::siteReportIsARecord() {
    typeInto(w->control<QLineEdit>(QStringLiteral("site_txt")), QStringLiteral("roof-12"));
    addTransmitter(kWorkedExample, QStringLiteral("18000"), QStringLiteral("GSM 900"));
    addTransmitter(kDipoleOnMast, QStringLiteral("300"), QStringLiteral("FM"));
    addTransmitter({3, 1, 2, "h_txt=20 Asl_txt=-10 Alpha_txt=5 Obw_txt=10"},
                   QStringLiteral("40000"), QStringLiteral("NR 3500"));
    {
        DetailsAnswer answer(filledDetails());
        click(QStringLiteral("detailsButton"));
        QCOMPARE(answer.offered.size(), 1);
        QCOMPARE(answer.offered[0].reportNumber, QString());
    }
    QVERIFY(siteWindow()->hasUnsavedChanges());
    k52::SiteDetails kept = siteWindow()->site().details;
    QCOMPARE(kept.reportNumber, QStringLiteral("RF-2026-017"));
    QCOMPARE(kept.latitude, std::optional(50.7989));
    QCOMPARE(kept.notes, QStringLiteral("Roof access by the east stair."));

    // The site file keeps them; the assessor and organisation are the user's settings.
    SiteDialogs dialogs;
    const QString file = dir_.filePath(QStringLiteral("roof-12.k52site"));
    const QString pdf = dir_.filePath(QStringLiteral("roof-12.pdf"));
    dialogs.paths << file << pdf;
    click(QStringLiteral("saveButton"));
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    const auto read = k52::readSiteFile(bytes);
    QVERIFY(std::holds_alternative<k52::Site>(read));
    QVERIFY(std::get<k52::Site>(read).details == kept);
    QVERIFY(!bytes.contains("Ana Horvat"));
    {
        DetailsAnswer again(std::nullopt);
        click(QStringLiteral("detailsButton"));
        QCOMPARE(again.offered.at(0).assessor, QStringLiteral("Ana Horvat"));
        QCOMPARE(again.offered.at(0).reportNumber, QStringLiteral("RF-2026-017"));
    }

    click(QStringLiteral("reportButton"));
    QVERIFY(w->log.messages.isEmpty());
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

QTEST_MAIN(Form1SiteTest)
#include "form1_site_test.moc"
