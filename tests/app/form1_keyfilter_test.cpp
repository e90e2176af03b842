// SPDX-License-Identifier: Apache-2.0
// The number fields' key filter: typed characters, control characters, paste, editing keys and
// the context menu.

#include "tests/app/windowtesting.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

// Sends key events, pastes and a context menu request to each number field and checks which of
// them get past the key filter. Every test first calls prepareField(), since several fields start
// out disabled or hidden, and then fills the field by typing. Events carry the key code and its
// text separately, because the tests vary what the platform reports for the same key. The
// clipboard is shared by the whole application, so the tests that look at it set it themselves
// beforehand.
class Form1KeyFilterTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void typedCharacters_data();
    void typedCharacters();
    void controlCharactersAreDiscarded_data();
    void controlCharactersAreDiscarded();
    void pasteIsNotFiltered();
    void contextMenuPromisesNoRefusedKeys();
    void editingKeysKeepTheirEffect_data();
    void editingKeysKeepTheirEffect();
};

namespace {

const char* const kNumberFields[] = {"freq",  "h_txt",   "h2_txt",  "a_txt",
                                     "d_txt", "Obw_txt", "Asl_txt", "Alpha_txt"};

// Makes a field reachable by the keyboard whatever the choices so far.
QLineEdit* prepareField(QWidget* window, const QString& name) {
    auto* field = window->findChild<QLineEdit*>(name);
    // An unknown name gives null, which the callers test before using the field.
    if (field != nullptr) {
        // A disabled field ignores key events, so without this the refusals would pass for the
        // wrong reason.
        field->setEnabled(true);
        field->show();
        field->clear();
        field->setFocus();
    }
    return field;
}

} // namespace

void Form1KeyFilterTest::typedCharacters_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // Asl_txt needs a column of its own because it accepts the minus sign: "-5-" stays whole there
    // and becomes "5" in the other fields.
    QTest::addColumn<QString>("expectedInAsl");
    struct Case {
        const char* name;
        QString typed;
        QString expected;
        QString expectedInAsl;
    };
    // Each character is judged alone, without regard to the number it builds: ",1..5," is let
    // through, although it is no number.
    const Case cases[] = {
        {"digits", "0123456789", "0123456789", "0123456789"},
        {"comma", "1,5", "1,5", "1,5"},
        {"full stop", "1.5", "1.5", "1.5"},
        {"separators anywhere, any number", ",1..5,", ",1..5,", ",1..5,"},
        {"minus", "-5-", "5", "-5-"},
        {"backspace", "12\b3", "13", "13"},
        {"letters", "1a2Z3e", "123", "123"},
        {"space and plus", " 1+2 ", "12", "12"},
        {"other symbols", "1*2/3=4'5\"6", "123456", "123456"},
        {"non-ASCII digit and dash", "1\u0662\u20132", "12", "12"},
        {"tab and escape", "1\t2\x1b", "12", "12"},
    };
    // Every field meets every case: 8 fields with 11 cases make 88 rows.
    for (const char* field : kNumberFields) {
        for (const Case& c : cases) {
            QTest::addRow("%s: %s", field, c.name)
                << QString::fromLatin1(field) << c.typed << c.expected << c.expectedInAsl;
        }
    }
}

void Form1KeyFilterTest::typedCharacters() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(QString, expectedInAsl);
    QLineEdit* edit = prepareField(window.get(), field);
    QVERIFY(edit);
    // Qt's key codes for ASCII letters are those of the capitals, hence toUpper(): 'a' is sent as
    // 65, Qt::Key_A, with the text "a". Characters whose key has a code of its own are mapped
    // below.
    for (const QChar c : typed) {
        // As a keyboard sends it: the key and the character it types.
        int key = c.toUpper().unicode();
        if (c == u'\b') {
            key = Qt::Key_Backspace;
        } else if (c == u'\t') {
            key = Qt::Key_Tab;
        } else if (c == u'\x1b') {
            key = Qt::Key_Escape;
        } else if (c.unicode() > 0x7f) {
            // Characters outside ASCII have no matching key here, so the filter can judge them
            // only by their text.
            key = Qt::Key_unknown;
        }
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(key), QString(c), Qt::NoModifier);
        // Tab may move the focus to another widget, so it is put back before the next character.
        edit->setFocus();
    }
    QCOMPARE(edit->text(), field == QLatin1String("Asl_txt") ? expectedInAsl : expected);
}

