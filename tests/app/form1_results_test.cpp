// SPDX-License-Identifier: Apache-2.0
// "Show results" through the window: every selectable formula cell entered by clicks and typing,
// the messages of incomplete presses, and how the results are shown and can be used.

#include "tests/app/windowtesting.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTest>

namespace {

// The design's worked example: 900 MHz, category 3 (h 20, h' 15, d 30), broad coverage at -10 dB.
const Entry kWorkedExample{2, 3, 2, "freq=900 h_txt=20 h2_txt=15 d_txt=30 Asl_txt=-10"};
const QStringList kWorkedExampleResults = {"45,804.42", "229,022.1"};

} // namespace

class Form1ResultsTest : public ResultsTestCase {
    Q_OBJECT

private slots:
    void everyCell_data();
    void everyCell();
    void startUpPress();
    void keyboardPress_data();
    void keyboardPress();
    void failedPressKeepsResults_data();
    void failedPressKeepsResults();
    void hiddenFrequencyIsNotRead_data();
    void hiddenFrequencyIsNotRead();
    void commaOrPoint_data();
    void commaOrPoint();
    void regionalFormat_data();
    void regionalFormat();
    void resultsCanBeCopiedNotEdited_data();
    void resultsCanBeCopiedNotEdited();
    void resultsShowAllTheirDigits_data();
    void resultsShowAllTheirDigits();
    void resultsPressedBeforeTheirPageIsShown();
};

void Form1ResultsTest::everyCell_data() {
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("directivity");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("generalPublic");
    QTest::addColumn<QString>("occupational");
    // The texts were worked out apart from the program, from the formulas in double precision:
    // the smaller candidate, five times it unrounded, cents with halves to even, "#,0.##".
    // The inputs make the smaller candidate change sides between ranges in every cell where
    // the two can differ; range 2 at 400 MHz and fractions typed with either separator occur.
    const auto row = [](int range, int category, int directivity, const char* values,
                        const char* generalPublic, const char* occupational) {
        QTest::addRow("range %d, category %d, directivity %d", range, category, directivity)
            << range << category << directivity << QString::fromUtf8(values)
            << QString::fromUtf8(generalPublic) << QString::fromUtf8(occupational);
    };
    row(1, 1, 1, "h_txt=10", "1,608.5", "8,042.48");
    row(1, 1, 2, "h_txt=12 Obw_txt=10 Asl_txt=-10 Alpha_txt=5", "6,283.19", "31,415.93");
    row(1, 1, 3, "h_txt=30 Obw_txt=6,5 Asl_txt=-20 Alpha_txt=2", "187,083.73", "935,418.67");
    row(1, 2, 1, "h_txt=12 d_txt=5", "157.08", "785.4");
    row(1, 2, 2, "h_txt=8 d_txt=40 Asl_txt=-13", "4,513.18", "22,565.89");
    row(1, 3, 1, "h_txt=20 h2_txt=15 d_txt=30", "5,973.39", "29,866.95");
    row(1, 3, 2, "h_txt=30 h2_txt=28 d_txt=5 Asl_txt=-12", "3,349.93", "16,749.65");
    row(1, 3, 3, "h_txt=5 h2_txt=4 d_txt=30 Asl_txt=-25,5", "20,064.22", "100,321.12");
    row(1, 4, 1, "h_txt=12 a_txt=5", "2,513.27", "12,566.37");
    row(1, 4, 2, "h_txt=15 a_txt=3 Obw_txt=8 Asl_txt=-15 Alpha_txt=4", "20,882.95", "104,414.77");
    row(1, 4, 3, "h_txt=50 a_txt=20 Obw_txt=2 Asl_txt=-12 Alpha_txt=0", "1,820,259.27",
        "9,101,296.35");
    row(2, 1, 1, "freq=1800 h_txt=35", "123,163", "615,814.99");
    row(2, 1, 2, "freq=900 h_txt=30 Obw_txt=12 Asl_txt=-18 Alpha_txt=3", "136,628.74",
        "683,143.68");
    // The main-beam term with r = h - 2, as in every other cell.
    row(2, 1, 3, "freq=1500 h_txt=12 Obw_txt=1.5 Asl_txt=-30 Alpha_txt=0,5", "1,608,397.2",
        "8,041,986");
    row(2, 2, 1, "freq=450.5 h_txt=15 d_txt=40", "4,783.67", "23,918.36");
    row(2, 2, 2, "freq=1200 h_txt=25 d_txt=12 Asl_txt=-10", "2,714.34", "13,571.68");
    row(2, 3, 1, "freq=900 h_txt=30 h2_txt=10 d_txt=15", "24,543.69", "122,718.46");
    row(2, 3, 2, "freq=900 h_txt=20 h2_txt=15 d_txt=30 Asl_txt=-10", "45,804.42", "229,022.1");
    // The building term ((f pi) / (800 A)) D^2: range 1's pi / (2 A) scaled by f / 400.
    row(2, 3, 3, "freq=1900 h_txt=18 h2_txt=17 d_txt=5 Asl_txt=-25", "63,799.93", "318,999.63");
    row(2, 4, 1, "freq=700 h_txt=10 a_txt=12", "3,303.56", "16,517.8");
    row(2, 4, 2, "freq=2000 h_txt=40 a_txt=10 Obw_txt=7 Asl_txt=-16 Alpha_txt=6", "785,752.75",
        "3,928,763.74");
    row(2, 4, 3, "freq=400 h_txt=22 a_txt=30 Obw_txt=3 Asl_txt=-28 Alpha_txt=1", "429,535.16",
        "2,147,675.8");
    row(3, 1, 1, "h_txt=6,5", "2,544.69", "12,723.45");
    row(3, 1, 2, "h_txt=45 Obw_txt=30 Asl_txt=-8 Alpha_txt=10", "120,945.49", "604,727.43");
    row(3, 1, 3, "h_txt=20 Obw_txt=10 Asl_txt=-3 Alpha_txt=1.5", "20,309.3", "101,546.48");
    row(3, 2, 1, "h_txt=30 d_txt=100", "98,520.35", "492,601.73");
    row(3, 2, 2, "h_txt=10 d_txt=3 Asl_txt=-9", "282.74", "1,413.72");
    row(3, 3, 1, "h_txt=10 h2_txt=9 d_txt=50", "8,042.48", "40,212.39");
    row(3, 3, 2, "h_txt=60 h2_txt=20 d_txt=100 Asl_txt=-14", "2,654,641.38", "13,273,206.9");
    row(3, 3, 3, "h_txt=25 h2_txt=24,5 d_txt=20 Asl_txt=-40", "31,455,208.72", "157,276,043.58");
    row(3, 4, 1, "h_txt=4 a_txt=1,5", "502.65", "2,513.27");
    row(3, 4, 2, "h_txt=100 a_txt=60 Obw_txt=5 Asl_txt=-6 Alpha_txt=2", "6,057,011.57",
        "30,285,057.85");
    row(3, 4, 3, "h_txt=35 a_txt=4 Obw_txt=0,8 Asl_txt=-35 Alpha_txt=0,3", "77,590,975.46",
        "387,954,877.32");
}

