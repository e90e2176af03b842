// SPDX-License-Identifier: Apache-2.0
// The window as a whole: its size, pages, placement, stacking, tab order, accessible names,
// embedded pictures and its message box.

#include "app/widgets/picturebox.h"
#include "app/window/form1.h"
#include "app/window/windowresources.h"
#include "tests/app/windowtesting.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

// Checks the finished window from outside: controls are looked up by object name, and their state,
// geometry, text and accessible names are compared with literal values. Rows filled in by a slot
// ending in _data reach the test of the same name through QFETCH, and Qt Test runs that test once
// for each row. Most checks read the window supplied by the base class together with its decision
// state. Tests about construction, first painting or the application font build a Form1 of their
// own, so the moment of building is under their control. A failed QCOMPARE or QVERIFY returns from
// the slot at once, so global state has to be restored before the check that depends on it.
class Form1WindowTest : public WindowTestCase {
    Q_OBJECT

private slots:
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
    void everyControlIsNamed();
    void fieldsAreAnnouncedByTheirLabels_data();
    void fieldsAreAnnouncedByTheirLabels();
    void embeddedResources_data();
    void embeddedResources();
    void logosStretchedToTheirBoxes();
    void windowShowsTheProgramIcon();
    void ownerNoticeNamesTheLicence();
    void applicationFontIsLeftAsItWas();
    void restIsBuiltRightAfterTheFirstFrame();

    void errorMessageIsAModalErrorBox();
};

void Form1WindowTest::windowIsFixedAt792x573() {
    QCOMPARE(window->windowTitle(), QStringLiteral("ITU-T K.52 calculator v 1.0"));
    QCOMPARE(window->size(), QSize(792, 573));
    // Equal minimum and maximum sizes are what fix the window. The resize below asks for 900 x 700
    // and Qt clamps it to these bounds, so the size read back is still 792 x 573.
    QCOMPARE(window->minimumSize(), QSize(792, 573));
    QCOMPARE(window->maximumSize(), QSize(792, 573));
    window->resize(900, 700);
    QCOMPARE(window->size(), QSize(792, 573));
}

void Form1WindowTest::pagesInOrder_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    // Qt Test turns a plain string literal into a QString for the row, so literals can fill a
    // column declared as QString. The values must follow the order of the addColumn calls.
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
    // The numbers here and at the end of the test belong together: a page 778 wide at x = 4 leaves
    // 4 on the right of 786, and 537 high at y = 22 leaves 4 below of 563. A change to one
    // rectangle needs the other changed too.
    QCOMPARE(tabs->geometry(), QRect(0, 0, 786, 563));
    QCOMPARE(tabs->count(), 4);
    QCOMPARE(tabs->tabText(index), name);
    QWidget* page = tabs->widget(index);
    QCOMPARE(page->objectName(), name);
    // The page is made current before it is measured, so its geometry is read as laid out on
    // screen. A page's parent is the stack inside the tab widget, hence mapTo() to express its
    // origin in the tab widget's coordinates.
    tabs->setCurrentIndex(index);
    QCOMPARE(QRect(page->mapTo(tabs, QPoint(0, 0)), page->size()), QRect(4, 22, 778, 537));
}

