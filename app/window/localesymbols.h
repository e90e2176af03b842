// SPDX-License-Identifier: Apache-2.0
#pragma once

// The regional symbols results are shown with, read from a Qt locale.

#include "calc/resultformat.h"

#include <QLocale>

// The regional symbols that results are shown with, from a Qt locale (normally
// QLocale::system(), which follows LC_ALL, LC_NUMERIC and LANG).
k52::RegionalSymbols localeSymbols(const QLocale& locale);
