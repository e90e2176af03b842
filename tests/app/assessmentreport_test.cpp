// SPDX-License-Identifier: Apache-2.0
// The assessment report: saved through the window as a PDF whose text pdftotext reads back,
// printed through the print dialog, and never left half-written.

#include "app/report/assessmentreport.h"
#include "app/report/recordsections.h"
#include "app/tools/complywindow.h"
#include "app/window/dialogs.h"
#include "app/window/windowresources.h"
#include "calc/showresults.h"
#include "tests/app/pdftext.h"
#include "tests/app/scratchfiles.h"
#include "tests/app/windowtesting.h"
#include "tests/calc/fieldtexts.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <initializer_list>
#include <new>

#include <optional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <utility>

namespace {

const Entry kWorkedExample{2, 3, 2, "freq=900 h_txt=20 h2_txt=15 d_txt=30 Asl_txt=-10"};

using k52::test::pdfInfo;
using k52::test::pdfPageCount;
using k52::test::pdfPageText;
using k52::test::pdfText;

// The images the PDF holds: one line per image after two header lines.
int pdfImageCount(const QString& path) {
    // Runs pdfimages and counts its output lines; skipping empty parts keeps the final newline
    // from counting as a line. Three images give five lines, so 3. If the tool cannot start or
    // prints nothing, the result is -2, which no expected count equals, so a broken tool fails the
    // test instead of passing for a PDF without images.
    QProcess process;
    process.start(QStringLiteral(K52_PDFIMAGES), {QStringLiteral("-list"), path});
    process.waitForFinished(30000);
    return static_cast<int>(QString::fromUtf8(process.readAllStandardOutput())
                                .split('\n', Qt::SkipEmptyParts)
                                .size()) -
           2;
}

// The report's text, white space made single spaces, for a press of the core on the listed
// fields (the others disabled); empty when the press gives no results.
QString reportTextOf(const k52::choice& selection,
                     std::initializer_list<std::pair<k52::Field, const char*>> texts) {
    // Goes straight to the calculation and the document, without the window, so a test can try any
    // selection with a few entries. The steps depend on one another: the record is made from the
    // outcome and the details that evaluatePress fills in.
    const k52::FieldStates fields = k52::testing::enabledFields(texts);
    k52::PressDetails details;
    const k52::PressOutcome outcome = k52::evaluatePress(selection, fields, &details);
    const std::optional<k52::PressRecord> record = k52::recordPress(selection, outcome, details);
    // No record means the press gave no results. The empty string lets the caller tell this apart
    // from a report that merely lacks a phrase.
    if (!record) {
        return {};
    }
    // The last two members are the sketches; left empty here, as these tests read the text alone.
    const k52::AssessedPress press{*record, QDateTime::currentDateTime(), {}, {}, {}, {}, {}, {}};
    return k52::assessmentDocument(press, {})->toPlainText().simplified();
}

// Each part in turn, each after the one before.
void verifyInOrder(const QString& text, const QStringList& parts) {
    // The search resumes behind the part just found, so a part listed twice must occur twice: "900
    // MHz", "900 MHz" asks for the entry and for the value used. Taking the earliest match leaves
    // the most text for the parts that follow. A failed check returns from this helper alone: the
    // test is marked as failed, but its caller runs on.
    qsizetype from = 0;
    for (const QString& part : parts) {
        const qsizetype at = text.indexOf(part, from);
        QVERIFY2(at >= 0, qPrintable(QStringLiteral("missing or out of order: \"%1\" in: %2")
                                         .arg(part, text.mid(from, 400))));
        from = at + part.size();
    }
}

} // namespace

// Makes the selection a type that QVariant can carry, which the "selection" column of
// correctedCellIsNamed_data needs. The macro has to stand outside any namespace and before the
// first use of the type as a column.
Q_DECLARE_METATYPE(k52::choice)

class AssessmentReportTest : public ResultsTestCase {
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests, in the order declared. A slot whose name ends in
    // _data is not a test itself: it fills the table for the slot of the same name without the
    // ending, which then runs once for each row.
    void longWordsGetPlacesToBreak_data();
    void longWordsGetPlacesToBreak();
    void numbersKeepTheirSpaces();
    void reportBeyondTheMemoryGivesAMessage();
    void workedExampleReport_data();
    void workedExampleReport();
    void chartIsOfTheValueLastShown();
    void reportOnlyForTheInputsOfThePress();
    void cancelledSaveWritesNothing();
    void keyboardSave_data();
    void keyboardSave();
    void unwritableFolder_data();
    void unwritableFolder();
    void replacesAnExistingFileWhole();
    void printsTheSameDocument();
    void everyPageCarriesTheFooter_data();
    void everyPageCarriesTheFooter();
    void fullDisk_data();
    void fullDisk();
    void refusesWhatIsNotARegularFile_data();
    void refusesWhatIsNotARegularFile();
    void savesThroughASymbolicLink();
    void defaultFileName_data();
    void defaultFileName();
    void correctedCellIsNamed_data();
    void correctedCellIsNamed();
    void unreadableSketchIsNamed();
    void infiniteCandidateIsShownAsSuch();
    void siteEntryIsShownAsTyped();
    void printDialogChecksTheFileFirst_data();
    void printDialogChecksTheFileFirst();

private:
    // Plain private methods, not slots, so Qt Test does not run them as tests. Their checks return
    // from the helper when they fail, not from the test that called it.
    void pressWorkedExample(const QString& site, const QString& eirp);
    void clickSave();
    // Saves, or prints to a PDF file, at the path through the window's dialogs.
    void saveOrPrintTo(const QString& path, bool print);
};

