// SPDX-License-Identifier: Apache-2.0
// The site check on the Result page: the verdict lines follow the EIRP text and every press, give
// way to one line while the inputs differ from the press's, the report buttons wait for results
// that belong to the inputs, and the group fits the page below "Show results".

#include "app/widgets/verdictlabel.h"
#include "tests/app/windowtesting.h"

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Drives a window through the base class's w, entering a site, pressing "Show results" and typing
// an EIRP, then compares the two verdict lines and the report buttons with exact texts and states.
// Most expected figures rest on the one entry below, whose thresholds are 45,804.42 W for the
// general public and 229,022.1 W for the occupational limit. A verdict needs both a readable EIRP
// and results that match the current inputs, so tests press before they expect one, then change an
// input to see it withdrawn. The later tests turn to regional number formats, accessibility, tab
// order and layout.
const Entry kWorkedExample{2, 3, 2, "freq=900 h_txt=20 h2_txt=15 d_txt=30 Asl_txt=-10"};
// Takes the first verdict line while the second stays empty, so tests compare against the pair
// {kInputsChanged, ""}. The wording has to match the window's text exactly.
const QString kInputsChanged =
    QStringLiteral("Inputs changed since the last results: press \"Show results\" to check again");

} // namespace

// Qt Test runs the private slots as tests and feeds each one from the slot of the same name ending
// in _data, so the two must be renamed together. Several tests count on a w that holds no results
// and no recorded messages when they start.
class Form1SiteCheckTest : public ResultsTestCase {
    Q_OBJECT

private slots:
    void verdictsFollowTheEirpText_data();
    void verdictsFollowTheEirpText();
    void verdictsFollowEveryPress();
    void changedInputsWithdrawTheVerdict_data();
    void changedInputsWithdrawTheVerdict();
    void siteAndEirpAreNotInputsOfThePress();
    void reportButtonsWaitForAResult();
    void eirpTakesOnlyNumberKeys();
    void percentagesInTheRegionalFormat();
    void eirpReadInTheRegionalFormat_data();
    void eirpReadInTheRegionalFormat();
    void siteIsFreeTextOfAtMost200Characters();
    void fieldsAndLinesAreAnnounced();
    void tabOrderContinuesAfterTheResults();
    void groupFitsBelowShowResults();
    void correctedFormulaIsNamedUnderTheResults();

private:
    QStringList verdictTexts() const;
    VerdictLabel* line(int which) const;
};

// Index 0 is the general-public line and any other value gives the occupational one. The expected
// lists in the data tables use the same order.
VerdictLabel* Form1SiteCheckTest::line(int which) const {
    return w->control<VerdictLabel>(which == 0 ? QStringLiteral("publicVerdictLine")
                                               : QStringLiteral("occupationalVerdictLine"));
}

QStringList Form1SiteCheckTest::verdictTexts() const {
    return {line(0)->text(), line(1)->text()};
}

