// SPDX-License-Identifier: Apache-2.0
// The window as a whole, the numeric key filter and the Frequency page.

#include "app/form1.h"
#include "app/picturebox.h"
#include "app/windowresources.h"
#include "tests/app/windowtesting.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

class Form1WindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowIsFixedAt792x573();
    void pagesInOrder_data();
    void pagesInOrder();
    void startState();
    void controlPlacement_data();
    void controlPlacement();
    void textsFitOnAPageShownBeforeTheFirstFrame();
    void firstAddedControlLiesOnTop_data();
    void firstAddedControlLiesOnTop();
    void tabOrder();
    void fieldsAreAnnouncedByTheirLabels_data();
    void fieldsAreAnnouncedByTheirLabels();
    void embeddedResources_data();
    void embeddedResources();
    void logosStretchedToTheirBoxes();
    void windowShowsTheProgramIcon();
    void ownerNoticeNamesTheLicence();
    void applicationFontIsLeftAsItWas();

    void typedCharacters_data();
    void typedCharacters();
    void controlCharactersAreDiscarded_data();
    void controlCharactersAreDiscarded();
    void pasteIsNotFiltered();
    void contextMenuPromisesNoRefusedKeys();
    void editingKeysKeepTheirEffect_data();
    void editingKeysKeepTheirEffect();

    void frequencyChoices_data();
    void frequencyChoices();

    void errorMessageIsAModalErrorBox();

private:
    template <typename T = QWidget> T* control(const QString& name) const {
        return window->findChild<T*>(name);
    }

    std::unique_ptr<ModalWatch> watch;
    std::unique_ptr<MessageLog> log;
    std::unique_ptr<Form1> window;
};

void Form1WindowTest::init() {
    watch = std::make_unique<ModalWatch>();
    log = std::make_unique<MessageLog>();
    // Left over from an earlier window; loading the new one must reset it.
    decision = {2, 3, 1};
    window = std::make_unique<Form1>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void Form1WindowTest::cleanup() {
    window.reset();
    log.reset();
    QVERIFY2(watch->closed.isEmpty(), "a modal window was opened");
    watch.reset();
}

void Form1WindowTest::windowIsFixedAt792x573() {
    QCOMPARE(window->windowTitle(), QStringLiteral("ITU-T K.52 calculator v 1.0"));
    QCOMPARE(window->size(), QSize(792, 573));
    QCOMPARE(window->minimumSize(), QSize(792, 573));
    QCOMPARE(window->maximumSize(), QSize(792, 573));
    window->resize(900, 700);
    QCOMPARE(window->size(), QSize(792, 573));
}

void Form1WindowTest::pagesInOrder_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::newRow("first") << 0 << "Frequency";
    QTest::newRow("second") << 1 << "Accessibility";
    QTest::newRow("third") << 2 << "Directivity";
    QTest::newRow("fourth") << 3 << "Result";
}

void Form1WindowTest::pagesInOrder() {
    QFETCH(int, index);
    QFETCH(QString, name);
    auto* tabs = control<QTabWidget>("tabControl1");
    QVERIFY(tabs);
    QCOMPARE(tabs->geometry(), QRect(0, 0, 786, 563));
    QCOMPARE(tabs->count(), 4);
    QCOMPARE(tabs->tabText(index), name);
    QWidget* page = tabs->widget(index);
    QCOMPARE(page->objectName(), name);
    tabs->setCurrentIndex(index);
    QCOMPARE(QRect(page->mapTo(tabs, QPoint(0, 0)), page->size()), QRect(4, 22, 778, 537));
}

void Form1WindowTest::startState() {
    QCOMPARE(decision.frequencyRange, 0);
    QCOMPARE(decision.accessibilityCategory, 0);
    QCOMPARE(decision.directivityCategory, 0);
    QCOMPARE(control<QTabWidget>("tabControl1")->currentIndex(), 0);
    for (const QRadioButton* button : window->findChildren<QRadioButton*>()) {
        QVERIFY2(!button->isChecked(), qPrintable(button->objectName()));
    }
    auto* freq = control<QLineEdit>("freq");
    QVERIFY(freq->isHidden());
    QVERIFY(freq->isEnabled());
    QVERIFY(control("freq_txt")->isHidden());
    QVERIFY(control("label8")->isHidden());
    QVERIFY(control("label3")->isHidden());
    QVERIFY(control("label4")->isHidden());
    QVERIFY(control("h_txt")->isEnabled());
    for (const char* name : {"h2_txt", "a_txt", "d_txt", "Obw_txt", "Asl_txt", "Alpha_txt"}) {
        QVERIFY2(!control(name)->isEnabled(), name);
    }
    for (const char* name : {"textBox1", "textBox2"}) {
        auto* box = control<QLineEdit>(name);
        QVERIFY(box->isReadOnly());
        QVERIFY(box->text().isEmpty());
    }
    // Only the selected page's controls are on screen.
    QVERIFY(control("radioButton1")->isVisible());
    QVERIFY(!control("acc1")->isVisible());
}