// The site and the EIRP are typed after the press on purpose: they belong to the report, not to
// the calculation, so the results stay valid and the report can still be saved. An empty string
// leaves the entry blank.
void AssessmentReportTest::pressWorkedExample(const QString& site, const QString& eirp) {
    enter(*w, kWorkedExample);
    pressShowResults(*w);
    QCOMPARE(w->dialogs.messages, QStringList());
    typeInto(w->control<QLineEdit>(QStringLiteral("siteNameField")), site);
    typeInto(w->control<QLineEdit>(QStringLiteral("eirpField")), eirp);
}

void AssessmentReportTest::clickSave() {
    clickControl(w->control(QStringLiteral("saveReportButton")));
}

// The answer to the dialog is set before the click, because the click is what asks for it. The
// list of dialogs asked is compared whole, so a test can call this once, and before any other
// dialog has come up.
void AssessmentReportTest::saveOrPrintTo(const QString& path, bool print) {
    if (!print) {
        w->dialogs.setNextFileName(path);
        clickSave();
        QCOMPARE(w->dialogs.asked, QStringList{"Save report"});
        return;
    }
    // Stands in for the user choosing "print to PDF" and accepting; returning false would mean
    // cancelled. The path is captured by reference, so the printer has to be set up before this
    // method returns.
    w->dialogs.setNextPrinter([&path](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    });
    clickControl(w->control(QStringLiteral("printReportButton")));
    QCOMPARE(w->dialogs.asked, QStringList{"Print report"});
}

void AssessmentReportTest::workedExampleReport_data() {
    QTest::addColumn<QLocale>("locale");
    // Candidates, thresholds, percentages, a value, the EIRP, the margins below the thresholds.
    QTest::addColumn<QStringList>("localised");
    // The test picks these by index: 0 and 1 the candidates, 2 and 3 the thresholds, 4 and 5 the
    // percentages, 6 the value of A, 7 the EIRP, 8 and 9 the margins, 10 and 11 the heights. The
    // percentages are rounded up: 10,000 / 45,804.42 is 21.83 %, shown as 21.9 %, and 10,000 /
    // 229,022.1 is 4.37 %, shown as 4.4 %.
    QTest::newRow("en-US") << QLocale(QLocale::English, QLocale::UnitedStates)
                           << QStringList{"45,804.42 W", "134,401.26 W", "45,804.42 W",
                                          "229,022.1 W", "21.9 %",       "4.4 %",
                                          "0.1 ratio",   "10,000 W",     "35,804.42 W",
                                          "219,022.1 W", "10.42 m",      "5.77 m"};
    // The same numbers with point and comma exchanged, in the same order, since the test uses one
    // set of indices for both rows. Texts such as "400 - 2 000 MHz" are not in the table: they
    // read the same in either locale.
    QTest::newRow("de-DE") << QLocale(QLocale::German, QLocale::Germany)
                           << QStringList{"45.804,42 W", "134.401,26 W", "45.804,42 W",
                                          "229.022,1 W", "21,9 %",       "4,4 %",
                                          "0,1 ratio",   "10.000 W",     "35.804,42 W",
                                          "219.022,1 W", "10,42 m",      "5,77 m"};
}