// Percentages are rounded up, not to nearest: 10,000 / 45,804.42 is 21.83 %, written as 21.9 %,
// and 10,000 / 229,022.1 is 4.37 %, written as 4.4 %. Anyone recalculating a row must round the
// same way.
void Form1SiteCheckTest::verdictsFollowTheEirpText_data() {
    QTest::addColumn<QString>("eirp");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<bool>>("compliant");
    QTest::newRow("below both")
        << "10000" << false
        << QStringList{"General public: compliant (10,000 W is 21.9 % of the threshold)",
                       "Occupational: compliant (10,000 W is 4.4 % of the threshold)"}
        << QList<bool>{true, true};
    QTest::newRow("above general public")
        << "63000" << false
        << QStringList{"General public: further assessment needed (63,000 W is 137.6 % of the "
                       "threshold)",
                       "Occupational: compliant (63,000 W is 27.6 % of the threshold)"}
        << QList<bool>{false, true};
    // 45,782 / 45,804.42 is 99.951 %. Rounded up to one decimal it would read 100.0 % beside the
    // word "compliant", so the line gives a second decimal here.
    QTest::newRow("just below the shown threshold")
        << "45782" << false
        << QStringList{"General public: compliant (45,782 W is 99.96 % of the threshold)",
                       "Occupational: compliant (45,782 W is 20.0 % of the threshold)"}
        << QList<bool>{true, true};
    // 5,000,000 W is about 109 times the general-public threshold, so words replace the
    // percentage. Against the occupational threshold it is only about 21.8 times, and the
    // percentage stays.
    QTest::newRow("more than 100 times")
        << "5000000" << false
        << QStringList{"General public: further assessment needed (5,000,000 W is more than 100 "
                       "times the threshold)",
                       "Occupational: further assessment needed (5,000,000 W is 2,183.2 % of the "
                       "threshold)"}
        << QList<bool>{false, false};
    // Reaching the threshold already counts as further assessment: compliant means strictly below
    // the figure shown in the box.
    QTest::newRow("equal to the shown threshold")
        << "45,804.42" << false
        << QStringList{"General public: further assessment needed (45,804.42 W is 100.0 % of the "
                       "threshold)",
                       "Occupational: compliant (45,804.42 W is 20.0 % of the threshold)"}
        << QList<bool>{false, true};
    // Both lines are blank here, so the test skips the compliant column for this row; its values
    // are placeholders.
    QTest::newRow("empty") << "" << false << QStringList{"", ""} << QList<bool>{false, false};
    QTest::newRow("unreadable") << "1.2.3" << false << QStringList{"Invalid EIRP value", ""}
                                << QList<bool>{false, false};
    // The field drops a typed minus sign, so a negative value can only arrive by pasting. The
    // check on the value itself must therefore refuse it as well.
    QTest::newRow("pasted negative")
        << "-5" << true << QStringList{"Invalid EIRP value", ""} << QList<bool>{false, false};
}

// Inline, as the text changes: no message box, and the show-results messages stay as they are.
void Form1SiteCheckTest::verdictsFollowTheEirpText() {
    QFETCH(QString, eirp);
    QFETCH(bool, pasted);
    QFETCH(QStringList, lines);
    QFETCH(QList<bool>, compliant);
    enter(*w, kWorkedExample);
    pressShowResults(*w);
    auto* field = w->control<QLineEdit>(QStringLiteral("eirpField"));
    // typeInto replaces what the field holds. Starting from "1" makes every row a real change of
    // text, which matters most for the "empty" row: it has to clear a verdict that is already on
    // show.
    typeInto(field, QStringLiteral("1"));
    if (pasted) {
        pasteInto(field, eirp);
    } else {
        typeInto(field, eirp);
    }
    QCOMPARE(verdictTexts(), lines);
    QCOMPARE(w->dialogs.messages, QStringList());
    // The label's own palette colour is the reference, so the test holds under any theme.
    const QColor normal = line(0)->palette().color(QPalette::WindowText);
    for (int i = 0; i < 2; ++i) {
        if (lines[i].isEmpty()) {
            continue;
        }
        QCOMPARE(line(i)->compliant(), compliant[i]);
        // The normal colour is kept for compliant lines alone. "Invalid EIRP value" is not
        // compliant either, so it must also stand out.
        QCOMPARE(line(i)->textColour() == normal, compliant[i]);
    }
}

void Form1SiteCheckTest::verdictsFollowEveryPress() {
    auto* field = w->control<QLineEdit>(QStringLiteral("eirpField"));
    typeInto(field, QStringLiteral("20000"));
    // An EIRP typed before any results exist gives neither a verdict nor a complaint. The press
    // that follows has to judge the text already in the field, without another edit.
    QCOMPARE(verdictTexts(), QStringList({"", ""}));

    enter(*w, kWorkedExample);
    pressShowResults(*w);
    QCOMPARE(verdictTexts(),
             QStringList({"General public: compliant (20,000 W is 43.7 % of the threshold)",
                          "Occupational: compliant (20,000 W is 8.8 % of the threshold)"}));

    // h = 12: candidate1 = FA x 10^2 = 14,137.17, the new general-public threshold.
    typeInto(w->control<QLineEdit>(QStringLiteral("h_txt")), QStringLiteral("12"));
    pressShowResults(*w);
    QCOMPARE(resultTexts(*w), QStringList({"14,137.17", "70,685.83"}));
    QCOMPARE(
        verdictTexts(),
        QStringList(
            {"General public: further assessment needed (20,000 W is 141.5 % of the threshold)",
             "Occupational: compliant (20,000 W is 28.3 % of the threshold)"}));

    // A press that ends in a message keeps the results, but they no longer belong to the inputs.
    typeInto(w->control<QLineEdit>(QStringLiteral("d_txt")), QString());
    // With d empty the press stops at a message, so the boxes keep the figures for h = 12. The
    // verdict has to go all the same, because those figures were worked out with d = 30.
    pressShowResults(*w);
    QCOMPARE(w->dialogs.messages, QStringList({"Insert d value"}));
    QCOMPARE(resultTexts(*w), QStringList({"14,137.17", "70,685.83"}));
    QCOMPARE(verdictTexts(), QStringList({kInputsChanged, ""}));
}

