// SPDX-License-Identifier: Apache-2.0
// "Report details…": the dialog's fields and checks, the window's button, and the assessor and
// organisation remembered between runs in a temporary settings folder.

#include "app/report/reportdetailsdialog.h"
#include "tests/app/reportdetailstesting.h"
#include "tests/app/windowtesting.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTest>

#include <algorithm>

#include <optional>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace {} // namespace

// Checks the report details form at three levels: the dialog alone, the window button that opens
// it, and the settings file that carries two of its values to the next run. The dialog tests set
// its fields directly and read back problems() and details(). The window tests queue answers in
// w->dialogs, click the button, then look at detailsOffered for what the form was opened with and
// at messages for what the user was told. The tests share one temporary settings folder, so names
// saved by one can still be there for the next, and those that need a known start clear or replace
// the file first.
class ReportDetailsTest : public ResultsTestCase {
    Q_OBJECT

private slots:
    void dialogShowsAndReturnsEveryField();
    void everyFieldHasAName();
    // Qt Test pairs this with problemsOfTheFields by the _data suffix and runs that test once for
    // each row added here.
    void problemsOfTheFields_data();
    void problemsOfTheFields();
    void longTextsRefused();
    void okRefusedWhileAFieldIsWrong();
    void buttonEditsTheWindowsDetails();
    void assessorAndOrganisationRememberedBetweenRuns();
    void cancelKeepsTheDetails();
    void settingsFileThatCannotBeUsed_data();
    void settingsFileThatCannotBeUsed();
    void settingsKeepWhatElseTheFileHolds();

private:
    // On Unix, QSettings in native format keeps user settings in a folder named after the
    // organisation, in a file named after the application. Both are k52-calculator here, hence the
    // repeated name.
    QString settingsFile() const {
        return settingsFolder.filePath(QStringLiteral("k52-calculator/k52-calculator.conf"));
    }
};

void ReportDetailsTest::dialogShowsAndReturnsEveryField() {
    const k52::ReportDetails details = filledDetails();
    k52::ReportDetailsDialog dialog(details);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Report details"));
    QCOMPARE(dialog.latitude->text(), QStringLiteral("50.7989"));
    QCOMPARE(dialog.longitude->text(), QStringLiteral("-1.0912"));
    QCOMPARE(dialog.siteAddress->toPlainText(), details.siteAddress);
    QVERIFY(dialog.problems().isEmpty());
    // The round trip must lose nothing: details loaded into the fields and read back unedited
    // compare equal, including the line break in the address and both coordinates as numbers.
    QVERIFY(dialog.details() == details);

    // White space around a text is not part of it; a comma is a decimal point, as in every
    // number field; an empty coordinate is none.
    dialog.reportNumber->setText(QStringLiteral("  RF-2026-017 "));
    dialog.latitude->setText(QStringLiteral(" 50,7989"));
    dialog.longitude->clear();
    dialog.notes->setPlainText(QStringLiteral("\n Roof access by the east stair.\n"));
    // Starting from the original and dropping only the longitude states the rule: the padded
    // report number, the latitude typed with a comma and the notes wrapped in line breaks must all
    // read back as their first values.
    k52::ReportDetails expected = details;
    expected.longitude.reset();
    QVERIFY(dialog.details() == expected);
}

// Every detail has its field, and a screen reader names each field: by its caption where the
// caption is its buddy, else by the field's own accessible name.
void ReportDetailsTest::everyFieldHasAName() {
    k52::ReportDetailsDialog dialog(filledDetails());
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    // Each field is kept with the text it shows, because that text is how the loop below finds it.
    // This works while the texts of filledDetails() all differ; two equal ones would both find the
    // first field.
    QList<std::pair<const QWidget*, QString>> fields;
    for (const QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
        fields.push_back({edit, edit->text()});
    }
    for (const QPlainTextEdit* edit : dialog.findChildren<QPlainTextEdit*>()) {
        fields.push_back({edit, edit->toPlainText()});
    }
    const QStringList texts = filledDetailTexts();
    // Equal counts, together with a match for each text, rule out a field that shows no detail as
    // well as a detail with no field.
    QCOMPARE(fields.size(), texts.size());
    for (const QString& text : texts) {
        const auto field = std::find_if(fields.begin(), fields.end(),
                                        [&text](const auto& f) { return f.second == text; });
        // Must come before the field is used: a failed check returns from the test, so the end
        // iterator is not dereferenced below.
        QVERIFY2(field != fields.end(), qPrintable(QStringLiteral("no field shows ") + text));
        const bool captioned = std::any_of(labels.begin(), labels.end(), [field](const QLabel* l) {
            return l->buddy() == field->first;
        });
        QVERIFY2(captioned || !field->first->accessibleName().isEmpty(), qPrintable(text));
    }
}

