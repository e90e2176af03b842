// SPDX-License-Identifier: Apache-2.0
// The regional symbols results are shown with, read from a Qt locale.
#include "app/window/localesymbols.h"

#include <QString>

namespace {

// Qt does not publish a locale's group sizes, so read them off a long formatted integer: the
// runs of digits between separators, from the right, counted in characters (a locale's own
// digits can lie outside the Basic Multilingual Plane, two UTF-16 units each).
std::vector<int> groupSizes(const QLocale& locale) {
    if (locale.numberOptions().testFlag(QLocale::OmitGroupSeparator)) {
        return {0};
    }
    const QString separator = locale.groupSeparator();
    const QString formatted = locale.toString(Q_INT64_C(1234567890123456789));
    if (separator.isEmpty() || !formatted.contains(separator)) {
        return {0};
    }
    std::vector<int> sizes;
    const QStringList groups = formatted.split(separator);
    for (qsizetype i = groups.size() - 1; i > 0; --i) {
        sizes.push_back(static_cast<int>(groups[i].toUcs4().size()));
    }
    // A pattern repeats its last size; keep only the sizes up to the first repetition.
    while (sizes.size() > 1 && sizes[sizes.size() - 1] == sizes[sizes.size() - 2]) {
        sizes.pop_back();
    }
    return sizes;
}

} // namespace

k52::RegionalSymbols localeSymbols(const QLocale& locale) {
    k52::RegionalSymbols symbols;
    symbols.decimalSeparator = locale.decimalPoint().toStdString();
    symbols.groupSeparator = locale.groupSeparator().toStdString();
    symbols.groupSizes = groupSizes(locale);
    symbols.minusSign = locale.negativeSign().toStdString();
    return symbols;
}
