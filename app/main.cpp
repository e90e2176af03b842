// SPDX-License-Identifier: Apache-2.0
#include "app/form1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // The program takes no arguments: only the program name reaches Qt, so that options Qt
    // would otherwise read (-style, -reverse, -qwindowtitle, ...) change nothing either.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication application(qtArgc, argv);
    Form1 window;
    window.show();
    QApplication::exec();
    return 0;
}