void ReportDetailsTest::problemsOfTheFields_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QStringList>("problems");
    // The expected messages are compared character for character. The ranges in them use the
    // typographic minus sign, while the coordinates in the rows are typed with a plain hyphen.
    const QString badDate = QStringLiteral("Invalid date of issue: write it as YYYY-MM-DD");
    const QString badLatitude = QStringLiteral("Invalid latitude: decimal degrees from −90 to 90");
    const QString badLongitude =
        QStringLiteral("Invalid longitude: decimal degrees from −180 to 180");
    // No field is mandatory, so an untouched form has no problems.
    QTest::newRow("all empty") << ""
                               << ""
                               << "" << QStringList();
    // The limits themselves are accepted: −90 and 180 pass here, while 90.5 and −180.01 are
    // refused below.
    QTest::newRow("poles and date line") << "2026-02-28"
                                         << "-90"
                                         << "180" << QStringList();
    // Well formed but not in the calendar, so checking the pattern of digits alone would not be
    // enough.
    QTest::newRow("day that does not exist") << "2026-02-30"
                                             << ""
                                             << "" << QStringList{badDate};
    QTest::newRow("regional date") << "18.12.2026"
                                   << ""
                                   << "" << QStringList{badDate};
    QTest::newRow("past the pole") << ""
                                   << "90.5"
                                   << "" << QStringList{badLatitude};
    QTest::newRow("past the date line") << ""
                                        << ""
                                        << "-180.01" << QStringList{badLongitude};
    QTest::newRow("hemisphere letter") << ""
                                       << "50.8 N"
                                       << "1.1 W" << QStringList{badLatitude, badLongitude};
    // The lists are compared in order, so problems must come as date, latitude, longitude,
    // whatever is wrong with each.
    QTest::newRow("every field, in order")
        << "2026-13-01"
        << "x"
        << "200" << QStringList{badDate, badLatitude, badLongitude};
}

void ReportDetailsTest::problemsOfTheFields() {
    QFETCH(QString, date);
    QFETCH(QString, latitude);
    QFETCH(QString, longitude);
    QFETCH(QStringList, problems);
    k52::ReportDetailsDialog dialog({});
    dialog.dateOfIssue->setText(date);
    dialog.latitude->setText(latitude);
    dialog.longitude->setText(longitude);
    QCOMPARE(dialog.problems(), problems);
}

// A site keeps its address and notes in its file, which holds 500 and 4000 characters of them;
// the white space around a text is not counted, as it is not kept.
void ReportDetailsTest::longTextsRefused() {
    k52::ReportDetailsDialog dialog({});
    // 503 characters are typed, but trimming the line break in front and the space and line break
    // behind leaves exactly 500, which is allowed.
    dialog.siteAddress->setPlainText(QStringLiteral("\n") + QString(500, QLatin1Char('a')) +
                                     QStringLiteral(" \n"));
    // A line break inside the text does count: 3998 + 1 + 1 = 4000, the most allowed.
    dialog.notes->setPlainText(QString(3998, QLatin1Char('n')) + QStringLiteral("\nn"));
    QCOMPARE(dialog.problems(), QStringList());
    // 250 + 1 + 250 = 501, one over the limit only because of the inner line break.
    dialog.siteAddress->setPlainText(QString(250, QLatin1Char('a')) + QStringLiteral("\n") +
                                     QString(250, QLatin1Char('a')));
    dialog.notes->setPlainText(QString(4001, QLatin1Char('n')));
    QCOMPARE(dialog.problems(),
             QStringList({QStringLiteral("Site address too long: at most 500 characters"),
                          QStringLiteral("Notes too long: at most 4000 characters")}));
    // The single-line field enforces its own limit while typing, so no message is expected for it.
    QCOMPARE(dialog.reportNumber->maxLength(), 200);
}