// Each row makes one change and then undoes it through "back". In an Entry, a zero leaves that
// choice alone and a field that isn't named keeps its text, so a row touches just what it lists.
void Form1SiteCheckTest::changedInputsWithdrawTheVerdict_data() {
    QTest::addColumn<Entry>("change");
    QTest::addColumn<bool>("press"); // press "Show results" after the change
    QTest::addColumn<QString>("message");
    QTest::addColumn<Entry>("back");
    const Entry h20{0, 0, 0, "h_txt=20"};
    QTest::newRow("h typed") << Entry{0, 0, 0, "h_txt=10"} << false << QString() << h20;
    // "20,0" is the same height as "20" but a different text, and it still withdraws the verdict:
    // inputs are compared as entered, not by value.
    QTest::newRow("h given a trailing zero")
        << Entry{0, 0, 0, "h_txt=20,0"} << false << QString() << h20;
    QTest::newRow("frequency typed")
        << Entry{0, 0, 0, "freq=1800"} << false << QString() << Entry{0, 0, 0, "freq=900"};
    QTest::newRow("side lobe typed")
        << Entry{0, 0, 0, "Asl_txt=-12"} << false << QString() << Entry{0, 0, 0, "Asl_txt=-10"};
    QTest::newRow("range chosen") << Entry{3, 0, 0, ""} << false << QString() << kWorkedExample;
    QTest::newRow("category chosen") << Entry{0, 4, 0, ""} << false << QString() << kWorkedExample;
    QTest::newRow("antenna chosen") << Entry{0, 0, 3, ""} << false << QString() << kWorkedExample;
    // The comma alone can't be read as a number, so this press ends in a message. A failed press
    // must not make the old results count as belonging to the edited inputs.
    QTest::newRow("failed press after an edit")
        << Entry{0, 0, 0, "d_txt=,"} << true << QStringLiteral("Invalid d value")
        << Entry{0, 0, 0, "d_txt=30"};
}

