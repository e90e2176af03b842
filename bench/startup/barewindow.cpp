// SPDX-License-Identifier: Apache-2.0
// The baseline for the start-up benchmark: a bare window of the calculator's size with four
// empty tab pages and nothing else.

#include <QApplication>
#include <QTabWidget>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("ITU-T K.52 calculator v 1.0"));
    window.setFixedSize(792, 573);
    auto* tabs = new QTabWidget(&window);
    tabs->setGeometry(0, 0, 786, 563);
    for (const char* name : {"Frequency", "Accessibility", "Directivity", "Result"}) {
        tabs->addTab(new QWidget, QString::fromLatin1(name));
    }
    window.show();
    return app.exec();
}