void ReportDetailsTest::okRefusedWhileAFieldIsWrong() {
    const DialogAnswers dialogs;
    k52::ReportDetailsDialog dialog({});
    // Shown without exec(), so that control returns to the test and it can click OK itself.
    dialog.show();
    dialog.latitude->setText(QStringLiteral("91"));
    auto* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(dialogs.messages,
             QStringList{QStringLiteral("Invalid latitude: decimal degrees from −90 to 90")});
    // Visibility is what proves the refusal. A dialog that has not finished already has the result
    // Rejected, so the next check only shows that it was not accepted.
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    dialog.latitude->setText(QStringLiteral("-33.8688"));
    QTest::mouseClick(ok, Qt::LeftButton);
    // Still the one message from the first click: the corrected value is accepted silently.
    QCOMPARE(dialogs.messages.size(), 1);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

// The button opens the dialog on today's date and whatever was remembered, and the window
// keeps what it returns for the next opening.
void ReportDetailsTest::buttonEditsTheWindowsDetails() {
    // Forgets names an earlier test may have saved; otherwise the first opening would offer them
    // and differ from the expected details, which hold only a date.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "k52-calculator", "k52-calculator")
        .clear();
    auto* button = w->control<QPushButton>(QStringLiteral("reportDetailsButton"));
    QCOMPARE(button->text(), QStringLiteral("Report details…"));
    QVERIFY(button->isEnabled());
    // One answer is queued for each of the two clicks. The second opening is needed to see what
    // the window kept from the first.
    w->dialogs.setNextDetails(filledDetails());
    w->dialogs.setNextDetails(filledDetails());
    clickControl(button);
    clickControl(button);
    QCOMPARE(w->dialogs.detailsOffered.size(), 2);
    k52::ReportDetails first;
    first.dateOfIssue = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    QVERIFY(w->dialogs.detailsOffered[0] == first);
    QVERIFY(w->dialogs.detailsOffered[1] == filledDetails());
    QVERIFY(w->dialogs.messages.isEmpty());
}

void ReportDetailsTest::assessorAndOrganisationRememberedBetweenRuns() {
    w->dialogs.setNextDetails(filledDetails());
    clickControl(w->control(QStringLiteral("reportDetailsButton")));
    // The next run offers them again, with nothing else of the site.
    WindowUnderTest next;
    // No details stands for a cancelled dialog; only what it was offered matters here.
    next.dialogs.setNextDetails(std::nullopt);
    clickControl(next.control(QStringLiteral("reportDetailsButton")));
    QCOMPARE(next.dialogs.detailsOffered.size(), 1);
    const k52::ReportDetails& again = next.dialogs.detailsOffered[0];
    QCOMPARE(again.assessor, QStringLiteral("Ana Horvat"));
    QCOMPARE(again.organisation, QStringLiteral("Radio Survey Ltd"));
    QVERIFY(again.reportNumber.isEmpty());
    QVERIFY(!again.latitude);
    // Only the temporary folder was written.
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "k52-calculator",
                             "k52-calculator");
    // Guards the settings of whoever runs the tests: the same organisation and application names
    // must resolve inside the temporary folder.
    QVERIFY2(settings.fileName().startsWith(settingsFolder.path()),
             qPrintable(settings.fileName()));
}

void ReportDetailsTest::cancelKeepsTheDetails() {
    w->dialogs.setNextDetails(filledDetails());
    clickControl(w->control(QStringLiteral("reportDetailsButton")));
    w->dialogs.setNextDetails(std::nullopt);
    // Two cancelled openings are needed. The second opening shows the details as they were before
    // any cancel, so only the third, detailsOffered[2], can show that cancelling left them alone.
    w->dialogs.setNextDetails(std::nullopt);
    clickControl(w->control(QStringLiteral("reportDetailsButton")));
    clickControl(w->control(QStringLiteral("reportDetailsButton")));
    QCOMPARE(w->dialogs.detailsOffered.size(), 3);
    QVERIFY(w->dialogs.detailsOffered[2] == filledDetails());
}