void Form1WindowTest::startState() {
    // Zero in all three fields goes with no radio button being checked, which the loop below
    // confirms. findChildren() searches recursively, so buttons on the pages not shown are
    // included.
    QCOMPARE(decision.frequencyRange, 0);
    QCOMPARE(decision.accessibilityCategory, 0);
    QCOMPARE(decision.directivityCategory, 0);
    QCOMPARE(control<QTabWidget>("tabControl1")->currentIndex(), 0);
    for (const QRadioButton* button : window->findChildren<QRadioButton*>()) {
        QVERIFY2(!button->isChecked(), qPrintable(button->objectName()));
    }
    auto* freq = control<QLineEdit>("freq");
    // isHidden() is true for a control hidden in its own right, not for one that merely sits on an
    // unselected page. That matters for label3 and label4 on the second page, where a test of
    // isVisible() alone would prove nothing about them.
    QVERIFY(freq->isHidden());
    QVERIFY(freq->isEnabled());
    QVERIFY(control("freq_txt")->isHidden());
    QVERIFY(control("label8")->isHidden());
    QVERIFY(control("label3")->isHidden());
    QVERIFY(control("label4")->isHidden());
    QVERIFY(control("h_txt")->isEnabled());
    // The name doubles as the failure message, so a failing run tells which field was found
    // enabled.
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
    // Each name serves twice, as the tag of the row in the test output and as the object name the
    // test looks up. The rectangle is x, y, width, height.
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
    // pos() is relative to the control's parent, so the x and y of a row count from the container
    // holding the control and not from the window.
    QCOMPARE(widget->pos(), geometry.topLeft());
    if (!autoSize) {
        QCOMPARE(widget->size(), geometry.size());
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        // isNull() tells the QString() of a row from an empty literal: a row giving \"\" would
        // demand an empty text, while a null one skips the comparison.
        if (!text.isNull()) {
            QCOMPARE(label->text(), text);
        }
        // boundingRect() takes alignment and wrapping in one int. With wrapping, a text too long
        // for its label grows downwards past the box, for instance beyond the 110 pixels of
        // label7; without it, the text grows sideways. Either way the needed rectangle is no
        // longer contained in the label's.
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect needed = label->fontMetrics().boundingRect(label->rect(), flags, label->text());
        QVERIFY2(label->rect().contains(needed), qPrintable(name + " clips its text"));
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        if (!text.isNull()) {
            QCOMPARE(button->text(), text);
        }
        // The size hint covers the indicator as well as the text, so a width below it would cut
        // the caption. Buttons with a fixed design size, such as acc1, are held to the exact size
        // above instead.
        if (autoSize) {
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(name));
        }
    }
}

// The texts of the pages the first frame does not show are sized after it; a page shown before
// that frame (here: in a window never shown) must have its texts sized all the same.
void Form1WindowTest::textsFitOnAPageShownBeforeTheFirstFrame() {
    // Built on its own and not taken from the shared window, because it must never have been
    // shown: without a paint event, nothing that waits for the first frame can have run.
    const Form1 unshown;
    auto* tabs = unshown.findChild<QTabWidget*>(QStringLiteral("tabControl1"));
    // Page 0 is left out because it is current from the start, so selecting it would not change
    // pages. For the others the switch has to come before the measuring, as the sizing under test
    // must have happened by the time setCurrentIndex() returns.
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
    // Each point lies where two rectangles of controlPlacement_data() overlap. For acc2 over acc1,
    // acc1 covers y from 51 up to 140 and acc2 begins at 128, so y = 134 is inside both. When a
    // control is moved or resized, its point here must be checked again.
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
    // childAt() takes page coordinates and returns the topmost child at the point. Qt by default
    // stacks a later sibling above an earlier one, so the order asked for here does not come about
    // by itself, and adding controls without regard to stacking would break it.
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
    // The focus chain is a ring without a first element, so the walk begins at the control that
    // heads the expected list and ends on coming back to it. Starting elsewhere would give the
    // same ring rotated, and the comparison would fail.
    QWidget* start = control("radioButton1");
    QWidget* w = start;
    do {
        // The chain also holds labels, containers and controls outside the list, which are passed
        // over, so adding another control does not break the test. A listed control that loses its
        // tab focus drops out of the result and makes it fail.
        if ((w->focusPolicy() & Qt::TabFocus) && expected.contains(w->objectName())) {
            chain.append(w->objectName());
        }
        w = w->nextInFocusChain();
    } while (w != start);
    QCOMPARE(chain, expected);
}

