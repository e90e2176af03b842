// SPDX-License-Identifier: Apache-2.0
#include "tests/app/windowtesting.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <initializer_list>

// Drives the calculator window through real mouse and key events and holds the set-up and teardown
// shared by its test classes. A fixture builds a fresh window for each test function; enter() then
// clicks choices and types values through clickControl() and typeInto(), both of which bring the
// control's tab page forward first. Meanwhile ModalWatch polls on a timer, recording and closing
// modal windows, and the fixtures' cleanup() fails the test if its list is not empty. Settings
// paths are redirected before the first window is built.
ModalWatch::ModalWatch() {
    connect(&timer_, &QTimer::timeout, this, &ModalWatch::check);
    // The timer also fires inside the nested event loop of a modal exec(), so a test call blocked
    // there gets to return.
    timer_.start(20);
}

void ModalWatch::check() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) {
        return;
    }
    Modal seen{modal->windowTitle(), {}, false, QMessageBox::NoIcon, {}, Qt::AutoText};
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        seen.text = box->text();
        seen.isMessageBox = true;
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        seen.textFormat = box->textFormat();
    }
    // Recorded before closing, while the details can still be read. Each tick handles one modal,
    // so stacked ones go on later ticks.
    closed.append(seen);
    modal->close();
}

void showPageOf(QWidget* control) {
    // Climbs until the parent is a stacked widget, which makes w the page itself. QTabWidget keeps
    // its pages in such a stack, hence the check one level higher. Only the innermost stack
    // counts; a control outside any tab changes nothing.
    for (QWidget* w = control; w != nullptr; w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (stack != nullptr) {
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
                tabs->setCurrentWidget(w);
            }
            break;
        }
    }
}

void clickControl(QWidget* control, QPoint at) {
    showPageOf(control);
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier,
                      at == QPoint(-1, -1) ? control->rect().center() : at);
}

WindowUnderTest::WindowUnderTest() {
    window.show();
    exposed_ = QTest::qWaitForWindowExposed(&window);
}

QMap<QString, QString> entryValues(const QString& values) {
    QMap<QString, QString> byField;
    for (const QString& item : values.split(' ', Qt::SkipEmptyParts)) {
        // Splits at the first equals sign: "freq=900" gives freq and 900. Without one, indexOf()
        // returns -1 and the whole item becomes both key and value. A repeated field keeps its
        // last value.
        const qsizetype equals = item.indexOf('=');
        byField.insert(item.left(equals), item.mid(equals + 1));
    }
    return byField;
}

namespace {

void clickChoice(WindowUnderTest& w, const char* prefix, int number) {
    if (number == 0) {
        return;
    }
    const QString name = QString::fromLatin1(prefix) + QString::number(number);
    QWidget* button = w.control(name);
    // A failed check returns from this helper only; the caller carries on, with the test already
    // marked as failed.
    QVERIFY2(button, qPrintable(name));
    clickControl(button);
}

void typeValues(WindowUnderTest& w, QMap<QString, QString>& values,
                std::initializer_list<const char*> fields) {
    for (const char* name : fields) {
        const auto value = values.find(QString::fromLatin1(name));
        if (value == values.end()) {
            continue;
        }
        auto* field = w.control<QLineEdit>(value.key());
        QVERIFY2(field->isEnabled() && !field->isHidden(), name);
        typeInto(field, *value);
        // Typed values leave the map, so whatever remains at the end of enter() was never typed.
        values.erase(value);
    }
}

} // namespace

// Choices and typing alternate because a field must already be enabled when typeValues() reaches
// it.
void enter(WindowUnderTest& w, const Entry& entry) {
    QMap<QString, QString> values = entryValues(entry.values);
    clickChoice(w, "radioButton", entry.range);
    typeValues(w, values, {"freq"});
    clickChoice(w, "acc", entry.category);
    typeValues(w, values, {"h_txt", "h2_txt", "a_txt", "d_txt"});
    clickChoice(w, "dir_", entry.directivity);
    typeValues(w, values, {"Obw_txt", "Asl_txt", "Alpha_txt"});
    QVERIFY2(values.isEmpty(), qPrintable("not number fields: " + values.keys().join(' ')));
}

void typeInto(QLineEdit* field, const QString& text) {
    showPageOf(field);
    field->setFocus();
    field->selectAll();
    if (text.isEmpty()) {
        // Typing an empty string sends no keys, so the selected text has to be deleted explicitly.
        QTest::keyClick(field, Qt::Key_Backspace);
    } else {
        QTest::keyClicks(field, text);
    }
    QCOMPARE(field->text(), text);
}

void pasteInto(QLineEdit* field, const QString& text) {
    showPageOf(field);
    field->setFocus();
    field->selectAll();
    QApplication::clipboard()->setText(text);
    field->paste();
}

void pressShowResults(WindowUnderTest& w) {
    clickControl(w.control(QStringLiteral("button1")));
}

void addButtonPressKeyRows() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

QStringList resultTexts(const WindowUnderTest& w) {
    return {w.control<QLineEdit>(QStringLiteral("textBox1"))->text(),
            w.control<QLineEdit>(QStringLiteral("textBox2"))->text()};
}

// previous_ is constructed first, as the default locale still in place.
DefaultLocale::DefaultLocale(const QLocale& locale) {
    QLocale::setDefault(locale);
}

DefaultLocale::~DefaultLocale() {
    // Nested instances must end in reverse order, or an outer locale is not restored correctly.
    QLocale::setDefault(previous_);
}

void ResultsTestCase::initTestCase() {
    QVERIFY(settingsFolder.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    // The window finds its settings file as QSettings would, from the configuration folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settingsFolder.path()));
    english_.emplace(QLocale(QLocale::English, QLocale::UnitedStates));
}

void ResultsTestCase::cleanupTestCase() {
    english_.reset();
}

void ResultsTestCase::init() {
    w = std::make_unique<WindowUnderTest>();
    QVERIFY(w->exposed());
}

void ResultsTestCase::cleanup() {
    // Read before the reset, since the watch is destroyed along with w; checking afterwards means
    // the window is gone even when the test fails.
    const bool strayModal = !w->watch.closed.isEmpty();
    w.reset();
    QVERIFY2(!strayModal, "a modal window was opened");
}

void WindowTestCase::initTestCase() {
    QVERIFY(settingsFolder.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    // The window finds its settings file as QSettings would, from the configuration folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settingsFolder.path()));
}

void WindowTestCase::init() {
    // The watch and dialog answers exist before the window loads, and cleanup() destroys the
    // window before them.
    watch = std::make_unique<ModalWatch>();
    dialogs = std::make_unique<DialogAnswers>();
    // Left over from an earlier window; loading the new one must reset it.
    decision = {2, 3, 1};
    window = std::make_unique<Form1>(k52::defaultSketchFolders(), nullptr,
                                     Form1::Building::afterFirstFrame);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void WindowTestCase::cleanup() {
    window.reset();
    dialogs.reset();
    QVERIFY2(watch->closed.isEmpty(), "a modal window was opened");
    watch.reset();
}