void Form1ResultsTest::everyCell() {
    QFETCH(int, range);
    QFETCH(int, category);
    QFETCH(int, directivity);
    QFETCH(QString, values);
    QFETCH(QString, generalPublic);
    QFETCH(QString, occupational);

    enter(*w, {range, category, directivity, values});
    if (QTest::currentTestFailed()) {
        return;
    }
    QCOMPARE(decision.frequencyRange, range);
    QCOMPARE(decision.accessibilityCategory, category);
    QCOMPARE(decision.directivityCategory, directivity);
    // The window opens exactly the fields that the cell's formulas use; the Result page's site
    // check fields are no input of the formulas.
    QStringList open;
    const QWidget* resultPage = w->control(QStringLiteral("Result"));
    for (QLineEdit* field : w->window.findChildren<QLineEdit*>()) {
        if (field->isEnabled() && !field->isReadOnly() && !field->isHidden() &&
            !resultPage->isAncestorOf(field)) {
            open.append(field->objectName());
        }
    }
    QStringList typed = entryValues(values).keys();
    open.sort();
    typed.sort();
    QCOMPARE(open, typed);

    pressShowResults(*w);
    QCOMPARE(w->dialogs.messages, QStringList());
    QCOMPARE(resultTexts(*w), QStringList({generalPublic, occupational}));
}

