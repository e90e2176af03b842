// SPDX-License-Identifier: Apache-2.0
// "EIRP from transmitter power": opened beside the installation's EIRP, it shows the formula with
// the values as they are typed, puts the EIRP into the field on OK in the regional format with
// every digit it reads back with, and puts nothing there while any entry is refused.

#include "app/tools/eirpbudgetdialog.h"
#include "tests/app/windowtesting.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

// The entries in the dialog's order; a power or gain unit of "" leaves the one chosen.
struct Budget {
    // All entries are kept as the text to type, in the notation of the row's locale: "15,5" in
    // German is 15.5.
    QString power;
    QString powerUnit;
    QString carriers;
    QString losses;
    QString gain;
    QString gainUnit;
};

// Typed as a user types, except where a key the entry refuses has to be pasted in.
void type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    // Clears the entry even when the text is empty; keyClicks would then send nothing, and the old
    // value would stay.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// Gets in text that the key filter stops, such as the "-3" for the losses. It replaces what the
// clipboard held.
void paste(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QApplication::clipboard()->setText(text);
    edit->paste();
}

} // namespace

// Lets Budget be a column of the data tables and be fetched by QFETCH. The macro has to stand at
// global scope, after the type is complete, hence outside the unnamed namespace.
Q_DECLARE_METATYPE(Budget)

class EirpBudgetTest : public ResultsTestCase {
    Q_OBJECT

private slots:
    void okPutsTheEirpIntoTheField_data();
    void okPutsTheEirpIntoTheField();
    void refusedBudgetsPutNothingIntoTheField_data();
    void refusedBudgetsPutNothingIntoTheField();
    void erpGivesTheEirp();
    void entriesTakeOnlyNumberKeys();
    void cancelLeavesTheField();
    void reopensWithTheBudgetThatGaveTheEirp();
    void everyControlIsReachableByKeyboard();

private:
    k52::EirpBudgetDialog* open();
    void fill(k52::EirpBudgetDialog* d, const Budget& b);
    QLineEdit* eirp() const { return w->control<QLineEdit>(QStringLiteral("eirpField")); }
};

// Gives null when no dialog came up, and also when it is not modal or has another title, so the
// callers' null check covers all three.
k52::EirpBudgetDialog* EirpBudgetTest::open() {
    auto* button = w->control<QToolButton>(QStringLiteral("eirpBudgetButton"));
    clickControl(button);
    // Finds a dialog anywhere below the main window. One closed earlier but not yet deleted could
    // be found in place of the new one, so wait for it to go before opening again.
    auto* dialog = w->window.findChild<k52::EirpBudgetDialog*>();
    const bool modal = dialog != nullptr && dialog->windowModality() != Qt::NonModal &&
                       dialog->windowTitle() == QStringLiteral("EIRP from transmitter power");
    return modal ? dialog : nullptr;
}

// The unit first, as it decides whether the power takes a sign.
void EirpBudgetTest::fill(k52::EirpBudgetDialog* d, const Budget& b) {
    if (!b.powerUnit.isEmpty()) {
        d->powerUnit->setCurrentText(b.powerUnit);
    }
    // An empty string clears an entry here, whereas an empty unit above and below leaves the combo
    // box alone.
    type(d->power, b.power);
    type(d->carriers, b.carriers);
    type(d->losses, b.losses);
    type(d->gain, b.gain);
    if (!b.gainUnit.isEmpty()) {
        d->gainUnit->setCurrentText(b.gainUnit);
    }
}

