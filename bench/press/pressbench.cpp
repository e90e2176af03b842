// SPDX-License-Identifier: Apache-2.0
// The press, click to pixels: the calculator's window, built as the program builds it, with the
// worked example entered and the Result page on show, pressed again and again on "Show results".
// Between presses h alternates between two values, so that every press paints other figures;
// each press is checked to have changed the result box's pixels and shown the figures of its
// inputs, so that a press that paints nothing new fails instead of timing a no-op.
//
//   k52-press-bench [--presses N] [--warmup N] [--timeout SECONDS]
//
// On X11 (under Xvfb) a second connection to the X server clicks with XTest, the way a pointer
// does: the press, its pressed look painted and the window quiet again, then the release, which
// is the click. The time runs from sending the release to the X server's report (DAMAGE, raw
// rectangles) that the window's pixels under the general-public result box have changed: the
// frame with the new figures has reached the server's framebuffer, not merely the window's
// backing store. The frames of the button's own looks are not the ones timed: a released
// button paints and flushes its look at once, before it signals, and the results come in the
// frame after. On the offscreen platform there is no server: the click is a release event sent
// to the button and the time runs to the end of the event that painted the result box and
// flushed the backing store.
//
// Inside the program each press is split at the release's arrival at the button, the end of the
// button's own frame, the end of the slots of "Show results" (reading, checking, computing,
// formatting, the site check), the start of the results' painting and the end of its flush.
// Every wait has a time limit; a failure prints a message and ends with status 2.

#include "app/window/form1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/select.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

// Last: Xlib's macros (None, Bool, Status) would clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "k52-press-bench: %s\n", why.c_str());
    std::fflush(stderr);
    std::_Exit(2);
}

double ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Options {
    int presses = 31;
    int warmup = 5;
    double timeoutSeconds = 5.0;
};

Options readOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) {
            fail("usage: k52-press-bench [--presses N] [--warmup N] [--timeout SECONDS]");
        }
        const char* value = argv[++i];
        if (option == "--presses") {
            options.presses = std::atoi(value);
        } else if (option == "--warmup") {
            options.warmup = std::atoi(value);
        } else if (option == "--timeout") {
            options.timeoutSeconds = std::atof(value);
        } else {
            fail("unknown option " + option);
        }
    }
    if (options.presses < 1 || options.warmup < 0 || options.timeoutSeconds <= 0.0) {
        fail("--presses must be at least 1, --warmup at least 0, --timeout above 0");
    }
    return options;
}

Clock::duration limitOf(const Options& options) {
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(options.timeoutSeconds));
}

// The moments of one press inside the program, as the window's own events see them.
struct Moments {
    std::optional<Clock::time_point> release;  // the release reached the button
    std::optional<Clock::time_point> released; // the button has repainted itself, released
    std::optional<Clock::time_point> slotsEnd; // every slot of the click has returned
    std::optional<Clock::time_point> paint;    // the result box starts to paint
    std::optional<Clock::time_point> flushEnd; // the event that painted it has returned
};

