// SPDX-License-Identifier: Apache-2.0
// The regional symbols handed to the core, read off Qt's locales, and what a result looks like
// with them.

#include "app/window/localesymbols.h"

#include <QList>
#include <QString>
#include <QTest>

#include <string>

class LocaleSymbolsTest : public QObject {
    Q_OBJECT

private slots:
    void symbols_data();
    void symbols();
};

void LocaleSymbolsTest::symbols_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("decimalSeparator");
    QTest::addColumn<QString>("groupSeparator");
    QTest::addColumn<QList<int>>("groupSizes");
    QTest::addColumn<QString>("formatted"); // 1234567.5

    QTest::newRow("en_US") << QLocale("en_US") << "."
                           << "," << QList<int>{3} << "1,234,567.5";
    QTest::newRow("de_DE") << QLocale("de_DE") << ","
                           << "." << QList<int>{3} << "1.234.567,5";
    QTest::newRow("fr_FR") << QLocale("fr_FR") << ","
                           << "\u202F" << QList<int>{3} << "1\u202F234\u202F567,5";
    QTest::newRow("de_CH") << QLocale("de_CH") << "."
                           << "\u2019" << QList<int>{3} << "1\u2019234\u2019567.5";
    QTest::newRow("hi_IN") << QLocale("hi_IN") << "."
                           << "," << QList<int>{3, 2} << "12,34,567.5";
    // Digits of the locale's own script, in and beyond the Basic Multilingual Plane (Chakma
    // digits take two UTF-16 units each); results keep ASCII digits.
    QTest::newRow("my_MM") << QLocale("my_MM") << "."
                           << "," << QList<int>{3} << "1,234,567.5";
    QTest::newRow("bn_BD") << QLocale("bn_BD") << "."
                           << "," << QList<int>{3, 2} << "12,34,567.5";
    QTest::newRow("ccp_BD") << QLocale("ccp_BD") << "."
                            << "," << QList<int>{3, 2} << "12,34,567.5";
    // Qt leaves out the separator for a short leading group here; the sizes are still threes.
    QTest::newRow("es_ES") << QLocale("es_ES") << ","
                           << "." << QList<int>{3} << "1.234.567,5";
    QTest::newRow("C, which omits the separator") << QLocale::c() << "."
                                                  << "," << QList<int>{0} << "1234567.5";
    QLocale omitted("en_US");
    omitted.setNumberOptions(QLocale::OmitGroupSeparator);
    QTest::newRow("en_US told to omit it") << omitted << "."
                                           << "," << QList<int>{0} << "1234567.5";
}

void LocaleSymbolsTest::symbols() {
    QFETCH(QLocale, locale);
    QFETCH(QString, decimalSeparator);
    QFETCH(QString, groupSeparator);
    QFETCH(QList<int>, groupSizes);
    QFETCH(QString, formatted);
    const k52::RegionalSymbols symbols = localeSymbols(locale);
    QCOMPARE(QString::fromStdString(symbols.decimalSeparator), decimalSeparator);
    QCOMPARE(QString::fromStdString(symbols.groupSeparator), groupSeparator);
    QCOMPARE(QList<int>(symbols.groupSizes.begin(), symbols.groupSizes.end()), groupSizes);
    QCOMPARE(QString::fromStdString(symbols.minusSign), QStringLiteral("-"));
    QCOMPARE(QString::fromStdString(k52::formatThreshold(1234567.5, symbols)), formatted);
}

QTEST_GUILESS_MAIN(LocaleSymbolsTest)
#include "localesymbols_test.moc"