// After the worked example and EIRP 40 000: h = 10 would give 9,047.79 W (442.1 %), so a verdict
// left on show would read "compliant" for an installation that is not.
void Form1SiteCheckTest::changedInputsWithdrawTheVerdict() {
    QFETCH(Entry, change);
    QFETCH(bool, press);
    QFETCH(QString, message);
    QFETCH(Entry, back);
    enter(*w, kWorkedExample);
    pressShowResults(*w);
    typeInto(w->control<QLineEdit>(QStringLiteral("eirpField")), QStringLiteral("40000"));
    // Kept to compare with at the end, when the same two lines must return word for word.
    const QStringList verdicts = verdictTexts();
    QVERIFY(verdicts[0].startsWith(QStringLiteral("General public: compliant (")));
    auto* save = w->control<QPushButton>(QStringLiteral("saveReportButton"));
    auto* print = w->control<QPushButton>(QStringLiteral("printReportButton"));
    // Checked before the change, so that the later negative checks prove a transition rather than
    // a state that was there from the start.
    QVERIFY(w->window.resultsMatchInputs());

    enter(*w, change);
    if (press) {
        pressShowResults(*w);
    }
    // An edit alone never opens a message box; just the row with a failed press expects one.
    QCOMPARE(w->dialogs.messages, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(verdictTexts(), QStringList({kInputsChanged, ""}));
    QVERIFY(!line(0)->compliant());
    QVERIFY(!w->window.resultsMatchInputs());
    QVERIFY(!save->isEnabled());
    QVERIFY(!print->isEnabled());
    // The design's boxes keep their figures.
    QCOMPARE(resultTexts(*w), QStringList({"45,804.42", "229,022.1"}));

    // Putting the old input back is enough. Verdict, match and both buttons return without a new
    // press, since the results on show belong to these inputs again.
    enter(*w, back);
    QCOMPARE(verdictTexts(), verdicts);
    QVERIFY(w->window.resultsMatchInputs());
    QVERIFY(save->isEnabled());
    QVERIFY(print->isEnabled());
}

// Neither is read by the press: editing them judges again at once and keeps the report open.
void Form1SiteCheckTest::siteAndEirpAreNotInputsOfThePress() {
    enter(*w, kWorkedExample);
    pressShowResults(*w);
    typeInto(w->control<QLineEdit>(QStringLiteral("siteNameField")), QStringLiteral("Mast 7"));
    // 63,000 W is 137.6 % of the general-public threshold, so the line has to report further
    // assessment straight from the edit, with no press in between.
    typeInto(w->control<QLineEdit>(QStringLiteral("eirpField")), QStringLiteral("63000"));
    QVERIFY(verdictTexts()[0].startsWith(QStringLiteral("General public: further assessment")));
    QVERIFY(w->window.resultsMatchInputs());
    QVERIFY(w->control<QPushButton>(QStringLiteral("saveReportButton"))->isEnabled());
    QVERIFY(w->control<QPushButton>(QStringLiteral("printReportButton"))->isEnabled());
}

void Form1SiteCheckTest::reportButtonsWaitForAResult() {
    auto* save = w->control<QPushButton>(QStringLiteral("saveReportButton"));
    auto* print = w->control<QPushButton>(QStringLiteral("printReportButton"));
    QCOMPARE(save->text(), QStringLiteral("Save report\u2026"));
    QCOMPARE(print->text(), QStringLiteral("Print\u2026"));
    QVERIFY(!save->isEnabled());
    QVERIFY(!print->isEnabled());
    // Nothing has been entered yet, so this press ends in a message. It shows that pressing alone
    // doesn't enable the buttons; results are needed.
    pressShowResults(*w);
    QVERIFY(!w->dialogs.messages.isEmpty());
    QVERIFY(!save->isEnabled());
    QVERIFY(!print->isEnabled());
    // Cleared so that the check after the second press sees messages from that press only.
    w->dialogs.messages.clear();
    enter(*w, kWorkedExample);
    pressShowResults(*w);
    QCOMPARE(w->dialogs.messages, QStringList());
    QVERIFY(save->isEnabled());
    QVERIFY(print->isEnabled());
}

void Form1SiteCheckTest::eirpTakesOnlyNumberKeys() {
    auto* field = w->control<QLineEdit>(QStringLiteral("eirpField"));
    showPageOf(field);
    field->setFocus();
    // Letters, the minus sign and the space are dropped while digits and the comma pass, which
    // leaves "12,5". This filter covers keys only; pasted text can still carry the other
    // characters.
    QTest::keyClicks(field, QStringLiteral("1a-2 ,5e"));
    QCOMPARE(field->text(), QStringLiteral("12,5"));
    // alignment() also holds the vertical flags, so the mask keeps just the horizontal part for
    // the comparison.
    QCOMPARE(field->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

void Form1SiteCheckTest::percentagesInTheRegionalFormat() {
    // Set before the press so that results and verdicts are both written the German way, with
    // points between groups and a decimal comma. 1,000,000 W is about 21.8 times the
    // general-public threshold, low enough to stay a percentage.
    const DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
    enter(*w, kWorkedExample);
    pressShowResults(*w);
    typeInto(w->control<QLineEdit>(QStringLiteral("eirpField")), QStringLiteral("1000000"));
    QCOMPARE(
        verdictTexts(),
        QStringList(
            {"General public: further assessment needed (1.000.000 W is 2.183,2 % of the "
             "threshold)",
             "Occupational: further assessment needed (1.000.000 W is 436,7 % of the threshold)"}));
}

// A group mark is accepted when the text can be read in just one way. A single mark before three
// digits is ambiguous and gets a question showing both readings; a misplaced mark is refused
// rather than guessed at.
void Form1SiteCheckTest::eirpReadInTheRegionalFormat_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("eirp"); // "@" stands for the general-public result box's text
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("generalPublic");
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    // One group mark before three digits: "h" and the other fields would read a decimal point.
    QTest::newRow("en: thousands alone")
        << english << "50,000" << false << "50,000: 50000 W or 50 W? Type 50000 or 50";
    QTest::newRow("de: thousands alone")
        << german << "1.500" << false << "1.500: 1500 W or 1,5 W? Type 1500 or 1,5";
    // The decimal point settles what the comma means, so the same "50,000" that was questioned
    // above is now read as fifty thousand.
    QTest::newRow("en: thousands and decimals")
        << english << "50,000.5" << false
        << "General public: further assessment needed (50,000.5 W is 109.2 % of the threshold)";
    // Two points can't both be decimal marks, so they must separate groups and no question is
    // asked.
    QTest::newRow("de: millions") << german << "1.050.000" << false
                                  << "General public: further assessment needed (1.050.000 W is "
                                     "2.292,4 % of the threshold)";
    QTest::newRow("en: thousands unmarked")
        << english << "50000" << false
        << "General public: further assessment needed (50,000 W is 109.2 % of the threshold)";
    QTest::newRow("en: threshold copied from its box")
        << english << "@" << true
        << "General public: further assessment needed (45,804.42 W is 100.0 % of the threshold)";
    QTest::newRow("de: threshold copied from its box")
        << german << "@" << true
        << "General public: further assessment needed (45.804,42 W is 100,0 % of the threshold)";
    // In the English format the comma is only a group mark, and one digit after it makes no group.
    // The text is refused instead of being read as 15 or 1.5.
    QTest::newRow("en: comma as decimal point")
        << english << "1,5" << false << "Invalid EIRP value";
    QTest::newRow("de: point as decimal point") << german << "1.5" << false << "Invalid EIRP value";
    QTest::newRow("en: group of two") << english << "50,00" << false << "Invalid EIRP value";
    QTest::newRow("de: decimal comma")
        << german << "40000,5" << false
        << "General public: compliant (40.000,5 W is 87,4 % of the threshold)";
    // The upper limit is exclusive: 10^15 W is refused, while 999,999,999,999,999 W is accepted in
    // the layout test further down.
    QTest::newRow("en: 10^15 W") << english << "1000000000000000" << false << "Invalid EIRP value";
    // Pasted because the key filter would drop the "e". Exponent notation gives no way past the
    // limit.
    QTest::newRow("en: 10^15 W written short") << english << "1e15" << true << "Invalid EIRP value";
}

// Read as the result boxes beside the field write numbers: a figure copied from a box reads as
// itself, and a group separator never turns 50 000 W into 50 W.
void Form1SiteCheckTest::eirpReadInTheRegionalFormat() {
    QFETCH(QLocale, locale);
    QFETCH(QString, eirp);
    QFETCH(bool, pasted);
    QFETCH(QString, generalPublic);
    const DefaultLocale regional(locale);
    enter(*w, kWorkedExample);
    pressShowResults(*w);
    // The marker can only be replaced after the press, when the box holds its figure in the row's
    // format: 45,804.42 in English and 45.804,42 in German.
    if (eirp == QLatin1String("@")) {
        eirp = resultTexts(*w)[0];
    }
    auto* field = w->control<QLineEdit>(QStringLiteral("eirpField"));
    if (pasted) {
        pasteInto(field, eirp);
    } else {
        typeInto(field, eirp);
    }
    QCOMPARE(line(0)->text(), generalPublic);
}

void Form1SiteCheckTest::siteIsFreeTextOfAtMost200Characters() {
    auto* site = w->control<QLineEdit>(QStringLiteral("siteNameField"));
    typeInto(site, QStringLiteral("Mast 12 / North-East, roof (A)"));
    // The pasted text is longer than the limit by itself. It has to be cut to exactly 200
    // characters, not rejected as a whole.
    pasteInto(site, QString(250, QLatin1Char('x')));
    QCOMPARE(site->text().size(), 200);
}

void Form1SiteCheckTest::fieldsAndLinesAreAnnounced() {
    const std::pair<const char*, const char*> buddies[] = {{"siteNameLabel", "siteNameField"},
                                                           {"eirpLabel", "eirpField"}};
    for (const auto& [labelName, fieldName] : buddies) {
        auto* label = w->control<QLabel>(QString::fromLatin1(labelName));
        QWidget* field = w->control(QString::fromLatin1(fieldName));
        // The buddy link is what gives a field its accessible name in Qt. Without it a screen
        // reader would reach the field and not say what it is for.
        QCOMPARE(label->buddy(), field);
        QCOMPARE(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name),
                 label->text());
    }
    QCOMPARE(w->control<QLabel>(QStringLiteral("siteNameLabel"))->text(), QStringLiteral("Site:"));
    QCOMPARE(w->control<QLabel>(QStringLiteral("eirpLabel"))->text(),
             QStringLiteral("EIRP of the installation:"));
    // Asks again on each call, so a name that failed to follow a change of text would show up.
    const auto name = [this](int which) {
        return QAccessible::queryAccessibleInterface(line(which))->text(QAccessible::Name);
    };
    // A blank line still has a name that says whose verdict is lacking; otherwise a screen reader
    // would meet an unnamed element.
    const QStringList empty = {"General public: no verdict", "Occupational: no verdict"};
    QCOMPARE(QStringList({name(0), name(1)}), empty);
    enter(*w, kWorkedExample);
    pressShowResults(*w);
    auto* eirp = w->control<QLineEdit>(QStringLiteral("eirpField"));
    typeInto(eirp, QStringLiteral("63000"));
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(name(i), line(i)->text());
    }
    // The one line of changed inputs, and the empty line beside it.
    typeInto(w->control<QLineEdit>(QStringLiteral("h_txt")), QStringLiteral("12"));
    QCOMPARE(QStringList({name(0), name(1)}), QStringList({kInputsChanged, empty[1]}));
    // The inputs match the results again here, so it is the empty EIRP alone that brings back both
    // "no verdict" names.
    typeInto(w->control<QLineEdit>(QStringLiteral("h_txt")), QStringLiteral("20"));
    typeInto(eirp, QString());
    QCOMPARE(QStringList({name(0), name(1)}), empty);
}