void AssessmentReportTest::workedExampleReport() {
    QFETCH(QLocale, locale);
    QFETCH(QStringList, localised);
    // A named object, so that it lives until the test returns and covers the press, the save and
    // the comparison.
    const DefaultLocale regional(locale);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report.pdf"));
    w->dialogs.setNextFileName(path);
    pressWorkedExample(QStringLiteral("Mast 12 / North"), QStringLiteral("10000"));
    clickSave();
    QCOMPARE(w->dialogs.messages, QStringList());

    // The name offered to the save dialog has to carry a full path, so that it does not depend on
    // the working directory.
    QVERIFY(QFileInfo(w->dialogs.suggested.value(0)).isAbsolute());
    // The space, slash and space in "Mast 12 / North" become a single hyphen. The date and time
    // are matched by shape, as they are those of the run.
    const QRegularExpression suggestedName(
        QStringLiteral("^k52-assessment-Mast-12-North-20\\d{6}-\\d{4}\\.pdf$"));
    QVERIFY2(suggestedName.match(QFileInfo(w->dialogs.suggested.value(0)).fileName()).hasMatch(),
             qPrintable(w->dialogs.suggested.value(0)));
    // Nothing but the report in the folder: the temporary file became it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"report.pdf"});

    // A4 is 595.28 by 841.89 points; the pattern takes the height as 841 or 842, with or without
    // decimals, so that it holds however pdfinfo rounds.
    const QString info = pdfInfo(path);
    QVERIFY2(info.contains(QRegularExpression(
                 QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)"))),
             qPrintable(info));
    const QString text = pdfText(path);
    // Walks the report from top to bottom. The input rows give the entry and then the value used:
    // most are the same twice, but A is entered as -10 dB and used as 10^(-10/10) = 0.1. The
    // category's description is taken from the window's own strings, so the report must word it as
    // the window does.
    verifyInOrder(
        text,
        {"EIRP threshold assessment (ITU-T K.52)", "Site:", "Mast 12 / North",
         "Date and time of the press:", "k52-calculator 1.0.0", "Frequency range:",
         "400 - 2 000 MHz", "Precise frequency:", "900 MHz", "Accessibility category:", "3",
         k52::windowString(QStringLiteral("acc3.Text")).simplified(), "Directivity category:", "2",
         "Broad coverage antenna (omnidirectional or sectional)", "f", "900 MHz", "900 MHz", "A",
         "-10 dB", localised[6], "d", "30 m", "30 m", "h", "20 m", "20 m", "h\u2032", "15 m",
         "15 m", "acc3.bmp", "dir2.bmp", "Candidate 1:", localised[0], "Candidate 2:", localised[1],
         "Candidate 1, the smaller, sets the threshold.", "General public:", localised[2],
         "Occupational:", localised[3], "EIRP of the installation:", localised[7],
         "General public: compliant (" + localised[7] + " is " + localised[4] +
             " of the threshold)",
         "Occupational: compliant (" + localised[7] + " is " + localised[5] + " of the threshold)",
         // By hand: each threshold less the 10 000 W installed.
         "Headroom", "General public: an EIRP below " + localised[2] + " complies",
         localised[8] + " below the threshold",
         "Occupational: an EIRP below " + localised[3] + " complies",
         localised[9] + " below the threshold",
         // By hand: 45 pi (h - 2)^2 W reaches 10 000 W at h = 10.4104 m, and five times it at
         // h = 5.7613 m, each rounded up to where the group complies.
         "What would make it comply: the thresholds against h,",
         "General public complies at: h \u2265 " + localised[10],
         "Occupational complies at: h \u2265 " + localised[11],
         "a site at or above them needs further assessment"});
    // The moment of the press in ISO 8601 form with its offset from UTC, which keeps it
    // unambiguous when the report is read in another time zone.
    QVERIFY(text.contains(QRegularExpression(
        QStringLiteral("press: 20\\d\\d-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d "))));
    // Range 2, category 3 has a corrected formula for directivity category 3, but this example
    // uses category 2, so the note must be absent.
    QVERIFY(!text.contains(QStringLiteral("corrected")));
    // Both sketches as the pages showed them.
    QVERIFY(!text.contains(QStringLiteral("could not be read")));
    // The sketches and the chart under the headroom.
    QCOMPARE(pdfImageCount(path), 3);
}

// The chart is of the value "What would make it comply" showed last, even once it is closed.
void AssessmentReportTest::chartIsOfTheValueLastShown() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report.pdf"));
    // The headroom and its chart need an EIRP to compare with the thresholds, hence the 10000
    // here.
    pressWorkedExample(QString(), QStringLiteral("10000"));
    clickControl(w->control<QPushButton>(QStringLiteral("button7")));
    auto* window = w->window.findChild<ComplyWindow*>();
    QVERIFY(window != nullptr);
    // Chosen by its position in the list; the next check ties that position to the field d, so a
    // reordered list fails there and not in some later, harder to read comparison.
    window->findChild<QComboBox*>(QStringLiteral("fieldBox"))->setCurrentIndex(2);
    QCOMPARE(window->field(), k52::Field::d_txt);
    // Closed before saving: the report must remember the value chosen, not look for an open
    // window.
    window->close();
    w->dialogs.setNextFileName(path);
    clickSave();
    QCOMPARE(w->dialogs.messages, QStringList());
    const QString text = pdfText(path);
    verifyInOrder(text, {"Headroom", "What would make it comply: the thresholds against d,"});
    // Each group's set, as the window words it, is one of d.
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral(
                 "General public complies at: [^.]*\\bd\\b[^.]*\\. Occupational complies at: "
                 "[^.]*\\bd\\b"))),
             qPrintable(text));
    // The chart against h is what the report gives when no other value was chosen, as in the
    // worked example; it must be replaced, not joined, by the one against d. The image count of
    // three confirms that a single chart is there beside the two sketches.
    QVERIFY(!text.contains(QStringLiteral("against h,")));
    QCOMPARE(pdfImageCount(path), 3);
}

// The report describes the press whose results are on show: while the inputs differ from it,
// nothing can be saved; once they are as pressed again, the report is that press's, with the
// site as it is at the moment of saving.
void AssessmentReportTest::reportOnlyForTheInputsOfThePress() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report.pdf"));
    w->dialogs.setNextFileName(path);
    pressWorkedExample(QString(), QString());
    auto* save = w->control<QPushButton>(QStringLiteral("saveReportButton"));
    auto* h = w->control<QLineEdit>(QStringLiteral("h_txt"));
    // Any number other than the pressed 20 will do: the results on show no longer match the
    // inputs, so the button has to go grey at once, without another press.
    typeInto(h, QStringLiteral("33"));
    QVERIFY(!save->isEnabled());
    // A click on the disabled button must not reach the dialog, so the file name set above stays
    // unused for the second save.
    clickSave();
    QCOMPARE(w->dialogs.asked, QStringList());
    QVERIFY(!QFileInfo::exists(path));

    // Typing the old value back is enough to make the results valid again; "Show results" is not
    // pressed a second time. The site changes in the same breath, to prove that it is read when
    // saving.
    typeInto(h, QStringLiteral("20"));
    typeInto(w->control<QLineEdit>(QStringLiteral("siteNameField")), QStringLiteral("Roof 3"));
    clickSave();
    QCOMPARE(w->dialogs.asked, QStringList{"Save report"});
    QCOMPARE(w->dialogs.messages, QStringList());
    const QString text = pdfText(path);
    verifyInOrder(text, {"Site: Roof 3", "Precise frequency: 900 MHz", "Accessibility category: 3",
                         "20 m 20 m", "acc3.bmp", "45,804.42 W", "229,022.1 W"});
    // "33 m" would come from the edit in between, which was never pressed. "Site check" must not
    // appear in a report made without an EIRP.
    for (const char* later : {"33 m", "Site check"}) {
        QVERIFY2(!text.contains(QString::fromLatin1(later)), later);
    }
    // The suggested name, too, takes the site typed after the press.
    QVERIFY2(QRegularExpression(QStringLiteral("^k52-assessment-Roof-3-20\\d{6}-\\d{4}\\.pdf$"))
                 .match(QFileInfo(w->dialogs.suggested.value(0)).fileName())
                 .hasMatch(),
             qPrintable(w->dialogs.suggested.value(0)));
}

