// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QList>
#include <QLocale>
#include <QMap>
#include <QMessageBox>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include "app/window/form1.h"
#include "tests/app/dialoganswers.h"

#include <memory>
#include <optional>

class QLineEdit;
class QWidget;

// Closes any modal window that opens while it lives and remembers what it was, so that a test
// which opens one by mistake fails instead of waiting for a user.
class ModalWatch : public QObject {
    Q_OBJECT

public:
    struct Modal {
        QString title;
        QString text;
        bool isMessageBox = false;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        Qt::TextFormat textFormat = Qt::AutoText; // of a message box's text
    };

    ModalWatch();
    QList<Modal> closed;

private:
    void check();
    QTimer timer_;
};

// Selects the tab page that holds the control.
void showPageOf(QWidget* control);

// Selects the tab page that holds the control, then clicks it as a user would: at the given
// point, or in its middle.
void clickControl(QWidget* control, QPoint at = QPoint(-1, -1));

// A freshly loaded window, shown, with its dialogs answered (or failing the test) and any other
// modal closed.
class WindowUnderTest {
public:
    WindowUnderTest();

    template <typename T = QWidget> T* control(const QString& name) const {
        return window.findChild<T*>(name);
    }
    bool exposed() const { return exposed_; }

    // Destroyed in reverse order: the window first, the watch last.
    ModalWatch watch;
    DialogAnswers dialogs;
    // Built as the program builds it: what the first frame does not show, after that frame.
    Form1 window{k52::defaultSketchFolders(), nullptr, Form1::Building::afterFirstFrame};

private:
    bool exposed_ = false;
};

// What a user enters: the frequency range, accessibility category and directivity to click
// (0 leaves that choice alone) and "field=text" items separated by spaces, each typed on its
// page after the choice that enables the field.
struct Entry {
    int range = 0;
    int category = 0;
    int directivity = 0;
    QString values;
};
Q_DECLARE_METATYPE(Entry)

// The values of an entry by field name.
QMap<QString, QString> entryValues(const QString& values);

// Clicks the choices and types the values as a user would; the test fails if a field is not
// open for typing or the key filter refuses any of its characters.
void enter(WindowUnderTest& w, const Entry& entry);

// Replaces a field's text as a user does: select all, then type (an empty text erases it).
void typeInto(QLineEdit* field, const QString& text);

// Replaces a field's text with the context menu's Select All and Paste, which the key filter
// does not see.
void pasteInto(QLineEdit* field, const QString& text);

// Clicks "Show results" on the Result page.
void pressShowResults(WindowUnderTest& w);

// Data rows ("key", "modifiers") of the keys that press a focused button: Space, Return and
// keypad Enter.
void addButtonPressKeyRows();

// The general-public and occupational result texts.
QStringList resultTexts(const WindowUnderTest& w);

// Makes the locale the default one, which the window formats results in, while it lives.
class DefaultLocale {
public:
    explicit DefaultLocale(const QLocale& locale);
    ~DefaultLocale();
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;

private:
    QLocale previous_;
};

// The fixture of the test classes that press "Show results": every test function gets a freshly
// loaded window, and results are shown in the English format unless the test sets another. The
// user's settings live in a temporary folder, never in the real configuration folder.
class ResultsTestCase : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

protected:
    std::unique_ptr<WindowUnderTest> w;

    QTemporaryDir settingsFolder;

private:
    std::optional<DefaultLocale> english_;
};

// The fixture of the test classes that look at the window itself: every test function gets a
// freshly loaded window, shown, with its dialogs answered and any other modal closed; the
// user's settings live in a temporary folder.
class WindowTestCase : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

protected:
    QTemporaryDir settingsFolder;

    template <typename T = QWidget> T* control(const QString& name) const {
        return window->findChild<T*>(name);
    }

    std::unique_ptr<ModalWatch> watch;
    std::unique_ptr<DialogAnswers> dialogs;
    std::unique_ptr<Form1> window;
};