// Follows Qt's focus chain from the last result box and collects the stops the Tab key would make.
// A new control that takes Tab focus in this stretch must be added to the list at its place.
void Form1SiteCheckTest::tabOrderContinuesAfterTheResults() {
    const QStringList expected = {
        "textBox2",          "siteNameField",   "eirpField",           "eirpBudgetButton",
        "transmitterField",  "addToSiteButton", "reportDetailsButton", "saveReportButton",
        "printReportButton", "siteWindowButton"};
    QStringList chain;
    QWidget* widget = w->control(QStringLiteral("textBox2"));
    for (qsizetype i = 0; i < expected.size(); ++i) {
        chain.append(widget->objectName());
        // Steps over widgets that don't take Tab focus or are explicitly hidden. Whether a widget
        // is enabled isn't asked, so the report buttons count although no results exist yet. The
        // last round steps one widget past the list, and that one is never appended.
        do {
            widget = widget->nextInFocusChain();
        } while (!(widget->focusPolicy() & Qt::TabFocus) || widget->isHidden());
    }
    QCOMPARE(chain, expected);
}

// Inside the page below "Show results", every control inside the group clear of the others,
// and every text whole, the longest realistic verdict included.
void Form1SiteCheckTest::groupFitsBelowShowResults() {
    auto* group = w->control<QGroupBox>(QStringLiteral("siteCheckGroup"));
    QCOMPARE(group->title(), QStringLiteral("Site check"));
    QWidget* page = w->control(QStringLiteral("Result"));
    // geometry() is relative to the parent, so the comparisons with the page below hold only while
    // the group is a direct child of it.
    QCOMPARE(group->parentWidget(), page);
    showPageOf(group);
    QVERIFY(page->contentsRect().contains(group->geometry()));
    // QRect::bottom() is the last row inside the rectangle, so the strict comparison means that
    // group and button share no row.
    QVERIFY(group->geometry().top() > w->control(QStringLiteral("button1"))->geometry().bottom());

    enter(*w, kWorkedExample);
    pressShowResults(*w);
    // The longest EIRP there is, just below 10^15 W, and the line of changed inputs.
    typeInto(w->control<QLineEdit>(QStringLiteral("eirpField")),
             QStringLiteral("999,999,999,999,999"));
    QVERIFY(line(1)->text().startsWith(QStringLiteral("Occupational: further assessment needed")));
    for (int i = 0; i < 2; ++i) {
        // An empty tooltip is the sign that the whole text fitted; the label sets one when it has
        // to cut its text short.
        QVERIFY2(line(i)->toolTip().isEmpty(), qPrintable("cut short: " + line(i)->text()));
    }
    typeInto(w->control<QLineEdit>(QStringLiteral("h_txt")), QStringLiteral("12"));
    QCOMPARE(line(0)->text(), kInputsChanged);
    QVERIFY2(line(0)->toolTip().isEmpty(), "the line of changed inputs was cut short");

    const QRect inside = group->contentsRect();
    // Direct children only, because deeper widgets have geometries relative to other parents and
    // couldn't be compared with the group's rectangle.
    QList<QWidget*> controls = group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Hidden controls take up no visible space and may lie over others, so they are left out.
    controls.removeIf([](const QWidget* control) { return control->isHidden(); });
    // Guards the loop against passing on too few controls. Whoever adds a visible control to the
    // group, or removes one, has to adjust this number.
    QCOMPARE(controls.size(), 15);
    for (QWidget* control : controls) {
        QVERIFY2(inside.contains(control->geometry()), qPrintable(control->objectName()));
        for (QWidget* other : controls) {
            // Touching edges are allowed; sharing a single pixel is not.
            QVERIFY2(control == other || !control->geometry().intersects(other->geometry()),
                     qPrintable(control->objectName() + " overlaps " + other->objectName()));
        }
        if (auto* label = qobject_cast<QLabel*>(control)) {
            // A QLabel clips text that is too wide without reporting it, so the text is measured
            // against the label's width.
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                     qPrintable(label->objectName()));
        }
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            // A button narrower than its size hint would cut its caption, and the hint already
            // allows for the frame around the text.
            QVERIFY2(button->width() >= button->sizeHint().width(),
                     qPrintable(button->objectName()));
        }
    }
}