// The last two columns differ on purpose: the formula is for reading and groups its digits
// ("1,004.75..."), while the field gets the same number without group marks ("1004.75...").
void EirpBudgetTest::okPutsTheEirpIntoTheField_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<Budget>("budget");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("field");
    // Expected EIRPs from Python: repr(20*2*10**((17-3)/10)), repr(0.5*10**((15.5+2.15)/10)).
    QTest::newRow("english") << QLocale(QLocale::English, QLocale::UnitedStates)
                             << Budget{"20", "W", "2", "3", "17", "dBi"}
                             << "EIRP = 20 W \u00D7 2 \u00D7 10^((17 dBi \u2212 3 dB) / 10) = "
                                "1,004.7545726038318 W"
                             << "1004.7545726038318";
    // 500 mW is divided by 1.000, which is one thousand in German, to give 0.5 W. A gain in dBd
    // has 2.15 added to become dBi: (15.5 + 2.15 - 0) / 10 = 1.765, and 0.5 x 10^1.765 = 29.105 W.
    QTest::newRow("germanMilliwattsDbd")
        << QLocale(QLocale::German, QLocale::Germany)
        << Budget{"500", "mW", "1", "0", "15,5", "dBd"}
        << "EIRP = 500 mW / 1.000 \u00D7 1 \u00D7 10^((15,5 dBd + 2,15 \u2212 0 dB) / 10) = "
           "29,105160888543566 W"
        << "29,105160888543566";
    // 10^((-10 - 30) / 10) W = 0.0001 W
    QTest::newRow("negativeDbm") << QLocale(QLocale::English, QLocale::UnitedStates)
                                 << Budget{"-10", "dBm", "1", "0", "0", "dBi"}
                                 << "EIRP = 1 \u00D7 10^((-10 dBm \u2212 30 + 0 dBi \u2212 0 dB) / "
                                    "10) W = 0.0001 W"
                                 << "0.0001";
}

void EirpBudgetTest::okPutsTheEirpIntoTheField() {
    QFETCH(QLocale, locale);
    QFETCH(Budget, budget);
    QFETCH(QString, formula);
    QFETCH(QString, field);
    // Named, so that it lives to the end of the function; a temporary would be gone before the
    // dialog opens and the numbers are read and written.
    const DefaultLocale regional(locale);
    k52::EirpBudgetDialog* dialog = open();
    QVERIFY(dialog != nullptr);
    fill(dialog, budget);
    // The formula follows the entries as they are typed, while the installation's field stays
    // empty until the dialog is accepted.
    QCOMPARE(dialog->result->text(), formula);
    QVERIFY(eirp()->text().isEmpty());
    // Return in an entry has to act as OK.
    QTest::keyClick(dialog->gain, Qt::Key_Return);
    QVERIFY(w->dialogs.messages.isEmpty());
    QCOMPARE(eirp()->text(), field);
    // The dialog may be deleted only when control is back in the event loop, so this keeps
    // processing events until it is gone.
    QTRY_VERIFY(w->window.findChild<k52::EirpBudgetDialog*>() == nullptr);
}

// The loss is a column of its own because a minus sign cannot be typed into that entry; an empty
// one leaves the loss of the budget as typed.
void EirpBudgetTest::refusedBudgetsPutNothingIntoTheField_data() {
    QTest::addColumn<Budget>("budget");
    QTest::addColumn<QString>("pastedLoss");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("negativeLoss") << Budget{"20", "W", "1", "", "17", "dBi"} << "-3"
                                  << QStringList{"Losses must not be negative (0 dB or more)"};
    QTest::newRow("noCarriers") << Budget{"20", "W", "0", "3", "17", "dBi"} << ""
                                << QStringList{"Number of carriers must be 1 or more"};
    QTest::newRow("gainAbove60Dbi") << Budget{"20", "W", "1", "3", "61", "dBi"} << ""
                                    << QStringList{"Antenna gain must not be above 60 dBi"};
    // The limit holds in dBi whatever the unit: 60 - 2.15 = 57.85 dBd, so 58 dBd is refused
    // although the number itself is below 60.
    QTest::newRow("gainAbove60DbiInDbd")
        << Budget{"20", "W", "1", "3", "58", "dBd"} << ""
        << QStringList{"Antenna gain must not be above 60 dBi (57.85 dBd)"};
    // 10^((150 - 30) / 10) W × 10^(30 / 10) = 1e15 W
    QTest::newRow("eirpOf1e15W")
        << Budget{"150", "dBm", "1", "0", "30", "dBi"} << ""
        << QStringList{"The EIRP would be 1e15 W or more: check the power, the gain and the units"};
    // In English "," groups digits in threes: "1,5" is no number, and never 1.5.
    QTest::newRow("groupMarkIsNoDecimalPoint") << Budget{"1,5", "W", "1", "0", "10", "dBi"} << ""
                                               << QStringList{"Invalid transmitter power value"};
    // Four entries are refused at once: OK has to report each of them, in the dialog's order, and
    // not stop at the first.
    QTest::newRow("everyEntryInOrder")
        << Budget{"", "W", "", "", "70", "dBi"} << "-1"
        << QStringList{"Insert transmitter power", "Insert number of carriers",
                       "Losses must not be negative (0 dB or more)",
                       "Antenna gain must not be above 60 dBi"};
}