void Form1WindowTest::controlPlacement_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("autoSize");
    QTest::addColumn<QString>("text");
    const auto row = [](const char* name, QRect geometry, bool autoSize, const QString& text) {
        QTest::newRow(name) << QString::fromLatin1(name) << geometry << autoSize << text;
    };
    // Frequency page.
    row("label24", {100, 165, 586, 110}, false, QString());
    row("pictureBox4", {594, 454, 153, 58}, false, QString());
    row("pictureBox3", {28, 454, 59, 58}, false, QString());
    row("label21", {93, 499, 116, 13}, true, QString());
    row("label20", {264, 84, 240, 20}, true, "ITU-T Recommendation K.52");
    row("label8", {398, 357, 35, 13}, true, "[MHz]");
    row("label7", {100, 84, 586, 110}, false,
        "Program calculates EIRP values based on the ICNIRP limits for various frequency ranges, "
        "accessibility conditions and antenna directivity categories.");
    row("freq", {292, 354, 100, 20}, false, QString());
    row("freq_txt", {191, 357, 95, 13}, true, "Precize frequency:");
    row("radioButton3", {55, 379, 125, 17}, true, "2 000 - 300 000 MHz");
    row("radioButton2", {55, 355, 104, 17}, true, "400 - 2 000 MHz");
    row("radioButton1", {55, 331, 95, 17}, true, "100 - 400 MHz");
    row("label1", {56, 298, 149, 13}, true, "Choose frequency range:");
    // Accessibility page.
    row("label9", {15, 25, 173, 13}, true, "Choose accesibility category:");
    // Click targets: as large as the design's, not just the digit.
    row("label4", {553, 382, 13, 13}, false, "2");
    row("label3", {533, 382, 14, 13}, false, "1");
    row("groupBox2", {46, 401, 680, 124}, false, QString());
    row("pictureBox2", {339, 25, 420, 350}, false, QString());
    row("acc4", {8, 299, 325, 96}, false, QString());
    row("acc3", {8, 218, 325, 90}, false, QString());
    row("acc2", {8, 128, 325, 98}, false, QString());
    row("acc1", {8, 51, 325, 89}, false, QString());
    row("label13", {156, 94, 21, 13}, true, "[m]");
    row("label12", {156, 69, 21, 13}, true, "[m]");
    row("label11", {156, 45, 21, 13}, true, "[m]");
    row("label10", {156, 19, 21, 13}, true, "[m]");
    row("d_txt", {50, 92, 100, 20}, false, QString());
    row("d_label", {29, 92, 14, 15}, true, "d");
    row("a_label", {29, 69, 14, 15}, true, "a");
    row("a_txt", {50, 66, 100, 20}, false, QString());
    row("h2_label", {29, 45, 17, 15}, true, "h'");
    row("h2_txt", {50, 42, 100, 20}, false, QString());
    row("h_label", {29, 19, 14, 15}, true, "h");
    row("h_txt", {50, 16, 100, 20}, false, QString());
    // Directivity page.
    row("groupBox1", {46, 397, 680, 131}, false, QString());
    row("pictureBox1", {311, 18, 444, 361}, false, QString());
    row("dir_3", {26, 222, 258, 69}, false,
        "High-gain antenna producing a \"pencil\" (circularly symmetrical beam), such as those "
        "used for point-to-point communication or earth stations.");
    row("dir_2", {26, 165, 258, 62}, false,
        "Broad coverage antenna (omnidirectional or sectional), such as those used for wireless "
        "communication or broadcasting.");
    row("dir_1", {26, 133, 104, 17}, true, "Half-wave dipole");
    row("label2", {33, 97, 165, 13}, true, "Choose directivity category:");
    row("label16", {306, 54, 26, 13}, true, "[dB]");
    row("label15", {306, 92, 31, 13}, true, "[deg]");
    row("label14", {306, 22, 31, 13}, true, "[deg]");
    row("Alpha_txt", {200, 89, 100, 20}, false, QString());
    row("beam_tilt_label", {27, 92, 50, 13}, true, "Beam tilt:");
    row("Asl_txt", {200, 51, 100, 20}, false, QString());
    row("Asl_label", {27, 51, 151, 32}, false,
        "Maximum side-lobe amplitude with respect to the maximum:");
    row("Obw_txt", {200, 19, 100, 20}, false, QString());
    row("bw_label", {27, 22, 151, 13}, true, "Vertical half-power beamwidth:");
    // Result page.
    row("label19", {517, 188, 31, 18}, true, "[W]");
    row("label18", {339, 188, 31, 18}, true, "[W]");
    row("label17", {345, 88, 82, 31}, false, "EIRP:");
    row("textBox2", {411, 185, 100, 24}, false, QString());
    row("textBox1", {233, 185, 100, 24}, false, QString());
    row("label6", {408, 153, 95, 18}, true, "Occupational");
    row("label5", {231, 153, 102, 18}, true, "General public");
    row("button1", {315, 242, 121, 30}, false, "Show results");
}

