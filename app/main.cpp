// SPDX-License-Identifier: Apache-2.0
// The window program: a request on the command line is answered, else the window opens.
#include "app/commandline.h"
#include "app/report/reportverify.h"
#include "app/window/form1.h"

#include <QApplication>
#include <QEvent>
#include <QTextStream>
#include <QTimer>
#include <QWindow>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

namespace {

void reportNoDisplay() {
    std::fwrite(k52::kNoDisplay.data(), 1, k52::kNoDisplay.size(), stderr);
}

// Qt ends a program whose platform cannot start (a display that does not answer) with a fatal
// message and an abort; the program says what is missing instead and fails with status 1.
QtMessageHandler qtHandler = nullptr;
void handleStartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
        reportNoDisplay();
        std::_Exit(1);
    }
    qtHandler(type, context, text);
}

// Runs `work` once the window has painted its first frame: it watches the window's first
// exposure, which paints that frame, and queues the work behind it.
class AfterFirstFrame : public QObject {
public:
    AfterFirstFrame(QWindow* window, std::function<void()> work)
        : QObject(window), work_(std::move(work)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, watched, std::move(work_));
        }
        return false;
    }

private:
    std::function<void()> work_;
};

} // namespace

int main(int argc, char* argv[]) {
#ifdef SIGXFSZ
    // A write beyond the user's file size limit then fails with EFBIG, which every writer
    // reports, instead of ending the window with the open site lost.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    if (const auto answer = k52::informationRequest(argc, argv)) {
        std::fwrite(answer->data(), 1, answer->size(), stdout);
        return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
    }
    // A report is checked without a window, and so without a display.
    if (const auto report = k52::verifyRequest(argc, argv)) {
        QTextStream out(stdout);
        if (report->empty()) {
            QTextStream(stderr) << "k52-calculator: --verify needs a report: --verify REPORT.pdf\n";
            return k52::kReportUnreadable;
        }
        const int status = k52::verifyReport(
            QString::fromLocal8Bit(report->data(), static_cast<qsizetype>(report->size())), out);
        out.flush();
        return status;
    }
    // Only the program name reaches Qt, so that options Qt would otherwise read (-style,
    // -reverse, -qwindowtitle, ...) change nothing; a site file is opened once the window is up.
    int qtArgc = argc > 0 ? 1 : 0;
    if (k52::displayMissing()) {
        reportNoDisplay();
        return 1;
    }
    qtHandler = qInstallMessageHandler(handleStartupMessage);
    QApplication application(qtArgc, argv);
    qInstallMessageHandler(qtHandler);
    // Lets a desktop match the window to its desktop entry, and so to its icon and name.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.k52calc.K52Calculator"));
    // The window and its icon: what the first frame does not show is built right after it.
    Form1 window(k52::defaultSketchFolders(), nullptr, Form1::Building::afterFirstFrame);
    window.show();
    if (const auto site = k52::siteFileArgument(argc, argv)) {
        const QString path =
            QString::fromLocal8Bit(site->data(), static_cast<qsizetype>(site->size()));
        new AfterFirstFrame(window.windowHandle(), [&window, path] { window.openSiteFile(path); });
    }
    QApplication::exec();
    return 0;
}