void ReportDetailsTest::settingsFileThatCannotBeUsed_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // %1 the settings file
    QTest::newRow("FIFO") << "fifo"
                          << "%1 is not a regular file";
    QTest::newRow("folder") << "folder"
                            << "%1 is not a regular file";
    QTest::newRow("link to itself") << "loop 1"
                                    << "Too many levels of symbolic links";
    QTest::newRow("loop of three links") << "loop 3"
                                         << "Too many levels of symbolic links";
}

// Whatever stands at the settings file's name, "Report details…" answers at once, says why the
// names cannot be remembered, and leaves the thing as it was.
void ReportDetailsTest::settingsFileThatCannotBeUsed() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString path = settingsFile();
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    const QByteArray name = QFile::encodeName(path);
    // The first name is the settings file itself, so any loop built from this list starts where
    // the program looks.
    const QStringList loop = {QStringLiteral("k52-calculator.conf"), QStringLiteral("b.conf"),
                              QStringLiteral("c.conf")};
    // Set up before anything is created, so that a failed check also cleans up. A FIFO, folder or
    // loop left behind would stand in the way of later tests using this path. It tries every kind,
    // as removing what is absent does no harm.
    const auto removed = qScopeGuard([&] {
        for (const QString& link : loop) {
            QFile::remove(QFileInfo(path).dir().filePath(link));
        }
        QDir(path).removeRecursively();
        ::unlink(name.constData());
    });
    QFile::remove(path); // remembered by an earlier test
    mode_t type = S_IFLNK;
    if (kind == QLatin1String("fifo")) {
        type = S_IFIFO;
        // Opening a FIFO for reading blocks until something opens the other end, so a program that
        // simply opened the file would hang here.
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    } else if (kind == QLatin1String("folder")) {
        type = S_IFDIR;
        QVERIFY(QDir().mkdir(path));
    } else {
        const int links = kind == QLatin1String("loop 1") ? 1 : 3;
        for (int i = 0; i < links; ++i) {
            // The modulo closes the ring. With three links, k52-calculator.conf points to b.conf,
            // that to c.conf, and i = 2 gives (2 + 1) % 3 = 0, back to the start. With one, (0 +
            // 1) % 1 = 0 makes the link point to itself. The targets are bare names, resolved in
            // the link's own folder.
            QVERIFY(QFile::link(loop[(i + 1) % links], QFileInfo(path).dir().filePath(loop[i])));
        }
    }
    w->dialogs.setNextDetails(filledDetails());
    clickControl(w->control(QStringLiteral("reportDetailsButton")));
    QCOMPARE(w->dialogs.detailsOffered.size(), 1);
    // The dialog still opens, only without a remembered name.
    QVERIFY(w->dialogs.detailsOffered[0].assessor.isEmpty());
    QCOMPARE(w->dialogs.messages,
             QStringList{QStringLiteral("The assessor and organisation could not be remembered "
                                        "for the next run: ") +
                         (reason.contains(QLatin1String("%1")) ? reason.arg(path) : reason)});
    struct stat status {};
    // lstat looks at the link itself; stat would follow the loop and fail. Comparing the type bits
    // then shows that the thing was not replaced by a regular file.
    QCOMPARE(::lstat(name.constData(), &status), 0);
    QCOMPARE(status.st_mode & S_IFMT, type);
}

// The two names are written into the file as it is, the rest of it kept.
void ReportDetailsTest::settingsKeepWhatElseTheFileHolds() {
    const QString path = settingsFile();
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    {
        // Opening for writing only truncates the file, which also drops names saved by earlier
        // tests. The enclosing block closes it, so the content is on disk before the window uses
        // it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[window]\ngeometry=kept\n");
    }
    w->dialogs.setNextDetails(filledDetails());
    clickControl(w->control(QStringLiteral("reportDetailsButton")));
    QVERIFY(w->dialogs.messages.isEmpty());
    // Read by explicit path as an INI file, where the key window/geometry means geometry under
    // [window], the line written above.
    const QSettings settings(path, QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("window/geometry")).toString(), QStringLiteral("kept"));
    QCOMPARE(settings.value(QStringLiteral("report/assessor")).toString(),
             QStringLiteral("Ana Horvat"));
    QCOMPARE(settings.value(QStringLiteral("report/organisation")).toString(),
             QStringLiteral("Radio Survey Ltd"));
}

// Widgets need a QApplication, which this macro creates before running the tests.
QTEST_MAIN(ReportDetailsTest)
#include "reportdetails_test.moc"