void AssessmentReportTest::cancelledSaveWritesNothing() {
    QTemporaryDir folder;
    // An empty file name is what a cancelled save dialog gives back.
    w->dialogs.setNextFileName(QString());
    pressWorkedExample(QStringLiteral("Mast"), QString());
    clickSave();
    // Shows that the dialog did come up: without this, a button that does nothing would pass the
    // remaining checks as well.
    QCOMPARE(w->dialogs.asked, QStringList{"Save report"});
    QCOMPARE(w->dialogs.messages, QStringList());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
}

void AssessmentReportTest::keyboardSave_data() {
    // The shared rows supply the columns "key" and "modifiers", so the report button is held to
    // the same keys as the other buttons tested with them.
    addButtonPressKeyRows();
}

// The focused report button is pressed from the keyboard like "Show results".
void AssessmentReportTest::keyboardSave() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    // The dialog is cancelled by the empty name, as the test is about the key reaching the button
    // and not about the file.
    w->dialogs.setNextFileName(QString());
    pressWorkedExample(QStringLiteral("Mast"), QString());
    auto* save = w->control(QStringLiteral("saveReportButton"));
    save->setFocus();
    // The table holds plain ints, so they are turned back into Qt's own types here.
    QTest::keyClick(save, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(w->dialogs.asked, QStringList{"Save report"});
}

void AssessmentReportTest::unwritableFolder_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing folder") << "missing";
    QTest::newRow("folder is a file") << "file";
    QTest::newRow("read-only folder") << "read-only";
}

// The message names the reason, and the chosen name is never left holding a partial file.
void AssessmentReportTest::unwritableFolder() {
    // Three ways in which no file can be created: the folder does not exist, its name belongs to a
    // file, or its permissions forbid it. The first is the default, and nothing is created for it.
    QFETCH(QString, kind);
    QTemporaryDir base;
    QString folder = base.filePath(QStringLiteral("missing"));
    if (kind == QLatin1String("file")) {
        folder = base.filePath(QStringLiteral("plain-file"));
        QFile plain(folder);
        QVERIFY(plain.open(QIODevice::WriteOnly));
    } else if (kind == QLatin1String("read-only")) {
        folder = base.filePath(QStringLiteral("read-only"));
        QVERIFY(QDir().mkdir(folder));
        // Reading and entering stay allowed, creating a file does not. The folder can therefore
        // still be listed at the end.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // Permission bits do not bind root, so whether they work is tried out and not assumed. If
        // the probe can be created, the case cannot be tested: the probe is removed and the
        // permissions are put back before the skip, which leaves the function.
        QFile probe(QDir(folder).filePath(QStringLiteral("probe")));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
            QSKIP("permissions do not stop this user from writing (root)");
        }
    }
    const QString path = QDir(folder).filePath(QStringLiteral("report.pdf"));
    w->dialogs.setNextFileName(path);
    pressWorkedExample(QStringLiteral("Mast"), QStringLiteral("10"));
    clickSave();
    // Put back before the checks, because a failing check returns at once and would leave the
    // folder read-only. For the missing folder the call has nothing to change and just returns
    // false.
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(w->dialogs.messages.size(), 1);
    const QString message = w->dialogs.messages.constFirst();
    // The reason's wording comes from the system and differs between the rows, so the check asks
    // only that something follows the fixed beginning.
    QVERIFY2(message.startsWith(QStringLiteral("The report could not be saved: ")) &&
                 message.size() > QStringLiteral("The report could not be saved: ").size(),
             qPrintable(message));
    QVERIFY(!QFileInfo::exists(path));
    // In this row the folder exists and can be listed, so a temporary file left behind would show.
    if (kind == QLatin1String("read-only")) {
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
    }
}

void AssessmentReportTest::replacesAnExistingFileWhole() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report.pdf"));
    {
        // One mebibyte (1 << 20 bytes) of a single letter. If the new report were written over the
        // old file without shortening it, the rest of the letters would remain behind it. The
        // block closes the file, and so writes it out, before the save begins.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(1 << 20, 'x'));
    }
    w->dialogs.setNextFileName(path);
    pressWorkedExample(QStringLiteral("Mast"), QString());
    clickSave();
    QCOMPARE(w->dialogs.messages, QStringList());
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // Reading the five bytes moves the position on, so readAll below returns what follows the
    // signature. A run of 64 equal letters would be a remnant of the old file.
    QVERIFY(saved.read(5) == "%PDF-");
    QVERIFY(!saved.readAll().contains(QByteArray(64, 'x')));
    // The temporary file the report was written to must be gone, having taken the old file's
    // place.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"report.pdf"});
}

// The print dialog answered with a PDF printer: the same report, and nothing when cancelled.
void AssessmentReportTest::printsTheSameDocument() {
    QTemporaryDir folder;
    const QString printed = folder.filePath(QStringLiteral("printed.pdf"));
    // Two answers are lined up for two clicks: the first cancels, the second accepts. Both name
    // the output file, so that the cancelled one would have somewhere to print if it were wrongly
    // carried out. The flag is captured by value because it ends with its turn of the loop, the
    // path by reference because it outlives both clicks.
    for (const bool accept : {false, true}) {
        w->dialogs.setNextPrinter([&printed, accept](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printed);
            return accept;
        });
    }
    auto* print = w->control<QPushButton>(QStringLiteral("printReportButton"));
    // 63,000 W lies between the two thresholds of 45,804.42 W and 229,022.1 W, so a single report
    // has to give both verdicts.
    pressWorkedExample(QStringLiteral("Mast 12"), QStringLiteral("63000"));
    clickControl(print);
    QCOMPARE(w->dialogs.asked, QStringList{"Print report"});
    QVERIFY(!QFileInfo::exists(printed));
    clickControl(print);
    QCOMPARE(w->dialogs.asked.size(), 2);
    QCOMPARE(w->dialogs.messages, QStringList());
    // The percentages are rounded up here as well: 63,000 / 45,804.42 is 137.54 %, shown as 137.6
    // %, and 63,000 / 229,022.1 is 27.51 %, shown as 27.6 %.
    verifyInOrder(pdfText(printed),
                  {"EIRP threshold assessment (ITU-T K.52)", "Mast 12", "45,804.42 W",
                   "229,022.1 W", "63,000 W",
                   "General public: further assessment needed (63,000 W is 137.6 % of the "
                   "threshold)",
                   "Occupational: compliant (63,000 W is 27.6 % of the threshold)"});
    QVERIFY(pdfInfo(printed).contains(QStringLiteral("(A4)")));
}