// Nothing chosen: the hidden frequency box is still enabled, so it is reported first.
void Form1ResultsTest::startUpPress() {
    pressShowResults(*w);
    const QStringList expected = {"Insert frequency value", "Insert h value",
                                  "Choose frequency range", "Choose accessibility category",
                                  "Choose directivity category"};
    QCOMPARE(w->dialogs.messages, expected);
    QCOMPARE(resultTexts(*w), QStringList({QString(), QString()}));
}

void Form1ResultsTest::keyboardPress_data() {
    addButtonPressKeyRows();
}

// The focused button is pressed from the keyboard, once per key.
void Form1ResultsTest::keyboardPress() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    enter(*w, kWorkedExample);
    auto* button = w->control(QStringLiteral("button1"));
    showPageOf(button);
    button->setFocus();
    QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(w->dialogs.messages, QStringList());
    QCOMPARE(resultTexts(*w), kWorkedExampleResults);
    w->control<QLineEdit>(QStringLiteral("h_txt"))->clear();
    QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(w->dialogs.messages, QStringList{QStringLiteral("Insert h value")});
}

void Form1ResultsTest::failedPressKeepsResults_data() {
    QTest::addColumn<QString>("steps"); // click:<control>, type:<field>=<text>, erase:<field>
    QTest::addColumn<QStringList>("messages");
    // Choosing another category withdraws the directivity; the withdrawn antenna's handler
    // opens the antenna fields that the category chosen before would use with it.
    QTest::newRow("category 1, all filled, no directivity")
        << "click:acc1 type:h_txt=20" << QStringList{"Choose directivity category"};
    QTest::newRow("category 4, all filled, no directivity")
        << "click:acc4 type:h_txt=20 type:a_txt=5" << QStringList{"Choose directivity category"};
    QTest::newRow("category 1 with broad coverage, then 3, all filled")
        << "click:acc1 click:dir_2 click:acc3 type:h_txt=20 type:h2_txt=15 type:d_txt=30 "
           "type:Obw_txt=10 type:Asl_txt=-10 type:Alpha_txt=5"
        << QStringList{"Choose directivity category"};
    QTest::newRow("frequency erased") << "erase:freq" << QStringList{"Insert frequency value"};
    QTest::newRow("h erased") << "erase:h_txt" << QStringList{"Insert h value"};
    QTest::newRow("side lobe erased")
        << "erase:Asl_txt" << QStringList{"Insert maximum side-lobe amplitude value"};
    QTest::newRow("d and h' erased")
        << "erase:h2_txt erase:d_txt" << QStringList{"Insert d value", "Insert h' value"};
    QTest::newRow("positive side lobe")
        << "type:Asl_txt=10"
        << QStringList{"Maximum side-lobe amplitude should has negative value"};
}

void Form1ResultsTest::failedPressKeepsResults() {
    QFETCH(QString, steps);
    QFETCH(QStringList, messages);
    enter(*w, kWorkedExample);
    pressShowResults(*w);
    QCOMPARE(resultTexts(*w), kWorkedExampleResults);

    for (const QString& step : steps.split(' ')) {
        const qsizetype colon = step.indexOf(':');
        const QString action = step.left(colon);
        const QString argument = step.mid(colon + 1);
        if (action == QLatin1String("click")) {
            clickControl(w->control(argument));
        } else {
            const QMap<QString, QString> value = entryValues(argument);
            auto* field = w->control<QLineEdit>(value.firstKey());
            QVERIFY2(field && field->isEnabled(), qPrintable(step));
            typeInto(field, action == QLatin1String("type") ? value.first() : QString());
        }
    }
    pressShowResults(*w);
    QCOMPARE(w->dialogs.messages, messages);
    QCOMPARE(resultTexts(*w), kWorkedExampleResults);
}

void Form1ResultsTest::hiddenFrequencyIsNotRead_data() {
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<int>("range");
    QTest::addColumn<QStringList>("results");
    const QStringList range1 = {"157.08", "785.4"};
    QTest::newRow("900, then range 1") << "900" << 1 << range1;
    QTest::newRow("unreadable, then range 1") << "1..5" << 1 << range1;
    QTest::newRow("nothing, then range 1") << "" << 1 << range1;
    QTest::newRow("unreadable, then range 3") << ",," << 3 << QStringList{"785.4", "3,926.99"};
}