// Auto-size controls take the size of their text in the font at hand, so for them only the
// position is fixed; every text must fit its control.
void Form1WindowTest::controlPlacement() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(bool, autoSize);
    QFETCH(QString, text);
    QWidget* widget = control(name);
    QVERIFY(widget);
    QCOMPARE(widget->pos(), geometry.topLeft());
    if (!autoSize) {
        QCOMPARE(widget->size(), geometry.size());
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (!text.isNull()) {
            QCOMPARE(label->text(), text);
        }
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect needed = label->fontMetrics().boundingRect(label->rect(), flags, label->text());
        QVERIFY2(label->rect().contains(needed), qPrintable(name + " clips its text"));
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        if (!text.isNull()) {
            QCOMPARE(button->text(), text);
        }
        if (autoSize) {
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(name));
        }
    }
}

// The texts of the pages the first frame does not show are sized after it; a page shown before
// that frame (here: in a window never shown) must have its texts sized all the same.
void Form1WindowTest::textsFitOnAPageShownBeforeTheFirstFrame() {
    const Form1 unshown;
    auto* tabs = unshown.findChild<QTabWidget*>(QStringLiteral("tabControl1"));
    for (int page = 1; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        for (const QLabel* label : tabs->widget(page)->findChildren<QLabel*>()) {
            const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
            const QRect needed =
                label->fontMetrics().boundingRect(label->rect(), flags, label->text());
            QVERIFY2(label->rect().contains(needed),
                     qPrintable(label->objectName() + " clips its text"));
        }
    }
}

void Form1WindowTest::firstAddedControlLiesOnTop_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("onTop");
    QTest::newRow("label20 over label7") << "Frequency" << QPoint(380, 90) << "label20";
    QTest::newRow("label24 over label7") << "Frequency" << QPoint(380, 180) << "label24";
    QTest::newRow("acc2 over acc1") << "Accessibility" << QPoint(150, 134) << "acc2";
    QTest::newRow("acc3 over acc2") << "Accessibility" << QPoint(150, 222) << "acc3";
    QTest::newRow("acc4 over acc3") << "Accessibility" << QPoint(150, 304) << "acc4";
    QTest::newRow("dir_3 over dir_2") << "Directivity" << QPoint(150, 224) << "dir_3";
}

void Form1WindowTest::firstAddedControlLiesOnTop() {
    QFETCH(QString, page);
    QFETCH(QPoint, point);
    QFETCH(QString, onTop);
    QWidget* pageWidget = control(page);
    QWidget* hit = pageWidget->childAt(point);
    QVERIFY(hit);
    QCOMPARE(hit->objectName(), onTop);
}

void Form1WindowTest::tabOrder() {
    const QStringList expected = {
        "radioButton1", "radioButton2", "radioButton3", "freq",    "acc1",    "acc2",
        "acc3",         "acc4",         "h_txt",        "h2_txt",  "a_txt",   "d_txt",
        "dir_1",        "dir_2",        "dir_3",        "Obw_txt", "Asl_txt", "Alpha_txt",
        "button1",      "textBox1",     "textBox2"};
    QStringList chain;
    QWidget* start = control("radioButton1");
    QWidget* w = start;
    do {
        if ((w->focusPolicy() & Qt::TabFocus) && expected.contains(w->objectName())) {
            chain.append(w->objectName());
        }
        w = w->nextInFocusChain();
    } while (w != start);
    QCOMPARE(chain, expected);
}