void AssessmentReportTest::everyPageCarriesTheFooter_data() {
    QTest::addColumn<bool>("print");
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("footer");
    // Saving and printing are both covered, as the footer has to be the same either way. Without a
    // site the footer says so, instead of leaving a gap after "Site:".
    QTest::newRow("saved") << false << "Mast 12 / North"
                           << "Site: Mast 12 / North";
    QTest::newRow("printed to a file") << true << "Mast 12 / North"
                                       << "Site: Mast 12 / North";
    QTest::newRow("no site") << false << ""
                             << "Site not given";
}

// The site as it is when saving, the moment of the press as the report's header gives it, and
// the page number.
void AssessmentReportTest::everyPageCarriesTheFooter() {
    QFETCH(bool, print);
    QFETCH(QString, site);
    QFETCH(QString, footer);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report.pdf"));
    pressWorkedExample(site, QStringLiteral("10000"));
    saveOrPrintTo(path, print);
    QCOMPARE(w->dialogs.messages, QStringList());
    // The time is that of the run, so it is read from the report's header and then looked for in
    // the footers: the two must agree to the character.
    const QRegularExpressionMatch pressed =
        QRegularExpression(QStringLiteral("press: (20\\d\\d-\\d\\d-\\d\\dT[0-9:+-]+)"))
            .match(pdfText(path));
    QVERIFY(pressed.hasMatch());
    const int pages = pdfPageCount(path);
    // Without this, a page count of 0 would skip the loop and the test would pass with nothing
    // checked.
    QVERIFY(pages >= 1);
    for (int page = 1; page <= pages; ++page) {
        const QString text = pdfPageText(path, page);
        // The page text is searched in order: the site, the moment of the press, then the number,
        // such as "Page 1 of 2". The total must match what pdfinfo or its like counts, not a guess
        // made before the layout was done.
        verifyInOrder(text, {footer, "Pressed " + pressed.captured(1),
                             QStringLiteral("Page %1 of %2").arg(page).arg(pages)});
    }
}

void AssessmentReportTest::fullDisk_data() {
    QTest::addColumn<bool>("print");
    QTest::addColumn<bool>("older");
    QTest::newRow("save, new file") << false << false;
    QTest::newRow("save over an older report") << false << true;
    QTest::newRow("print to a new file") << true << false;
    QTest::newRow("print over an older report") << true << true;
}

// A 64 KiB disk cannot hold the report: the message gives the system's reason, and the disk
// holds what it held before.
void AssessmentReportTest::fullDisk() {
    QFETCH(bool, print);
    QFETCH(bool, older);
    // Mounting a file system takes rights that the user running the tests may not have, so the
    // test is skipped with the reason when it fails.
    const SmallFileSystem disk(64);
    if (!disk.mounted()) {
        QSKIP(qPrintable(disk.whyNot()));
    }
    const QString path = disk.filePath(QStringLiteral("report.pdf"));
    // 26 bytes a hundred times, 2,600 bytes: small enough to fit on the 64 KiB disk, long enough
    // that a shortened or overwritten file would be noticed.
    const QByteArray olderReport = QByteArray("%PDF-1.4 the older report\n").repeated(100);
    if (older) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(olderReport);
    }
    pressWorkedExample(QStringLiteral("Mast 12"), QStringLiteral("10000"));
    saveOrPrintTo(path, print);
    // The whole list is compared, so a second message about the same failure would fail the test
    // too.
    QCOMPARE(w->dialogs.messages,
             QStringList{"The report could not be saved: No space left on device"});
    // With the disk full, a temporary file left behind would go on taking up the room; the folder
    // must look as it did before the attempt.
    QCOMPARE(folderEntries(disk.path()), older ? QStringList{"report.pdf"} : QStringList());
    if (older) {
        // Compared byte for byte: the older report may not be touched until the new one is
        // complete.
        QCOMPARE(fileBytes(path), olderReport);
    }
}

void AssessmentReportTest::refusesWhatIsNotARegularFile_data() {
    QTest::addColumn<bool>("device");
    QTest::addColumn<bool>("print");
    QTest::newRow("save onto a FIFO") << false << false;
    QTest::newRow("print onto a FIFO") << false << true;
    QTest::newRow("save onto a device node") << true << false;
}

// Neither is replaced by a regular file, nor opened: a FIFO without a reader would block.
void AssessmentReportTest::refusesWhatIsNotARegularFile() {
    QFETCH(bool, device);
    QFETCH(bool, print);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report.pdf"));
    // The system calls below take bytes, not a QString; encodeName gives the form in which Qt
    // itself would hand the name to the system.
    const QByteArray name = QFile::encodeName(path);
    if (device) {
        // The same device as /dev/full, in a scratch folder: were it replaced, nothing is lost.
        if (::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
            QSKIP("making a device node needs root");
        }
    } else {
        QCOMPARE(::mkfifo(name.constData(), 0666), 0);
    }
    pressWorkedExample(QStringLiteral("Mast 12"), QString());
    saveOrPrintTo(path, print);
    QCOMPARE(w->dialogs.messages,
             QStringList{"The report could not be saved: " + path + " is not a regular file"});
    // The keyword struct is needed because a function is called stat as well. lstat looks at the
    // entry itself without opening it or following a link, so the check cannot block on the FIFO,
    // and the type bits show whether it is still what was created.
    struct stat status {};
    QCOMPARE(::lstat(name.constData(), &status), 0);
    QCOMPARE(status.st_mode & S_IFMT, device ? mode_t(S_IFCHR) : mode_t(S_IFIFO));
    QCOMPARE(folderEntries(folder.path()), QStringList{"report.pdf"});
}