// Category 2 with the dipole, h 12 and d 5, after a frequency was typed under range 2.
void Form1ResultsTest::hiddenFrequencyIsNotRead() {
    QFETCH(QString, frequency);
    QFETCH(int, range);
    QFETCH(QStringList, results);
    enter(*w, {2, 0, 0, frequency.isEmpty() ? QString() : "freq=" + frequency});
    enter(*w, {range, 2, 1, "h_txt=12 d_txt=5"});
    auto* freq = w->control<QLineEdit>("freq");
    QVERIFY(freq->isHidden());
    QVERIFY(!freq->isEnabled());
    QCOMPARE(freq->text(), frequency);
    pressShowResults(*w);
    QCOMPARE(w->dialogs.messages, QStringList());
    QCOMPARE(resultTexts(*w), results);
}

void Form1ResultsTest::commaOrPoint_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QStringList>("results");
    // Between them the two cells read all eight fields.
    const char* const category4 =
        "freq=1800,5 h_txt=20,5 a_txt=7,25 Obw_txt=9,5 Asl_txt=-12,5 Alpha_txt=2,5";
    const char* const category3 = "freq=900,5 h_txt=20,5 h2_txt=15,5 d_txt=30,5 Asl_txt=-10,5";
    const QStringList results4 = {"184,928.82", "924,644.11"};
    const QStringList results3 = {"54,318.41", "271,592.05"};
    QTest::newRow("category 4, commas") << 4 << category4 << results4;
    QTest::newRow("category 4, points") << 4 << QString(category4).replace(',', '.') << results4;
    QTest::newRow("category 3, commas") << 3 << category3 << results3;
    QTest::newRow("category 3, points") << 3 << QString(category3).replace(',', '.') << results3;
}

// Range 2 with the broad coverage antenna.
void Form1ResultsTest::commaOrPoint() {
    QFETCH(int, category);
    QFETCH(QString, values);
    QFETCH(QStringList, results);
    enter(*w, {2, category, 2, values});
    pressShowResults(*w);
    QCOMPARE(w->dialogs.messages, QStringList());
    QCOMPARE(resultTexts(*w), results);
}

void Form1ResultsTest::regionalFormat_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("results");
    QTest::newRow("en-US") << QLocale(QLocale::English, QLocale::UnitedStates)
                           << kWorkedExampleResults;
    QTest::newRow("de-DE") << QLocale(QLocale::German, QLocale::Germany)
                           << QStringList{"45.804,42", "229.022,1"};
    QTest::newRow("hi-IN") << QLocale(QLocale::Hindi, QLocale::India)
                           << QStringList{"45,804.42", "2,29,022.1"};
    // A separator outside ASCII must reach the box intact.
    QTest::newRow("fr-FR") << QLocale(QLocale::French, QLocale::France)
                           << QStringList{"45\u202F804,42", "229\u202F022,1"};
}

void Form1ResultsTest::regionalFormat() {
    QFETCH(QLocale, locale);
    QFETCH(QStringList, results);
    const DefaultLocale regional(locale);
    enter(*w, kWorkedExample);
    pressShowResults(*w);
    QCOMPARE(w->dialogs.messages, QStringList());
    QCOMPARE(resultTexts(*w), results);
}

void Form1ResultsTest::resultsCanBeCopiedNotEdited_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::newRow("general public") << "textBox1" << kWorkedExampleResults[0];
    QTest::newRow("occupational") << "textBox2" << kWorkedExampleResults[1];
}

