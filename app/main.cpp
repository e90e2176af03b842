// SPDX-License-Identifier: Apache-2.0
#include "app/commandline.h"
#include "app/form1.h"
#include "app/reportverify.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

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

} // namespace

int main(int argc, char* argv[]) {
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
        window.openSiteFile(
            QString::fromLocal8Bit(site->data(), static_cast<qsizetype>(site->size())));
    }
    QApplication::exec();
    return 0;
}