void AssessmentReportTest::savesThroughASymbolicLink() {
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("reports")));
    const QString file = folder.filePath(QStringLiteral("reports/mast-12.pdf"));
    const QString link = folder.filePath(QStringLiteral("latest.pdf"));
    // The target is relative, so it counts from the folder holding the link, not from the working
    // directory. The file it names does not exist yet: saving has to create it there.
    QVERIFY(QFile::link(QStringLiteral("reports/mast-12.pdf"), link));
    pressWorkedExample(QStringLiteral("Mast 12"), QString());
    saveOrPrintTo(link, false);
    QCOMPARE(w->dialogs.messages, QStringList());
    // Renaming a finished file onto the link's own name would replace the link with a regular file
    // and leave the target missing; this check and the next rule out both.
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(fileBytes(file).startsWith("%PDF-"));
    QVERIFY(pdfText(file).contains(QStringLiteral("Mast 12")));
    // The link's folder holds just the link and the subfolder, so no temporary file was left
    // beside the link.
    QCOMPARE(folderEntries(folder.path()), QStringList({"latest.pdf", "reports"}));
}

void AssessmentReportTest::defaultFileName_data() {
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("name");
    // Runs of characters that are neither letters nor digits become one hyphen, so the three in "
    // / " give a single one.
    QTest::newRow("words") << "Mast 12 / North"
                           << "k52-assessment-Mast-12-North-20261220-0754.pdf";
    // Spaces and hyphens at either end are dropped, and the underscore counts as a separator like
    // any other.
    QTest::newRow("letters of any script") << "  --Ünterberg_3  "
                                           << "k52-assessment-Ünterberg-3-20261220-0754.pdf";
    QTest::newRow("hyphens kept, runs made one") << "A-1 -- B"
                                                 << "k52-assessment-A-1-B-20261220-0754.pdf";
    // When nothing of the site is left, its hyphen goes too, so the name does not have two in a
    // row.
    QTest::newRow("nothing left") << "/// ..."
                                  << "k52-assessment-20261220-0754.pdf";
    QTest::newRow("no site") << ""
                             << "k52-assessment-20261220-0754.pdf";
    // At most 60 characters of the site are kept. A character is counted as it is read, with its
    // marks, which the rows for Devanagari rely on.
    QTest::newRow("long site cut")
        << QString(200, QLatin1Char('m'))
        << "k52-assessment-" + QString(60, QLatin1Char('m')) + "-20261220-0754.pdf";
    // Vowel signs are marks, not letters, to Unicode. Treated as separators they would break the
    // word apart. The digit at the end is a Devanagari one and is kept as well.
    QTest::newRow("Devanagari vowel signs kept") << "मुंबई टावर ७"
                                                 << "k52-assessment-मुंबई-टावर-७-20261220-0754.pdf";
    QTest::newRow("Arabic with its vowels") << "بُرْج الرياض"
                                            << "k52-assessment-بُرْج-الرياض-20261220-0754.pdf";
    // The zero-width non-joiner changes how the letters around it are drawn, so it stays inside
    // the word. The second one stands alone after a space, joins nothing and is dropped.
    QTest::newRow("joiner inside a word kept") << "می\u200Cخواهم \u200C"
                                               << "k52-assessment-می\u200Cخواهم-20261220-0754.pdf";
    // U followed by a combining diaeresis becomes the single letter U+00DC, so the same site gives
    // the same file name however it was typed.
    QTest::newRow("decomposed letters composed")
        << "U\u0308nterberg"
        << "k52-assessment-\u00DCnterberg-20261220-0754.pdf";
    QTest::newRow("mark with no letter dropped") << "\u0301ab"
                                                 << "k52-assessment-ab-20261220-0754.pdf";
    // Each of these Gothic letters takes two UTF-16 units in a QString. Looked at unit by unit,
    // neither half is a letter, and both would be lost.
    QTest::newRow("letters beyond the basic plane") << "\U00010330\U00010331 1"
                                                    << "k52-assessment-\U00010330\U00010331-1-"
                                                       "20261220-0754.pdf";
    // 59 letters, then a Devanagari letter with its two signs: one character as read.
    QTest::newRow("cut keeps a letter with its marks")
        << QString(59, QLatin1Char('m')) + "मुंबई"
        << "k52-assessment-" + QString(59, QLatin1Char('m')) + "मुं-20261220-0754.pdf";
    // "कि" is one character of 6 bytes: 1 + 36 × 6 bytes of the site fit the 222 that a name
    // of 255 bytes leaves, a 37th does not, and no cut falls inside one.
    QTest::newRow("long Devanagari site cut to 255 bytes")
        << "m" + QString(QStringLiteral("कि")).repeated(60)
        << "k52-assessment-m" + QString(QStringLiteral("कि")).repeated(36) + "-20261220-0754.pdf";
    // The letter and its 300 accents are one character of about 600 bytes, far over the 222
    // available. It cannot be cut, so the site ends before it, and the "b" behind it is not taken
    // either.
    QTest::newRow("one character larger than the room left out")
        << "a" + QString(300, QChar(0x0301)) + " b"
        << "k52-assessment-20261220-0754.pdf";
}