void Form1WindowTest::fieldsAreAnnouncedByTheirLabels_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("label");
    QTest::newRow("freq") << "freq"
                          << "freq_txt";
    QTest::newRow("h") << "h_txt"
                       << "h_label";
    QTest::newRow("h'") << "h2_txt"
                        << "h2_label";
    QTest::newRow("a") << "a_txt"
                       << "a_label";
    QTest::newRow("d") << "d_txt"
                       << "d_label";
    QTest::newRow("beamwidth") << "Obw_txt"
                               << "bw_label";
    QTest::newRow("side lobe") << "Asl_txt"
                               << "Asl_label";
    QTest::newRow("tilt") << "Alpha_txt"
                          << "beam_tilt_label";
    QTest::newRow("general public") << "textBox1"
                                    << "label5";
    QTest::newRow("occupational") << "textBox2"
                                  << "label6";
}

void Form1WindowTest::fieldsAreAnnouncedByTheirLabels() {
    QFETCH(QString, field);
    QFETCH(QString, label);
    auto* labelWidget = control<QLabel>(label);
    QWidget* fieldWidget = control(field);
    QCOMPARE(labelWidget->buddy(), fieldWidget);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(fieldWidget);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), labelWidget->text());
}

void Form1WindowTest::embeddedResources_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shownBy");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::newRow("acc1") << "acc1.Text"
                          << "acc1"
                          << "Antenna is installed on an inaccessible"
                          << "above the structure.";
    QTest::newRow("acc2") << "acc2.Text"
                          << "acc2"
                          << "Antenna is installed at ground level"
                          << "constraint h > 3 m.";
    QTest::newRow("acc3") << "acc3.Text"
                          << "acc3"
                          << "Antenna is installed at ground level"
                          << "direction of propagation.";
    QTest::newRow("acc4") << "acc4.Text"
                          << "acc4"
                          << "Antenna is installed on a structure"
                          << "size a \u00D7 b in front of the antenna.";
    QTest::newRow("label24") << "label24.Text"
                             << "label24"
                             << "The EIRP threshold is determined"
                             << "to demonstrate compliance.\r\n";
}

void Form1WindowTest::embeddedResources() {
    QFETCH(QString, name);
    QFETCH(QString, shownBy);
    QFETCH(QString, start);
    QFETCH(QString, end);
    const QString text = k52::windowString(name);
    QVERIFY(text.startsWith(start));
    QVERIFY(text.endsWith(end));
    QWidget* shower = control(shownBy);
    if (auto* label = qobject_cast<QLabel*>(shower)) {
        QCOMPARE(label->text(), text);
    } else {
        QCOMPARE(qobject_cast<QAbstractButton*>(shower)->text(), text);
    }
}

void Form1WindowTest::windowShowsTheProgramIcon() {
    const QIcon icon = window->windowIcon();
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.pixmap(QSize(32, 32)).toImage().size(), QSize(32, 32));
    QCOMPARE(icon.pixmap(QSize(16, 16)).toImage().size(), QSize(16, 16));
}

// The window builds its controls with its own font standing in for the application's; message
// boxes, menus and tooltips must find the application's font as it was.
void Form1WindowTest::applicationFontIsLeftAsItWas() {
    const QFont before = QApplication::font();
    QFont distinct(QStringLiteral("DejaVu Serif"));
    distinct.setPointSize(17);
    QApplication::setFont(distinct);
    const Form1 another;
    const QFont after = QApplication::font();
    QApplication::setFont(before);
    QCOMPARE(after, distinct);
}

// The logos are stored at the size they are shown, so that nothing is scaled when the window
// first paints; a high-density screen (app.form1_window_test.hidpi) gets twice the pixels.
void Form1WindowTest::logosStretchedToTheirBoxes() {
    const std::pair<const char*, QSize> logos[] = {{"pictureBox3", QSize(59, 58)},
                                                   {"pictureBox4", QSize(153, 58)}};
    const int density = qApp->devicePixelRatio() > 1.0 ? 2 : 1;
    for (const auto& [name, size] : logos) {
        auto* box = control<PictureBox>(name);
        QCOMPARE(box->image().size(), size * density);
        QCOMPARE(box->image().deviceIndependentSize().toSize(), size);
        QCOMPARE(box->size(), size);
        QCOMPARE(box->image().toImage(),
                 k52::windowImage(QString::fromLatin1(name) + ".Image").toImage());
        QCOMPARE(box->sizeMode(), PictureBox::SizeMode::StretchImage);
    }
}

