# SPDX-License-Identifier: Apache-2.0
# Precompiled headers. Parsing the Qt, GoogleTest and exact-rational headers is most of the time
# of compiling one of our files (2.4 s of 4.3 s for a window test); parsed once per program or
# library, the test command's builds take far less. The headers are ones most of the files
# include anyway; each file still includes what it uses (-DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON
# builds without any). They change what the compiler inlines, so the programs that ship are built
# without them: the core and k52-screen always (the Windows zip takes k52-screen.exe from the
# tested build), the window library in the package build (K52_PRECOMPILE_WINDOW=OFF).
option(K52_PRECOMPILE_WINDOW "Precompile the Qt headers of the window library" ON)

# Qt Core, Gui and Widgets, as the window's files use them.
set(k52_window_headers
    <QApplication> <QByteArray> <QComboBox> <QDateTime> <QDialog> <QDialogButtonBox> <QDir>
    <QFile> <QFileInfo> <QGroupBox> <QHBoxLayout> <QImage> <QKeyEvent> <QLabel> <QLineEdit>
    <QLocale> <QPainter> <QPushButton> <QRadioButton> <QRegularExpression> <QString>
    <QStringList> <QTabWidget> <QTextDocument> <QVBoxLayout> <QWidget>)

# k52_precompile_gtest(target): GoogleTest, the standard headers every layer uses and the core's
# exact rationals (K52_RATIONALS), for a GoogleTest program's own files.
function(k52_precompile_gtest target)
    if(K52_RATIONALS STREQUAL "Boost")
        set(rationals <boost/multiprecision/cpp_int.hpp>)
    else()
        set(rationals <gmpxx.h>)
    endif()
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h>
        <cmath> <optional> <ostream> <string> <string_view> <vector> ${rationals})
endfunction()

# k52_precompile_window(target [TESTS]): the Qt headers of the window for the target's own files,
# the window library's with K52_PRECOMPILE_WINDOW; with TESTS, for window tests, Qt Test and what
# they use besides too.
function(k52_precompile_window target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "TESTS" "" "")
    set(headers ${k52_window_headers})
    if(arg_TESTS)
        list(APPEND headers <QTest> <QTemporaryDir> <QProcess> <QPrinter> <QMessageBox>
            <QTableView> <QClipboard>)
    elseif(NOT K52_PRECOMPILE_WINDOW)
        return()
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