void AssessmentReportTest::defaultFileName() {
    QFETCH(QString, site);
    QFETCH(QString, name);
    // The seconds are dropped, not rounded: 07:54:59 gives 0754.
    const QDateTime pressed(QDate(2026, 12, 20), QTime(7, 54, 59));
    QCOMPARE(k52::defaultReportFileName(site, pressed), name);
    // 255 bytes is the usual limit for one file name on Linux. It is counted in UTF-8, where a
    // letter may take several bytes, so the number of characters would not do.
    QVERIFY(name.toUtf8().size() <= 255);
}

void AssessmentReportTest::correctedCellIsNamed_data() {
    QTest::addColumn<k52::choice>("selection");
    QTest::addColumn<bool>("corrected");
    // The selection reads range, accessibility category, directivity category. The two uncorrected
    // rows each differ from a corrected one in a single number, so the note has to depend on the
    // exact cell and not on "high gain" or on the range alone.
    QTest::newRow("range 2, category 1, high gain") << k52::choice{2, 1, 3} << true;
    QTest::newRow("range 2, category 3, high gain") << k52::choice{2, 3, 3} << true;
    QTest::newRow("range 1, category 3, high gain") << k52::choice{1, 3, 3} << false;
    QTest::newRow("range 2, category 4, high gain") << k52::choice{2, 4, 3} << false;
}

void AssessmentReportTest::correctedCellIsNamed() {
    QFETCH(k52::choice, selection);
    QFETCH(bool, corrected);
    // One set of entries serves all four rows: it fills every field that any of the four cells
    // might read.
    const QString text = reportTextOf(selection, {{k52::Field::freq, "900"},
                                                  {k52::Field::a_txt, "7"},
                                                  {k52::Field::Asl_txt, "-10"},
                                                  {k52::Field::d_txt, "30"},
                                                  {k52::Field::h_txt, "20"},
                                                  {k52::Field::h2_txt, "15"},
                                                  {k52::Field::Alpha_txt, "5"},
                                                  {k52::Field::Obw_txt, "10"}});
    // Needed for the rows that expect no note: an empty text, from a press without results,
    // contains none either and would pass.
    QVERIFY(!text.isEmpty());
    // Counted, not just looked for, so that the note does not appear twice in one report.
    QCOMPARE(text.count(QStringLiteral("corrected formula")), corrected ? 1 : 0);
}

void AssessmentReportTest::unreadableSketchIsNamed() {
    // The record is filled by hand, as no press is needed to see how the sketches are treated.
    k52::PressRecord record;
    record.selection = {1, 4, 1};
    // The last two members are the sketches with their file names. A null image stands for one
    // that could not be read; the 4 by 4 image is not null, and its content does not matter. With
    // one of each, the report has to name the right one.
    const k52::AssessedPress press{
        record,
        QDateTime::currentDateTime(),
        {},
        {},
        {},
        {},
        {QStringLiteral("acc4b.bmp"), QImage()},
        {QStringLiteral("dir1.bmp"), QImage(4, 4, QImage::Format_RGB32)}};
    const QString text = k52::assessmentDocument(press, {})->toPlainText();
    QVERIFY(text.contains(QStringLiteral("Accessibility category 4: acc4b.bmp could not be read")));
    QVERIFY(text.contains(QStringLiteral("Directivity category 1 (dir1.bmp)")));
    QVERIFY(!text.contains(QStringLiteral("dir1.bmp could not be read")));
}

// With no tilt and no beamwidth the main-beam candidate is infinite; the other one is shown.
void AssessmentReportTest::infiniteCandidateIsShownAsSuch() {
    // By hand, the first candidate is 20 pi (h - 2)^2 W, which for h = 10 is 20 pi * 64 = 4,021.24
    // W. The other is infinite, and the smaller one still has to be found and named.
    const QString text = reportTextOf({1, 1, 2}, {{k52::Field::Asl_txt, "-10"},
                                                  {k52::Field::h_txt, "10"},
                                                  {k52::Field::Alpha_txt, "0"},
                                                  {k52::Field::Obw_txt, "0"}});
    QVERIFY(text.contains(QStringLiteral("Candidate 1: 4,021.24 W")));
    QVERIFY(text.contains(QStringLiteral("Candidate 2: \u221E W")));
    QVERIFY(text.contains(QStringLiteral("Candidate 1, the smaller, sets the threshold.")));
}

// The site is plain text, never markup; an EIRP that does not read is named as such.
void AssessmentReportTest::siteEntryIsShownAsTyped() {
    k52::PressRecord record;
    record.selection = {1, 1, 1};
    record.results = {1608.5, 8042.48};
    const k52::AssessedPress press{record, QDateTime::currentDateTime(), {}, {}, {}, {}, {}, {}};
    // Three things that markup would swallow or change: an image tag naming a local file, a bold
    // tag and an ampersand. There are no double spaces in it, so simplified() leaves it as it is
    // and it can be compared whole.
    const QString site = QStringLiteral("<img src=\"file:///etc/hostname\"> <b>Mast</b> & Co");
    auto document = k52::assessmentDocument(press, {site, QStringLiteral("1.2.3")});
    const QString text = document->toPlainText().simplified();
    QVERIFY2(text.contains(QStringLiteral("Site: ") + site), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("EIRP of the installation: 1.2.3 Invalid EIRP value")));
    // The plain text alone does not settle it, so the document's markup is searched too: an image
    // tag there would mean the site had been taken as HTML.
    QVERIFY(!document->toHtml().contains(QStringLiteral("<img src=\"file:")));
}

void AssessmentReportTest::printDialogChecksTheFileFirst_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // %1 the file; none: the dialog is accepted
    QTest::newRow("no file yet") << "new"
                                 << "";
    QTest::newRow("FIFO") << "fifo"
                          << "%1 is not a regular file";
    QTest::newRow("link to itself") << "loop"
                                    << "Too many levels of symbolic links";
}