void EirpBudgetTest::refusedBudgetsPutNothingIntoTheField() {
    QFETCH(Budget, budget);
    QFETCH(QString, pastedLoss);
    QFETCH(QStringList, messages);
    // A value already in the field shows that a refused budget neither overwrites nor clears it.
    type(eirp(), QStringLiteral("500"));
    k52::EirpBudgetDialog* dialog = open();
    QVERIFY(dialog != nullptr);
    fill(dialog, budget);
    // After fill, which would otherwise clear the pasted loss again.
    if (!pastedLoss.isEmpty()) {
        paste(dialog->losses, pastedLoss);
    }
    // The result line has room for the first refusal only; the full list comes as error messages
    // on OK.
    QCOMPARE(dialog->result->text(), messages.front());
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(w->dialogs.messages, messages);
    // The dialog stays open after a refusal, so the entries can be corrected.
    QVERIFY(dialog->isVisible());
    QCOMPARE(eirp()->text(), QStringLiteral("500"));
    dialog->reject();
}

// 100 W × 10^(2.15 / 10), from Python: repr(100*10**(2.15/10)).
void EirpBudgetTest::erpGivesTheEirp() {
    k52::EirpBudgetDialog* dialog = open();
    QVERIFY(dialog != nullptr);
    // The two ways of working out the EIRP exclude each other: the dialog opens on the transmitter
    // power with the ERP disabled, and choosing the ERP swaps which entry is enabled.
    QVERIFY(!dialog->erp->isEnabled());
    dialog->fromErp->setFocus();
    QTest::keyClick(dialog->fromErp, Qt::Key_Space);
    QVERIFY(dialog->fromErp->isChecked());
    QVERIFY(dialog->erp->isEnabled());
    QVERIFY(!dialog->power->isEnabled());
    type(dialog->erp, QStringLiteral("100"));
    QCOMPARE(dialog->result->text(),
             QStringLiteral("EIRP = 100 W \u00D7 10^(2.15 / 10) = 164.05897731995393 W"));
    // Accepting takes the budget of the way chosen, so the power left empty is no reason to
    // refuse.
    dialog->accept();
    QCOMPARE(eirp()->text(), QStringLiteral("164.05897731995393"));
}

// Digits and the decimal marks everywhere; the sign only for a power in dBm or dBW and the gain.
void EirpBudgetTest::entriesTakeOnlyNumberKeys() {
    k52::EirpBudgetDialog* dialog = open();
    QVERIFY(dialog != nullptr);
    // The unit the dialog opens with takes no sign, so both "-" and "x" are dropped, leaving 12.5.
    type(dialog->power, QStringLiteral("-1x2.5"));
    QCOMPARE(dialog->power->text(), QStringLiteral("12.5"));
    dialog->powerUnit->setCurrentText(QStringLiteral("dBm"));
    // Both decimal marks pass the keys whatever the locale. Whether the text is a number is
    // decided when it is read, as the row groupMarkIsNoDecimalPoint shows with "1,5".
    type(dialog->power, QStringLiteral("-1x2,5"));
    QCOMPARE(dialog->power->text(), QStringLiteral("-12,5"));
    type(dialog->losses, QStringLiteral("-3"));
    QCOMPARE(dialog->losses->text(), QStringLiteral("3"));
    // The "e" is dropped too, so an exponent cannot be typed.
    type(dialog->carriers, QStringLiteral("-2e"));
    QCOMPARE(dialog->carriers->text(), QStringLiteral("2"));
    type(dialog->gain, QStringLiteral("-2"));
    QCOMPARE(dialog->gain->text(), QStringLiteral("-2"));
    dialog->reject();
}