// A screen reader names every control of the pages, those added later included: a field by its
// label or its own accessible name, a button by its text.
void Form1WindowTest::everyControlIsNamed() {
    const auto* tabs = control<QTabWidget>("tabControl1");
    int controls = 0;
    for (int page = 0; page < tabs->count(); ++page) {
        for (QWidget* widget : tabs->widget(page)->findChildren<QWidget*>()) {
            // A widget with a focus proxy hands its focus on to another widget, so it is not a
            // stop of its own that needs a name.
            if (!(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy() != nullptr) {
                continue;
            }
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            QVERIFY(accessible);
            // The name is trimmed first, so one made of blanks counts as missing. The message adds
            // the class name because a widget may have no object name to identify it by.
            QVERIFY2(!accessible->text(QAccessible::Name).trimmed().isEmpty(),
                     qPrintable(widget->objectName() + QStringLiteral(" (") +
                                QString::fromLatin1(widget->metaObject()->className()) +
                                QStringLiteral(")")));
            ++controls;
        }
    }
    // Guards against a loop that passes because it found nothing to check. The 21 equals the
    // number of controls listed in tabOrder(); the comparison is a lower bound, so more controls
    // may be added.
    QVERIFY(controls >= 21);
}

void Form1WindowTest::fieldsAreAnnouncedByTheirLabels_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("label");
    // The columns are the field and then the label that names it. The tag is only for the test
    // output.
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
    // The buddy link is what ties a label to its field: Qt takes a field's accessible name from
    // the label that has it as buddy.
    QCOMPARE(labelWidget->buddy(), fieldWidget);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(fieldWidget);
    QVERIFY(accessible);
    // An accessible name set on the field itself would take precedence over the label's text, so
    // equality also shows that no differing name has been set.
    QCOMPARE(accessible->text(QAccessible::Name), labelWidget->text());
}

void Form1WindowTest::embeddedResources_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shownBy");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    // The columns are the key of the stored text, the control that shows it, and the first and
    // last words expected.
    QTest::newRow("acc1") << "acc1.Text"
                          << "acc1"
                          << "Antenna is installed on an inaccessible"
                          << "above the structure.";
    QTest::newRow("acc2") << "acc2.Text"
                          << "acc2"
                          << "Antenna is installed at ground level"
                          << "constraint h > 3 m.";
    // This text opens with the same words as acc2, so it is the ending that tells the two apart if
    // they are ever swapped.
    QTest::newRow("acc3") << "acc3.Text"
                          << "acc3"
                          << "Antenna is installed at ground level"
                          << "direction of propagation.";
    // The multiplication sign lies outside ASCII, so this row also fails if the stored text is
    // read in the wrong encoding.
    QTest::newRow("acc4") << "acc4.Text"
                          << "acc4"
                          << "Antenna is installed on a structure"
                          << "size a \u00D7 b in front of the antenna.";
    // The closing CR LF is part of the expected text. Trimming the string or converting its line
    // ends while loading would fail this row.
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
    // Start and end pin only the edges of the text; this comparison covers the whole of it against
    // what is on screen. A row's control has to be a QLabel or a button, since the second cast is
    // used without a check for null.
    if (auto* label = qobject_cast<QLabel*>(shower)) {
        QCOMPARE(label->text(), text);
    } else {
        QCOMPARE(qobject_cast<QAbstractButton*>(shower)->text(), text);
    }
}

void Form1WindowTest::windowShowsTheProgramIcon() {
    const QIcon icon = window->windowIcon();
    QVERIFY(!icon.isNull());
    // QIcon may return a smaller pixmap than requested but does not enlarge one, so getting the
    // full 32 x 32 shows that the icon holds a picture of at least that size.
    QCOMPARE(icon.pixmap(QSize(32, 32)).toImage().size(), QSize(32, 32));
    QCOMPARE(icon.pixmap(QSize(16, 16)).toImage().size(), QSize(16, 16));
}

// Building a window leaves the application's font as it was, for message boxes, menus and
// tooltips.
void Form1WindowTest::applicationFontIsLeftAsItWas() {
    const QFont before = QApplication::font();
    // The font set here must differ from what a window would choose for itself; otherwise a
    // constructor that replaced the application font could go unnoticed.
    QFont distinct(QStringLiteral("DejaVu Serif"));
    distinct.setPointSize(17);
    QApplication::setFont(distinct);
    const Form1 another;
    const QFont after = QApplication::font();
    // The old font is put back before the comparison, because a failing QCOMPARE leaves the
    // function at once and the tests after it would run with the 17 point font.
    QApplication::setFont(before);
    QCOMPARE(after, distinct);
}