// The real print dialog with "Print to File" chosen: OK on a name the report's writer would
// refuse says why and keeps the dialog open, rather than the dialog opening the name itself
// (which, for a FIFO, waits for a reader for ever); on a good name it closes as before.
void AssessmentReportTest::printDialogChecksTheFileFirst() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report.pdf"));
    const QByteArray name = QFile::encodeName(path);
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    } else if (kind == QLatin1String("loop")) {
        // A link whose target is its own name in the same folder. Following it leads back to
        // itself, and the system gives up with the reason this row expects.
        QVERIFY(QFile::link(QStringLiteral("report.pdf"), path));
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    bool found = false;
    bool openAfterOk = false;
    // Set up before the dialog opens, because opening it blocks this function. The timer fires
    // inside the dialog's own event loop and plays the user. The captured variables are still
    // alive then, as the function cannot return before the dialog closes. The QVERIFY inside
    // leaves the lambda, not the test.
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QPrintDialog*>(top); dialog && dialog->isVisible()) {
                found = true;
                auto* buttons = dialog->findChild<QDialogButtonBox*>();
                QVERIFY(buttons != nullptr);
                // The click is carried out before the call returns, so the dialog's visibility
                // right after it tells whether OK was refused.
                buttons->button(QDialogButtonBox::Ok)->click();
                openAfterOk = dialog->isVisible();
                if (openAfterOk) {
                    // Ends the dialog's event loop after a refusal; otherwise the test would wait
                    // in it for ever.
                    dialog->reject();
                }
            }
        }
    });
    const bool accepted = k52::ModalDialogs().setUpPrinter(nullptr, printer);
    QVERIFY(found);
    if (reason.isEmpty()) {
        // A good name must pass through the check unchanged: accepted, no message, and the printer
        // still set to the same file.
        QVERIFY(accepted);
        QCOMPARE(w->dialogs.messages, QStringList());
        QCOMPARE(printer.outputFileName(), path);
        return;
    }
    // Not accepted could be the doing of the reject() above alone; that the dialog was still open
    // after OK is what proves the refusal.
    QVERIFY(!accepted);
    QVERIFY(openAfterOk);
    QCOMPARE(w->dialogs.messages,
             QStringList{QStringLiteral("The report could not be saved: ") +
                         (reason.contains(QLatin1String("%1")) ? reason.arg(path) : reason)});
    struct stat status {};
    // lstat again, as following the link to itself would fail. The entry must still be the FIFO or
    // the link that was put there.
    QCOMPARE(::lstat(name.constData(), &status), 0);
    QCOMPARE(status.st_mode & S_IFMT, kind == QLatin1String("fifo") ? S_IFIFO : S_IFLNK);
}

// A zero-width space before the 33rd letter of a word and every 16 after it; shorter words and
// spaces as they are. "|" stands for the zero-width space.
void AssessmentReportTest::longWordsGetPlacesToBreak_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QString x32(32, QLatin1Char('x'));
    const QString x16(16, QLatin1Char('x'));
    QTest::newRow("words") << "Roof access by the east stair."
                           << "Roof access by the east stair.";
    QTest::newRow("32 letters") << x32 << x32;
    // The limit itself: 32 letters stay whole, and a 33rd brings the first break, placed before
    // it.
    QTest::newRow("33 letters") << x32 + "y" << x32 + "|y";
    // Breaks before letters 33 and 49: 32 letters, then 16, then the remaining two.
    QTest::newRow("50 letters") << x32 + x16 + "yz" << x32 + "|" + x16 + "|yz";
    // The count starts anew after a space, so the second word is broken after its own 32 letters.
    // Counted across the space, the break would fall elsewhere.
    QTest::newRow("a space starts a word") << x32 + " " + x32 + "y" << x32 + " " + x32 + "|y";
    QTest::newRow("a line break starts a word") << x32 + "\n" + x32 << x32 + "\n" + x32;
}

void AssessmentReportTest::longWordsGetPlacesToBreak() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The table uses "|" because a zero-width space could not be seen in it; here it is put in
    // before comparing.
    QCOMPARE(k52::wrappable(text), expected.replace(QLatin1Char('|'), QChar(0x200B)));
}

// A space after a digit binds; others break, and no tag has one.
void AssessmentReportTest::numbersKeepTheirSpaces() {
    const QString nbsp(QChar(0x00A0));
    // The space before the hyphen follows a digit and binds, the one after it does not, so a line
    // can break there: between the two ends of the range, but not inside "300 000 MHz".
    QCOMPARE(k52::keepNumbersWhole(QStringLiteral("<td>2 000 - 300 000 MHz</td>")),
             "<td>2" + nbsp + "000" + nbsp + "- 300" + nbsp + "000" + nbsp + "MHz</td>");
    // The space inside the tag has to stay an ordinary one, or the attribute would no longer be
    // read as such. In the text, "21.9 %" is held together, while "% of it" may break.
    QCOMPARE(k52::keepNumbersWhole(QStringLiteral("<td colspan=\"2\">21.9 % of it</td>")),
             "<td colspan=\"2\">21.9" + nbsp + "% of it</td>");
}

// An allocation that fails while a report is made or painted ends that report only.
void AssessmentReportTest::reportBeyondTheMemoryGivesAMessage() {
    bool after = false;
    // The exception must end inside makeReport: passing through Qt's event handling it would bring
    // the program down. The second call shows that a later report can still be made, and the
    // single message that it runs without complaint.
    k52::makeReport(nullptr, [] { throw std::bad_alloc(); });
    k52::makeReport(nullptr, [&after] { after = true; });
    QCOMPARE(w->dialogs.messages,
             QStringList{QStringLiteral("The report could not be made: not enough memory")});
    QVERIFY(after);
}

// Supplies main() with a QApplication, which the widgets need. The test class is declared in this
// source file and not in a header, so the code that moc generates for it is included below.
QTEST_MAIN(AssessmentReportTest)
#include "assessmentreport_test.moc"