// The notice keeps its design box of 116 x 13; the tooltip gives it in full.
void Form1WindowTest::ownerNoticeNamesTheLicence() {
    auto* notice = control<QLabel>("label21");
    QVERIFY(notice->text().contains("Apache-2.0"));
    QVERIFY2(notice->width() <= 116 && notice->height() <= 13,
             qPrintable(QStringLiteral("%1 x %2").arg(notice->width()).arg(notice->height())));
    QVERIFY(notice->toolTip().contains("k52-calculator authors"));
    QVERIFY(notice->toolTip().contains("Apache License, Version 2.0"));
}

namespace {

const char* const kNumberFields[] = {"freq",  "h_txt",   "h2_txt",  "a_txt",
                                     "d_txt", "Obw_txt", "Asl_txt", "Alpha_txt"};

// Makes a field reachable by the keyboard whatever the choices so far.
QLineEdit* prepareField(QWidget* window, const QString& name) {
    auto* field = window->findChild<QLineEdit*>(name);
    if (field != nullptr) {
        field->setEnabled(true);
        field->show();
        field->clear();
        field->setFocus();
    }
    return field;
}

} // namespace

void Form1WindowTest::typedCharacters_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("expectedInAsl");
    struct Case {
        const char* name;
        QString typed;
        QString expected;
        QString expectedInAsl;
    };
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
    for (const char* field : kNumberFields) {
        for (const Case& c : cases) {
            QTest::addRow("%s: %s", field, c.name)
                << QString::fromLatin1(field) << c.typed << c.expected << c.expectedInAsl;
        }
    }
}

void Form1WindowTest::typedCharacters() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(QString, expectedInAsl);
    QLineEdit* edit = prepareField(window.get(), field);
    QVERIFY(edit);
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
            key = Qt::Key_unknown;
        }
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(key), QString(c), Qt::NoModifier);
        edit->setFocus();
    }
    QCOMPARE(edit->text(), field == QLatin1String("Asl_txt") ? expectedInAsl : expected);
}

void Form1WindowTest::controlCharactersAreDiscarded_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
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
void Form1WindowTest::controlCharactersAreDiscarded() {
    QFETCH(QString, field);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, keyText);
    QLineEdit* edit = prepareField(window.get(), field);
    QVERIFY(edit);
    QTest::keyClicks(edit, QStringLiteral("12"));
    QCOMPARE(edit->text(), QStringLiteral("12"));
    edit->setSelection(1, 1);
    QApplication::clipboard()->setText(QStringLiteral("34"));
    bool returnPressed = false;
    connect(edit, &QLineEdit::returnPressed, this, [&] { returnPressed = true; });

    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(key), keyText,
                        Qt::KeyboardModifiers(modifiers));

    QCOMPARE(edit->text(), QStringLiteral("12"));
    QCOMPARE(edit->selectedText(), QStringLiteral("2"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("34"));
    QVERIFY(!returnPressed);
}

void Form1WindowTest::editingKeysKeepTheirEffect_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("keyText");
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
        const bool sideLobe = qstrcmp(field, "Asl_txt") == 0;
        for (const Case& c : cases) {
            // The side-lobe field takes the minus sign.
            const bool typesMinus = sideLobe && c.key == Qt::Key_Minus;
            QTest::addRow("%s: %s", field, c.name)
                << QString::fromLatin1(field) << int(c.key) << int(c.modifiers) << c.text
                << c.cursor << c.selection << (typesMinus ? QStringLiteral("12345-") : c.after)
                << (typesMinus ? 6 : c.cursorAfter) << c.clipboard;
        }
    }
}

// Only typed characters meet the filter: the editing keys keep their effect whatever control
// character the platform attaches to them.
void Form1WindowTest::editingKeysKeepTheirEffect() {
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
    if (selection > 0) {
        edit->setSelection(cursor, selection);
    } else {
        edit->setCursorPosition(cursor);
    }
    QApplication::clipboard()->setText(QStringLiteral("34"));

    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(key), keyText,
                        Qt::KeyboardModifiers(modifiers));

    QCOMPARE(edit->text(), text);
    QCOMPARE(edit->cursorPosition(), cursorAfter);
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
}