void EirpBudgetTest::cancelLeavesTheField() {
    type(eirp(), QStringLiteral("500"));
    k52::EirpBudgetDialog* dialog = open();
    QVERIFY(dialog != nullptr);
    // A budget that OK would accept, so the unchanged 500 is owed to Escape and not to a refusal.
    fill(dialog, Budget{"20", "W", "2", "3", "17", "dBi"});
    QTest::keyClick(dialog->gain, Qt::Key_Escape);
    QCOMPARE(eirp()->text(), QStringLiteral("500"));
    QVERIFY(w->dialogs.messages.isEmpty());
}

void EirpBudgetTest::reopensWithTheBudgetThatGaveTheEirp() {
    k52::EirpBudgetDialog* dialog = open();
    QVERIFY(dialog != nullptr);
    fill(dialog, Budget{"43", "dBm", "4", "2.5", "18", "dBi"});
    dialog->accept();
    // Without this wait, open() could find the first dialog again, whose entries would match
    // without anything having been remembered.
    QTRY_VERIFY(w->window.findChild<k52::EirpBudgetDialog*>() == nullptr);
    dialog = open();
    QVERIFY(dialog != nullptr);
    // The entries come back as they were typed, with the power still in dBm and not converted to
    // watts.
    QCOMPARE(dialog->power->text(), QStringLiteral("43"));
    QCOMPARE(dialog->powerUnit->currentText(), QStringLiteral("dBm"));
    QCOMPARE(dialog->carriers->text(), QStringLiteral("4"));
    QCOMPARE(dialog->losses->text(), QStringLiteral("2.5"));
    QCOMPARE(dialog->gain->text(), QStringLiteral("18"));
    dialog->reject();
}

// Tab walks the entries, their units and the buttons; the other way of working it out is one
// arrow key or its mnemonic away.
void EirpBudgetTest::everyControlIsReachableByKeyboard() {
    // The button comes straight after the field, so one Tab leads from the EIRP to the way of
    // working it out.
    QCOMPARE(w->control(QStringLiteral("eirpField"))->nextInFocusChain(),
             w->control(QStringLiteral("eirpBudgetButton")));
    QCOMPARE(w->control(QStringLiteral("eirpBudgetButton"))->accessibleName(),
             QStringLiteral("EIRP from transmitter power"));
    k52::EirpBudgetDialog* dialog = open();
    QVERIFY(dialog != nullptr);
    // Typing can start at once: the focus is on the power, not on the radio button before it in
    // the tab order.
    QCOMPARE(dialog->focusWidget(), dialog->power);
    QList<QWidget*> chain;
    QWidget* widget = dialog->fromPower;
    // The focus chain is a ring through all widgets of the window, including those Tab skips. The
    // loop goes round once from fromPower and keeps what Tab can stop at; the test comes last
    // because the start equals the end.
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled()) {
            chain << widget;
        }
        widget = widget->nextInFocusChain();
    } while (widget != dialog->fromPower);
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    // The ERP entry is missing because it is disabled while fromPower is chosen.
    const QList<QWidget*> expected = {dialog->fromPower,
                                      dialog->power,
                                      dialog->powerUnit,
                                      dialog->carriers,
                                      dialog->losses,
                                      dialog->gain,
                                      dialog->gainUnit,
                                      dialog->fromErp,
                                      buttons->button(QDialogButtonBox::Ok),
                                      buttons->button(QDialogButtonBox::Cancel)};
    QCOMPARE(chain, expected);
    // Radio and push buttons are announced by their own text, read as a property because QWidget
    // has no text(). A combo box has no such property and needs an accessible name.
    for (QWidget* control : expected) {
        QVERIFY2(!control->accessibleName().isEmpty() ||
                     !control->property("text").toString().isEmpty(),
                 qPrintable(control->objectName()));
    }
    dialog->reject();
}

QTEST_MAIN(EirpBudgetTest)
#include "eirpbudget_test.moc"