void Form1ResultsTest::resultsCanBeCopiedNotEdited() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    enter(*w, kWorkedExample);
    pressShowResults(*w);
    auto* result = w->control<QLineEdit>(box);
    QCOMPARE(result->text(), text);

    clickControl(result);
    QVERIFY(result->hasFocus());
    QTest::keyClick(result, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(result->selectedText(), text);
    QTest::keyClick(result, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), text);

    QTest::keyClicks(result, QStringLiteral("12"));
    QTest::keyClick(result, Qt::Key_Backspace);
    QTest::keyClick(result, Qt::Key_Delete);
    QTest::keyClick(result, Qt::Key_X, Qt::ControlModifier);
    QApplication::clipboard()->setText(QStringLiteral("1"));
    QTest::keyClick(result, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(result, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(result->text(), text);
    QCOMPARE(resultTexts(*w), kWorkedExampleResults);
}

namespace {

// Where the box paints its text cursor at the given position, after a paint has scrolled the
// text to it: the middle of the rectangle it reports around the cursor.
int paintedCursorX(QLineEdit* box, int position) {
    box->setCursorPosition(position);
    box->grab();
    return box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
}

// Whether a line edit shows its whole text at once: with the cursor at the start and at the
// end, both cursors lie inside the frame and as far apart as the text is wide, so the text did
// not scroll between them.
bool showsWholeText(QLineEdit* box) {
    const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
    const int start = paintedCursorX(box, 0);
    const int end = paintedCursorX(box, int(box->text().size()));
    const int advance = QFontMetrics(box->font()).horizontalAdvance(box->text());
    return start >= frame && end < box->width() - frame && qAbs(end - start - advance) <= 1;
}

} // namespace

void Form1ResultsTest::resultsShowAllTheirDigits_data() {
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QStringList>("results");
    QTest::newRow("worked example") << kWorkedExample << kWorkedExampleResults;
    QTest::newRow("hundreds of millions")
        << Entry{3, 3, 3, "h_txt=25 h2_txt=24,5 d_txt=20 Asl_txt=-40"}
        << QStringList{"31,455,208.72", "157,276,043.58"};
    QTest::newRow("fifteen digits") << Entry{3, 1, 1, "h_txt=1000000"}
                                    << QStringList{"125,663,203,489,270", "628,316,017,446,349"};
    // Too long for the smallest legible size: set in narrower letters.
    QTest::newRow("thirty characters")
        << Entry{1, 1, 2, "h_txt=12 Asl_txt=-200 Alpha_txt=0 Obw_txt=0"}
        << QStringList{"62,831,853,071,795,900,000,000", "314,159,265,358,979,000,000,000"};
    // Close to the largest double: 411 characters.
    const QString zeros = QStringLiteral(",000");
    QTest::newRow("largest") << Entry{3, 1, 1, "h_txt=5" + QString(152, u'0')}
                             << QStringList{"31,415,926,535,897,900" + zeros.repeated(97),
                                            "157,079,632,679,490,000" + zeros.repeated(97)};
}

void Form1ResultsTest::resultsShowAllTheirDigits() {
    QFETCH(Entry, entry);
    QFETCH(QStringList, results);
    enter(*w, entry);
    pressShowResults(*w);
    QCOMPARE(resultTexts(*w), results);
    auto* generalPublic = w->control<QLineEdit>(QStringLiteral("textBox1"));
    auto* occupational = w->control<QLineEdit>(QStringLiteral("textBox2"));
    // A long result in the design font would scroll and hide its leading digits
    // (157,276,043.58 would read as 57,276,043.58).
    QVERIFY(showsWholeText(generalPublic));
    QVERIFY(showsWholeText(occupational));
    QCOMPARE(generalPublic->font(), occupational->font());
    QCOMPARE(generalPublic->toolTip(), results[0]);
}

// The Result page takes its fonts when it is first shown. A press before that (here in a window
// never shown, "Show results" clicked from code) fits the results in a smaller font, which the
// page's own fonts must not replace when it then shows.
void Form1ResultsTest::resultsPressedBeforeTheirPageIsShown() {
    const DialogAnswers dialogs;
    Form1 unshown;
    for (const char* choice : {"radioButton3", "acc1", "dir_1"}) {
        unshown.findChild<QRadioButton*>(QString::fromLatin1(choice))->setChecked(true);
    }
    unshown.findChild<QLineEdit*>(QStringLiteral("h_txt"))->setText(QStringLiteral("1000000"));
    unshown.findChild<QPushButton*>(QStringLiteral("button1"))->click();
    unshown.findChild<QTabWidget*>(QStringLiteral("tabControl1"))->setCurrentIndex(3);
    QVERIFY(dialogs.messages.isEmpty());
    const QStringList results = {"125,663,203,489,270", "628,316,017,446,349"};
    for (int i = 0; i < 2; ++i) {
        const auto* box = unshown.findChild<QLineEdit*>(QStringLiteral("textBox%1").arg(i + 1));
        QCOMPARE(box->text(), results[i]);
        QVERIFY2(QFontMetrics(box->font()).horizontalAdvance(box->text()) < box->width() - 4,
                 qPrintable(box->objectName() + " hides digits"));
    }
}

QTEST_MAIN(Form1ResultsTest)
#include "form1_results_test.moc"