void Form1WindowTest::pasteIsNotFiltered() {
    for (const char* field : kNumberFields) {
        QLineEdit* edit = prepareField(window.get(), QString::fromLatin1(field));
        QApplication::clipboard()->setText(QStringLiteral("abc -1"));
        // What the context menu's Paste does.
        edit->paste();
        QCOMPARE(edit->text(), QStringLiteral("abc -1"));
    }
}

// The fields refuse Ctrl+Z, Ctrl+V, Ctrl+A and the like, so their menu shows no such hint; its
// actions still work.
void Form1WindowTest::contextMenuPromisesNoRefusedKeys() {
    const QStringList expected = {"&Undo",  "&Redo",  "Cu&t",      "&Copy",
                                  "&Paste", "Delete", "Select All"};
    for (const char* name : kNumberFields) {
        QLineEdit* edit = prepareField(window.get(), QString::fromLatin1(name));
        QTest::keyClicks(edit, QStringLiteral("12"));
        const QPoint at = edit->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit->mapToGlobal(at));
        QApplication::sendEvent(edit, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY2(menu, name);
        QStringList texts;
        QAction* selectAll = nullptr;
        for (QAction* action : menu->actions()) {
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
        menu->close();
    }
}

void Form1WindowTest::frequencyChoices_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("range");
    QTest::addColumn<bool>("frequencyShown");
    QTest::addColumn<QString>("frequencyText");
    const auto steps = [](const char* list) { return QString::fromLatin1(list).split(' '); };
    QTest::newRow("100 - 400 MHz") << steps("radioButton1") << 1 << false << "";
    QTest::newRow("400 - 2 000 MHz") << steps("radioButton2") << 2 << true << "";
    QTest::newRow("2 000 - 300 000 MHz") << steps("radioButton3") << 3 << false << "";
    QTest::newRow("2 then 1") << steps("radioButton2 radioButton1") << 1 << false << "";
    QTest::newRow("2 then 3") << steps("radioButton2 radioButton3") << 3 << false << "";
    QTest::newRow("1 then 2") << steps("radioButton1 radioButton2") << 2 << true << "";
    QTest::newRow("3 then 2") << steps("radioButton3 radioButton2") << 2 << true << "";
    QTest::newRow("frequency kept while hidden")
        << steps("radioButton2 type:900 radioButton1") << 1 << false << "900";
    QTest::newRow("frequency shown again")
        << steps("radioButton2 type:900 radioButton1 radioButton2") << 2 << true << "900";
    QTest::newRow("frequency kept through range 3")
        << steps("radioButton2 type:1,8 radioButton3 radioButton2") << 2 << true << "1,8";
    QTest::newRow("chosen range clicked again")
        << steps("radioButton2 type:900 radioButton2") << 2 << true << "900";
}

void Form1WindowTest::frequencyChoices() {
    QFETCH(QStringList, steps);
    QFETCH(int, range);
    QFETCH(bool, frequencyShown);
    QFETCH(QString, frequencyText);
    auto* freq = control<QLineEdit>("freq");
    for (const QString& step : steps) {
        if (step.startsWith(QLatin1String("type:"))) {
            QTest::keyClicks(freq, step.mid(5));
        } else {
            clickControl(control(step));
        }
    }
    QCOMPARE(decision.frequencyRange, range);
    for (const char* name : {"freq", "freq_txt", "label8"}) {
        QVERIFY2(control(name)->isVisible() == frequencyShown, name);
    }
    QCOMPARE(freq->isEnabled(), frequencyShown);
    QCOMPARE(freq->text(), frequencyText);
    QCOMPARE(decision.accessibilityCategory, 0);
    QCOMPARE(decision.directivityCategory, 0);
}

void Form1WindowTest::errorMessageIsAModalErrorBox() {
    log.reset();
    k52::showError(window.get(), QStringLiteral("Choose frequency range"));
    QCOMPARE(watch->closed.size(), 1);
    const ModalWatch::Modal box = watch->closed.takeFirst();
    QVERIFY(box.isMessageBox);
    QCOMPARE(box.title, QStringLiteral("Error"));
    QCOMPARE(box.text, QStringLiteral("Choose frequency range"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

QTEST_MAIN(Form1WindowTest)
#include "form1_window_test.moc"