// Records the moments of the press under way; armed for the timed release only.
class PressWatch : public QObject {
public:
    PressWatch(QPushButton* button, QLineEdit* resultBox) : resultBox_(resultBox) {
        button->installEventFilter(this);
        resultBox->installEventFilter(this);
        // A button repaints itself at once on its release, frame and flush, before it signals.
        connect(button, &QPushButton::released, this, [this] {
            if (armed_) {
                moments.released = Clock::now();
            }
        });
        // Connected after the window's own slots, so it runs once they have all returned.
        connect(button, &QPushButton::clicked, this, [this] {
            if (armed_) {
                moments.slotsEnd = Clock::now();
            }
        });
    }
    void arm() {
        moments = Moments{};
        armed_ = true;
    }
    void disarm() { armed_ = false; }
    Moments moments;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!armed_) {
            return false;
        }
        if (event->type() == QEvent::MouseButtonRelease && watched != resultBox_ &&
            !moments.release) {
            moments.release = Clock::now();
        } else if (event->type() == QEvent::Paint && watched == resultBox_ && moments.slotsEnd &&
                   !moments.paint) {
            moments.paint = Clock::now();
            // Runs once the event that paints the frame, and flushes it, has returned.
            QMetaObject::invokeMethod(
                this, [this] { moments.flushEnd = Clock::now(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QLineEdit* resultBox_;
    bool armed_ = false;
};

template <typename T> T* control(const QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) {
        fail(std::string("the window has no control ") + name);
    }
    return found;
}

// Runs the event loop until the condition holds; fails with the message at the time limit.
template <typename Condition>
void processUntil(Condition condition, Clock::duration limit, const char* what) {
    const auto deadline = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() > deadline) {
            fail(std::string("time-out: ") + what);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// Lets the window finish what it has to paint.
void settle() {
    QTest::qWait(30);
}

// What the offscreen platform holds of the window there: its flushed backing store.
QImage grabResultBox(const QWidget& window, QRect box) {
    return window.screen()
        ->grabWindow(window.winId(), box.x(), box.y(), box.width(), box.height())
        .toImage();
}

// The X side: a connection of its own, which clicks with XTest and watches the window's damage.
class XClicker {
public:
    XClicker(unsigned long window, QRect button, QRect resultBox, QPoint buttonOnRoot,
             Clock::duration limit)
        : window_(window), button_(button), resultBox_(resultBox), limit_(limit) {
        display_ = XOpenDisplay(nullptr);
        if (display_ == nullptr) {
            fail("cannot open a second connection to the X display");
        }
        XSetErrorHandler(onXError);
        int majorOpcode = 0;
        int errorBase = 0;
        int major = 0;
        int minor = 0;
        if (!XTestQueryExtension(display_, &majorOpcode, &errorBase, &major, &minor)) {
            fail("the X server has no XTEST extension");
        }
        if (!XDamageQueryExtension(display_, &damageEvent_, &errorBase)) {
            fail("the X server has no DAMAGE extension");
        }
        damage_ = XDamageCreate(display_, window_, XDamageReportRawRectangles);
        XTestFakeMotionEvent(display_, DefaultScreen(display_), buttonOnRoot.x(), buttonOnRoot.y(),
                             CurrentTime);
        XSync(display_, False);
        checkErrors();
    }
    ~XClicker() {
        XDamageDestroy(display_, damage_);
        XCloseDisplay(display_);
    }
    XClicker(const XClicker&) = delete;
    XClicker& operator=(const XClicker&) = delete;

    // Presses and waits until the pressed look is painted and the window is quiet, then
    // releases: returns the moment the release was sent and the moment the result box's
    // pixels were reported changed. Runs on a thread of its own while the window's thread
    // runs its event loop. An empty string is success, anything else the reason of a failure.
    std::string click(Clock::time_point& sent, Clock::time_point& painted, QImage& before,
                      QImage& after) {
        if (!waitQuiet()) {
            return "the window did not stop painting before the press";
        }
        XTestFakeButtonEvent(display_, 1, True, CurrentTime);
        XFlush(display_);
        if (!waitDamage(button_)) {
            return "no frame with the pressed button";
        }
        if (!waitQuiet()) {
            return "the window did not stop painting after the press";
        }
        before = grab();
        sent = Clock::now();
        XTestFakeButtonEvent(display_, 1, False, CurrentTime);
        XFlush(display_);
        if (!waitDamage(resultBox_)) {
            return "no frame with the result box after the release";
        }
        painted = Clock::now();
        after = grab();
        return unexpectedError();
    }

private:
    static std::string& errorText() {
        static std::string text;
        return text;
    }
    static int onXError(Display* display, XErrorEvent* error) {
        if (errorText().empty()) {
            char text[256];
            XGetErrorText(display, error->error_code, text, sizeof text);
            errorText() = "X error " + std::string(text) + " (request " +
                          std::to_string(error->request_code) + "." +
                          std::to_string(error->minor_code) + ")";
        }
        return 0;
    }
    std::string unexpectedError() const { return errorText(); }
    void checkErrors() const {
        if (!errorText().empty()) {
            fail(errorText());
        }
    }

    // The next damage rectangle before the deadline.
    std::optional<QRect> nextDamage(Clock::time_point deadline) {
        for (;;) {
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == damageEvent_ + XDamageNotify) {
                    const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
                    return QRect(damage.area.x, damage.area.y, damage.area.width,
                                 damage.area.height);
                }
            }
            const auto left = deadline - Clock::now();
            if (left <= Clock::duration::zero()) {
                return std::nullopt;
            }
            const auto us = std::chrono::duration_cast<std::chrono::microseconds>(left).count();
            timeval tv{static_cast<time_t>(us / 1000000), static_cast<suseconds_t>(us % 1000000)};
            fd_set fds;
            FD_ZERO(&fds);
            FD_SET(ConnectionNumber(display_), &fds);
            select(ConnectionNumber(display_) + 1, &fds, nullptr, nullptr, &tv);
        }
    }

    bool waitDamage(QRect area) {
        const auto deadline = Clock::now() + limit_;
        while (const auto rect = nextDamage(deadline)) {
            if (rect->intersects(area)) {
                return true;
            }
        }
        return false;
    }

    // Waits for 50 ms without damage, then clears the damage seen.
    bool waitQuiet() {
        const auto deadline = Clock::now() + limit_;
        XSync(display_, False);
        while (nextDamage(std::min(deadline, Clock::now() + std::chrono::milliseconds(50)))) {
            if (Clock::now() > deadline) {
                return false;
            }
        }
        XDamageSubtract(display_, damage_, None, None);
        XSync(display_, False);
        return true;
    }

    QImage grab() {
        XImage* image = XGetImage(display_, window_, resultBox_.x(), resultBox_.y(),
                                  static_cast<unsigned>(resultBox_.width()),
                                  static_cast<unsigned>(resultBox_.height()), AllPlanes, ZPixmap);
        if (image == nullptr) {
            return {};
        }
        QImage copy(resultBox_.size(), QImage::Format_RGB32);
        for (int y = 0; y < resultBox_.height(); ++y) {
            for (int x = 0; x < resultBox_.width(); ++x) {
                copy.setPixel(x, y, static_cast<QRgb>(XGetPixel(image, x, y)));
            }
        }
        XDestroyImage(image);
        return copy;
    }

    Display* display_ = nullptr;
    unsigned long window_;
    QRect button_;
    QRect resultBox_;
    Clock::duration limit_;
    int damageEvent_ = 0;
    Damage damage_ = 0;
};

struct Sample {
    double clickToPixels; // release sent to pixels on the server (X11) or to the flush's end
    double toButton;      // release sent to its arrival at the button
    double buttonFrame;   // the button's own repaint, released
    double inSlots;       // the slots of the click
    double toPaint;       // the slots' end to the result box's paint
    double paintFlush;    // the paint to the end of the event that flushed it
    double paintToServer; // the paint to the server's report (X11 only)
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 != 0 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void printRow(const char* name, const std::vector<Sample>& samples, double Sample::*member) {
    std::vector<double> v;
    for (const Sample& s : samples) {
        v.push_back(s.*member);
    }
    const auto [least, most] = std::minmax_element(v.begin(), v.end());
    std::printf("%-36s %9.3f %9.3f %9.3f\n", name, median(v), *least, *most);
}

} // namespace

int main(int argc, char** argv) {
    const Options options = readOptions(argc, argv);
    XInitThreads(); // the X side clicks from a thread of its own
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    if (!x11 && QGuiApplication::platformName() != QLatin1String("offscreen")) {
        fail("runs on the xcb or the offscreen platform, not on " +
             QGuiApplication::platformName().toStdString());
    }
    const Clock::duration limit = limitOf(options);

    Form1 window(k52::defaultSketchFolders(), nullptr, Form1::Building::afterFirstFrame);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, static_cast<int>(options.timeoutSeconds * 1000))) {
        fail("the window was not shown");
    }
    processUntil([&window] { return window.findChild<QWidget*>("button1") != nullptr; }, limit,
                 "the pages were not built after the first frame");

    // The worked example, entered through the window's own controls and handlers.
    control<QAbstractButton>(window, "radioButton2")->click();
    control<QLineEdit>(window, "freq")->setText(QStringLiteral("900"));
    control<QAbstractButton>(window, "acc3")->click();
    auto* h = control<QLineEdit>(window, "h_txt");
    h->setText(QStringLiteral("20"));
    control<QLineEdit>(window, "h2_txt")->setText(QStringLiteral("15"));
    control<QLineEdit>(window, "d_txt")->setText(QStringLiteral("30"));
    control<QAbstractButton>(window, "dir_2")->click();
    control<QLineEdit>(window, "Asl_txt")->setText(QStringLiteral("-10"));
    control<QLineEdit>(window, "eirpField")->setText(QStringLiteral("40000"));
    control<QTabWidget>(window, "tabControl1")
        ->setCurrentWidget(control<QWidget>(window, "Result"));
    settle();

    auto* button = control<QPushButton>(window, "button1");
    auto* resultBox = control<QLineEdit>(window, "textBox1");
    PressWatch watch(button, resultBox);
    const QRect buttonRect(button->mapTo(&window, QPoint(0, 0)), button->size());
    const QRect resultRect(resultBox->mapTo(&window, QPoint(0, 0)), resultBox->size());

    std::optional<XClicker> clicker;
    if (x11) {
        clicker.emplace(window.winId(), buttonRect, resultRect,
                        button->mapToGlobal(button->rect().center()), limit);
        settle();
    }

    // Two heights of the centre of radiation, so that every press shows other figures.
    const QString heights[2] = {QStringLiteral("20"), QStringLiteral("21")};
    QString shown[2];
    std::vector<Sample> samples;
    for (int i = 0; i < options.warmup + options.presses; ++i) {
        const int which = i % 2;
        h->setText(heights[which]);
        settle();
        const QString previous = resultBox->text();
        QImage before;
        QImage after;
        Clock::time_point sent;
        Clock::time_point painted;
        if (x11) {
            std::string error;
            QEventLoop loop;
            watch.arm();
            std::thread side([&] {
                error = clicker->click(sent, painted, before, after);
                QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
            });
            loop.exec();
            side.join();
            if (!error.empty()) {
                fail("press " + std::to_string(i + 1) + ": " + error);
            }
            processUntil([&watch] { return watch.moments.flushEnd.has_value(); }, limit,
                         "the frame of the press did not end");
        } else {
            QTest::mousePress(button, Qt::LeftButton);
            settle();
            before = grabResultBox(window, resultRect);
            watch.arm();
            const bool counted = i >= options.warmup;
            if (counted) {
                CALLGRIND_TOGGLE_COLLECT;
            }
            sent = Clock::now();
            QTest::mouseRelease(button, Qt::LeftButton);
            processUntil([&watch] { return watch.moments.flushEnd.has_value(); }, limit,
                         "no frame with the result box after the release");
            if (counted) {
                CALLGRIND_TOGGLE_COLLECT;
            }
            painted = *watch.moments.flushEnd;
            after = grabResultBox(window, resultRect);
        }
        watch.disarm();
        const Moments m = watch.moments;
        if (!m.release || !m.released || !m.slotsEnd || !m.paint || !m.flushEnd) {
            fail("press " + std::to_string(i + 1) + ": the click did not reach \"Show results\"");
        }

        // The press must have shown the figures of its inputs, and painted them.
        const QString text = resultBox->text();
        if (text.isEmpty() || text == previous) {
            fail("press " + std::to_string(i + 1) + ": the result did not change (\"" +
                 text.toStdString() + "\")");
        }
        if (shown[which].isEmpty()) {
            shown[which] = text;
        } else if (shown[which] != text) {
            fail("press " + std::to_string(i + 1) + ": other figures for the same inputs");
        }
        if (before.isNull() || after.isNull() ||
            before.convertToFormat(QImage::Format_RGB32) ==
                after.convertToFormat(QImage::Format_RGB32)) {
            fail("press " + std::to_string(i + 1) + ": the result box's pixels did not change");
        }
        if (i >= options.warmup) {
            samples.push_back({ms(sent, painted), ms(sent, *m.release), ms(*m.release, *m.released),
                               ms(*m.released, *m.slotsEnd), ms(*m.slotsEnd, *m.paint),
                               ms(*m.paint, *m.flushEnd), x11 ? ms(*m.paint, painted) : 0.0});
        }
    }

    std::printf("platform: %s, presses: %zu after %d to warm up, results \"%s\" and \"%s\"\n",
                x11 ? "X11" : "offscreen", samples.size(), options.warmup, qPrintable(shown[0]),
                qPrintable(shown[1]));
    std::printf("%-36s %9s %9s %9s\n", "ms", "median", "least", "most");
    printRow(x11 ? "click to pixels on the X server" : "click to the end of the flush", samples,
             &Sample::clickToPixels);
    if (x11) {
        printRow("  release to the button", samples, &Sample::toButton);
    }
    printRow("  the button's frame, released", samples, &Sample::buttonFrame);
    printRow("  slots of \"Show results\"", samples, &Sample::inSlots);
    printRow("  slots' end to painting", samples, &Sample::toPaint);
    if (x11) {
        printRow("  painting to pixels on the server", samples, &Sample::paintToServer);
        printRow("(painting and flush in the program)", samples, &Sample::paintFlush);
    } else {
        printRow("  painting and flush", samples, &Sample::paintFlush);
    }
    return 0;
}