// Range 2 with the high-gain antenna over categories 1 and 3 uses a corrected cell: the line under
// the results says so while its results are on show, clear of the boxes and the button.
void Form1SiteCheckTest::correctedFormulaIsNamedUnderTheResults() {
    auto* note = w->control<QLabel>(QStringLiteral("correctedFormulaNote"));
    QVERIFY(note->isHidden());
    enter(*w, {2, 1, 3, "freq=900 h_txt=20 Asl_txt=-10 Alpha_txt=5 Obw_txt=10"});
    pressShowResults(*w);
    // isVisibleTo() asks whether the note would show if the window did, so the window needn't be
    // on screen, but no parent in between may be hidden.
    QVERIFY(note->isVisibleTo(&w->window));
    QCOMPARE(note->text(), QStringLiteral("Corrected formula: the published cell overstates this "
                                          "threshold; see the report"));
    QVERIFY(note->fontMetrics().horizontalAdvance(note->text()) <= note->width());
    for (const char* name : {"textBox1", "textBox2", "label18", "label19", "button1"}) {
        QVERIFY2(!note->geometry().intersects(w->control(QString::fromLatin1(name))->geometry()),
                 name);
    }
    // The worked example shares range 2 and category 3 with the corrected cases and differs in its
    // antenna. The note must therefore depend on the whole combination and go away with the next
    // results.
    enter(*w, kWorkedExample);
    pressShowResults(*w);
    QVERIFY(note->isHidden());
}

// Supplies main() with the application object that widgets need. The .moc file has to be included
// afterwards because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(Form1SiteCheckTest)
#include "form1_sitecheck_test.moc"