// The program's window builds before its first frame only what that frame shows, no line edit
// among it, and the rest as soon as the frame is painted.
void Form1WindowTest::restIsBuiltRightAfterTheFirstFrame() {
    Form1 program(k52::defaultSketchFolders(), nullptr, Form1::Building::afterFirstFrame);
    // These three checks must precede show(), while no frame can have been painted. radioButton2
    // is on the first page and so already exists; acc1 is on the second and must not.
    QVERIFY(program.findChildren<QLineEdit*>().isEmpty());
    QVERIFY(program.findChild<QRadioButton*>(QStringLiteral("radioButton2")) != nullptr);
    QVERIFY(program.findChild<QRadioButton*>(QStringLiteral("acc1")) == nullptr);
    program.show();
    // Runs the event loop until the window is exposed, which gives the painting and the building
    // after it a chance to happen. Nothing processes events between here and the checks below, so
    // the rest must be in place when this returns.
    QVERIFY(QTest::qWaitForWindowExposed(&program));
    // A window built with the default arguments serves as the yardstick, which avoids a fixed
    // widget count that each new control would make out of date.
    const Form1 whole;
    for (const QString& name : {QStringLiteral("freq"), QStringLiteral("h_txt"),
                                QStringLiteral("Obw_txt"), QStringLiteral("eirpField")}) {
        QVERIFY2(program.findChild<QLineEdit*>(name) != nullptr, qPrintable(name));
    }
    // Equal totals catch both a control left out by the delayed building and one built twice,
    // which the lookups by name above would not show.
    QCOMPARE(program.findChildren<QWidget*>().size(), whole.findChildren<QWidget*>().size());
    QVERIFY(!program.windowIcon().isNull());
}

// The logos are stored at the size they are shown, so that nothing is scaled when the window
// first paints; a high-density screen (app.form1_window_test.hidpi) gets twice the pixels.
void Form1WindowTest::logosStretchedToTheirBoxes() {
    const std::pair<const char*, QSize> logos[] = {{"pictureBox3", QSize(59, 58)},
                                                   {"pictureBox4", QSize(153, 58)}};
    // Any ratio above 1 asks for the double-size picture, so 1.5 gives a density of 2 as well, and
    // the 153 x 58 logo is then expected with 306 x 116 pixels.
    const int density = qApp->devicePixelRatio() > 1.0 ? 2 : 1;
    for (const auto& [name, size] : logos) {
        auto* box = control<PictureBox>(name);
        QCOMPARE(box->image().size(), size * density);
        // Pixels divided by the picture's own ratio must give back the box size. A picture of 306
        // x 116 pixels that did not carry the ratio 2 would report 306 x 116 here and fail.
        QCOMPARE(box->image().deviceIndependentSize().toSize(), size);
        QCOMPARE(box->size(), size);
        // Both sides are turned into QImage so that the comparison is of the pixels themselves.
        QCOMPARE(box->image().toImage(),
                 k52::windowImage(QString::fromLatin1(name) + ".Image").toImage());
        QCOMPARE(box->sizeMode(), PictureBox::SizeMode::StretchImage);
    }
}

// The notice keeps its design box of 116 x 13; the tooltip gives it in full.
void Form1WindowTest::ownerNoticeNamesTheLicence() {
    auto* notice = control<QLabel>("label21");
    QVERIFY(notice->text().contains("Apache-2.0"));
    // The placement table lists this label as auto-size and so checks its position only; the upper
    // bounds on its size are enforced here.
    QVERIFY2(notice->width() <= 116 && notice->height() <= 13,
             qPrintable(QStringLiteral("%1 x %2").arg(notice->width()).arg(notice->height())));
    QVERIFY(notice->toolTip().contains("k52-calculator authors"));
    QVERIFY(notice->toolTip().contains("Apache License, Version 2.0"));
}

void Form1WindowTest::errorMessageIsAModalErrorBox() {
    dialogs.reset();
    k52::showError(window.get(), QStringLiteral("Choose frequency range"));
    // The record is read straight after the call, so the box must have been opened and closed
    // again before showError() returned.
    QCOMPARE(watch->closed.size(), 1);
    // takeFirst() removes the record as well as returning it, so the list is empty again
    // afterwards.
    const ModalWatch::Modal box = watch->closed.takeFirst();
    QVERIFY(box.isMessageBox);
    QCOMPARE(box.title, QStringLiteral("Error"));
    QCOMPARE(box.text, QStringLiteral("Choose frequency range"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    // QCOMPARE needs the same type on both sides, so the single button is wrapped in the flags
    // type. The equality also rules out any further button beside OK.
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

// Supplies main() with a QApplication, which widgets need before they can be created. The moc file
// is included after it because a class with Q_OBJECT defined in a .cpp file needs its generated
// code in the same translation unit.
QTEST_MAIN(Form1WindowTest)
#include "form1_window_test.moc"