void Form1KeyFilterTest::controlCharactersAreDiscarded_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    // Key and modifiers travel through the table as plain integers and are turned back into Qt
    // types when the event is sent.
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("keyText");
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    // Platforms differ in the text they report for Ctrl+letter: the control character or the
    // letter itself. Both must be refused.
    const Case cases[] = {
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03")},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16")},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, QStringLiteral("\x18")},
        {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a")},
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01")},
        {"Ctrl+V reported as v", Qt::Key_V, Qt::ControlModifier, QStringLiteral("v")},
        {"Ctrl+X reported as x", Qt::Key_X, Qt::ControlModifier, QStringLiteral("x")},
        {"Ctrl+Z without text", Qt::Key_Z, Qt::ControlModifier, QString()},
        {"Enter", Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, QString()},
    };
    for (const char* field : kNumberFields) {
        for (const Case& c : cases) {
            QTest::addRow("%s: %s", field, c.name)
                << QString::fromLatin1(field) << int(c.key) << int(c.modifiers) << c.text;
        }
    }
}

// The field holds typed "12" (so that undo has something to undo) all selected, and the
// clipboard "34": copying, cutting, pasting, undoing or select-all would each show.
void Form1KeyFilterTest::controlCharactersAreDiscarded() {
    QFETCH(QString, field);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, keyText);
    QLineEdit* edit = prepareField(window.get(), field);
    QVERIFY(edit);
    QTest::keyClicks(edit, QStringLiteral("12"));
    QCOMPARE(edit->text(), QStringLiteral("12"));
    // Only the "2" is selected, which makes each effect distinguishable: a cut would leave "1", a
    // paste "134", a copy would put "2" on the clipboard, and select-all would select "12".
    edit->setSelection(1, 1);
    QApplication::clipboard()->setText(QStringLiteral("34"));
    bool returnPressed = false;
    // Enter changes neither text nor selection, so only this signal would betray it. The lambda
    // refers to a local variable, so the field must get no Enter after this function has returned.
    connect(edit, &QLineEdit::returnPressed, this, [&] { returnPressed = true; });

    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(key), keyText,
                        Qt::KeyboardModifiers(modifiers));

    QCOMPARE(edit->text(), QStringLiteral("12"));
    QCOMPARE(edit->selectedText(), QStringLiteral("2"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("34"));
    QVERIFY(!returnPressed);
}

void Form1KeyFilterTest::editingKeysKeepTheirEffect_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("keyText");
    // With a selection this is where the selection starts, not where the cursor ends up.
    QTest::addColumn<int>("cursor");    // in "12345", before the key
    QTest::addColumn<int>("selection"); // characters selected from the cursor on
    QTest::addColumn<QString>("text");  // after the key
    QTest::addColumn<int>("cursorAfter");
    QTest::addColumn<QString>("clipboard"); // "34" beforehand
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text; // as X11 delivers it
        int cursor;
        int selection;
        QString after;
        int cursorAfter;
        QString clipboard;
    };
    // The Delete key arrives with this control character as its text, so a filter that looked at
    // the text alone would swallow it.
    const QString del(QChar(0x7f));
    const Case cases[] = {
        {"Delete", Qt::Key_Delete, Qt::NoModifier, del, 0, 0, "2345", 0, "34"},
        {"Delete on a selection", Qt::Key_Delete, Qt::NoModifier, del, 1, 2, "145", 1, "34"},
        {"Shift+Delete cuts", Qt::Key_Delete, Qt::ShiftModifier, del, 1, 2, "145", 1, "23"},
        {"Ctrl+Delete", Qt::Key_Delete, Qt::ControlModifier, del, 2, 0, "12", 2, "34"},
        {"keypad Delete", Qt::Key_Delete, Qt::KeypadModifier, QString(), 0, 0, "2345", 0, "34"},
        {"Home", Qt::Key_Home, Qt::NoModifier, QString(), 3, 0, "12345", 0, "34"},
        {"End", Qt::Key_End, Qt::NoModifier, QString(), 1, 0, "12345", 5, "34"},
        {"Left", Qt::Key_Left, Qt::NoModifier, QString(), 3, 0, "12345", 2, "34"},
        {"Right", Qt::Key_Right, Qt::NoModifier, QString(), 3, 0, "12345", 4, "34"},
        {"Shift+Insert pastes", Qt::Key_Insert, Qt::ShiftModifier, QString(), 5, 0, "1234534", 7,
         "34"},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", 5, 0, "1234", 4, "34"},
        {"Ctrl+Backspace", Qt::Key_Backspace, Qt::ControlModifier, "\b", 5, 0, "", 0, "34"},
        {"letter a", Qt::Key_A, Qt::NoModifier, "a", 5, 0, "12345", 5, "34"},
        {"plus", Qt::Key_Plus, Qt::NoModifier, "+", 5, 0, "12345", 5, "34"},
        {"space", Qt::Key_Space, Qt::NoModifier, " ", 5, 0, "12345", 5, "34"},
        {"minus", Qt::Key_Minus, Qt::NoModifier, "-", 5, 0, "12345", 5, "34"},
    };
    for (const char* field : kNumberFields) {
        // qstrcmp() compares the characters; == would compare two pointers.
        const bool sideLobe = qstrcmp(field, "Asl_txt") == 0;
        for (const Case& c : cases) {
            // The side-lobe field takes the minus sign.
            const bool typesMinus = sideLobe && c.key == Qt::Key_Minus;
            // The minus row is the only one that differs by field: in Asl_txt the text becomes
            // "12345-" with the cursor at 6, elsewhere it stays "12345" with the cursor at 5.
            QTest::addRow("%s: %s", field, c.name)
                << QString::fromLatin1(field) << int(c.key) << int(c.modifiers) << c.text
                << c.cursor << c.selection << (typesMinus ? QStringLiteral("12345-") : c.after)
                << (typesMinus ? 6 : c.cursorAfter) << c.clipboard;
        }
    }
}

