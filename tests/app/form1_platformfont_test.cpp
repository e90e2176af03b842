// SPDX-License-Identifier: Apache-2.0
// The desktop's font may change while the program runs; message boxes, menus and tooltips opened
// after the change must take the new font, as in any program that leaves the application's font
// to the platform. The platform's font is changed here the way a desktop change arrives: the
// platform theme answers with another system font and a theme change is delivered.
#include "tests/app/windowtesting.h"

#include <QApplication>
#include <QFont>
#include <QMessageBox>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformtheme.h>
#include <QtGui/qpa/qwindowsysteminterface.h>

namespace {

// The platform's theme with another system font; everything else is the platform's own.
class ThemeWithSystemFont : public QPlatformTheme {
public:
    ThemeWithSystemFont(const QPlatformTheme* platform, const QFont& font)
        : platform_(platform), font_(font) {}
    const QFont* font(Font type) const override {
        return type == SystemFont ? &font_ : platform_ != nullptr ? platform_->font(type) : nullptr;
    }
    const QPalette* palette(Palette type) const override {
        return platform_ != nullptr ? platform_->palette(type) : nullptr;
    }
    QVariant themeHint(ThemeHint hint) const override {
        return platform_ != nullptr ? platform_->themeHint(hint) : QPlatformTheme::themeHint(hint);
    }

private:
    const QPlatformTheme* platform_;
    QFont font_;
};

void deliverThemeChange() {
    QWindowSystemInterface::handleThemeChange();
    QWindowSystemInterface::flushWindowSystemEvents();
}

// The desktop's font changed to `font` for as long as it lives.
class DesktopFontChange {
public:
    explicit DesktopFontChange(const QFont& font)
        : platform_(QGuiApplicationPrivate::platform_theme), changed_(platform_, font) {
        QGuiApplicationPrivate::platform_theme = &changed_;
        deliverThemeChange();
    }
    ~DesktopFontChange() {
        QGuiApplicationPrivate::platform_theme = platform_;
        deliverThemeChange();
    }
    DesktopFontChange(const DesktopFontChange&) = delete;
    DesktopFontChange& operator=(const DesktopFontChange&) = delete;

private:
    QPlatformTheme* platform_;
    ThemeWithSystemFont changed_;
};

} // namespace

class Form1PlatformFontTest : public QObject {
    Q_OBJECT

private slots:
    void messageBoxFollowsTheDesktopFont();
};

// Run in a process of its own: once any code sets the application's font, Qt stops following
// the platform's for the rest of the process.
void Form1PlatformFontTest::messageBoxFollowsTheDesktopFont() {
    const WindowUnderTest w;
    QVERIFY(w.exposed());
    QFont desktop(QStringLiteral("DejaVu Serif"));
    desktop.setPointSize(17);
    QVERIFY(QApplication::font() != desktop);
    {
        const DesktopFontChange change(desktop);
        QCOMPARE(QApplication::font(), desktop);
        const QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"),
                              QStringLiteral("Insert h value"));
        QCOMPARE(box.font(), desktop);
    }
    QVERIFY(QApplication::font() != desktop);
}

QTEST_MAIN(Form1PlatformFontTest)
#include "form1_platformfont_test.moc"