// Only typed characters meet the filter: the editing keys keep their effect whatever control
// character the platform attaches to them.
void Form1KeyFilterTest::editingKeysKeepTheirEffect() {
    QFETCH(QString, field);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, keyText);
    QFETCH(int, cursor);
    QFETCH(int, selection);
    QFETCH(QString, text);
    QFETCH(int, cursorAfter);
    QFETCH(QString, clipboard);
    QLineEdit* edit = prepareField(window.get(), field);
    QVERIFY(edit);
    QTest::keyClicks(edit, QStringLiteral("12345"));
    QCOMPARE(edit->text(), QStringLiteral("12345"));
    // setSelection() leaves the cursor at the end of the selection: for 1 and 2 it selects "23"
    // and the cursor stands at 3. Deleting then gives "145" with the cursor at 1, as the table
    // expects.
    if (selection > 0) {
        edit->setSelection(cursor, selection);
    } else {
        edit->setCursorPosition(cursor);
    }
    // Shift+Delete must replace this with the cut "23", and Shift+Insert turns "12345" into
    // "1234534"; the other keys leave it alone.
    QApplication::clipboard()->setText(QStringLiteral("34"));

    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(key), keyText,
                        Qt::KeyboardModifiers(modifiers));

    QCOMPARE(edit->text(), text);
    QCOMPARE(edit->cursorPosition(), cursorAfter);
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
}

void Form1KeyFilterTest::pasteIsNotFiltered() {
    for (const char* field : kNumberFields) {
        QLineEdit* edit = prepareField(window.get(), QString::fromLatin1(field));
        // Typed, the letters and the space would be refused in every field; pasted, they must all
        // arrive.
        QApplication::clipboard()->setText(QStringLiteral("abc -1"));
        // What the context menu's Paste does.
        edit->paste();
        QCOMPARE(edit->text(), QStringLiteral("abc -1"));
    }
}

// The fields refuse Ctrl+Z, Ctrl+V, Ctrl+A and the like, so their menu shows no such hint; its
// actions still work.
void Form1KeyFilterTest::contextMenuPromisesNoRefusedKeys() {
    // The texts are compared whole, so a shortcut hint appended to an action would fail, and so
    // would a different order.
    const QStringList expected = {"&Undo",  "&Redo",  "Cu&t",      "&Copy",
                                  "&Paste", "Delete", "Select All"};
    for (const char* name : kNumberFields) {
        QLineEdit* edit = prepareField(window.get(), QString::fromLatin1(name));
        // Select All needs some text to work on, otherwise triggering it would prove nothing.
        QTest::keyClicks(edit, QStringLiteral("12"));
        const QPoint at = edit->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit->mapToGlobal(at));
        // The event is handled before sendEvent() returns, so the menu must already be the active
        // popup on the next line.
        QApplication::sendEvent(edit, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY2(menu, name);
        QStringList texts;
        QAction* selectAll = nullptr;
        for (QAction* action : menu->actions()) {
            // Separators have no text and would add empty entries to the list.
            if (!action->isSeparator()) {
                texts.append(action->text());
            }
            if (action->text() == QLatin1String("Select All")) {
                selectAll = action;
            }
        }
        QCOMPARE(texts, expected);
        QVERIFY(selectAll);
        selectAll->trigger();
        QCOMPARE(edit->selectedText(), QStringLiteral("12"));
        // A menu left open would still be the active popup for the next field and could be
        // mistaken for that field's menu.
        menu->close();
    }
}

QTEST_MAIN(Form1KeyFilterTest)
#include "form1_keyfilter_test.moc"
