// SPDX-License-Identifier: Apache-2.0
// The Frequency page: the three ranges and the precise frequency they show or hide.

#include "tests/app/windowtesting.h"

#include <QLineEdit>
#include <QTest>

// Plays short scripts of clicks and typing on the frequency choices and checks the range stored in
// the shared decision together with the visibility, state and text of the precise frequency. Only
// the middle range shows that field, and its text must survive any change of range.
class Form1FrequencyTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void frequencyChoices_data();
    void frequencyChoices();
};

void Form1FrequencyTest::frequencyChoices_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("range");
    QTest::addColumn<bool>("frequencyShown");
    QTest::addColumn<QString>("frequencyText");
    // Steps are separated by single spaces, so the text after "type:" can't contain one.
    const auto steps = [](const char* list) { return QString::fromLatin1(list).split(' '); };
    QTest::newRow("100 - 400 MHz") << steps("radioButton1") << 1 << false << "";
    QTest::newRow("400 - 2 000 MHz") << steps("radioButton2") << 2 << true << "";
    QTest::newRow("2 000 - 300 000 MHz") << steps("radioButton3") << 3 << false << "";
    QTest::newRow("2 then 1") << steps("radioButton2 radioButton1") << 1 << false << "";
    QTest::newRow("2 then 3") << steps("radioButton2 radioButton3") << 3 << false << "";
    QTest::newRow("1 then 2") << steps("radioButton1 radioButton2") << 2 << true << "";
    QTest::newRow("3 then 2") << steps("radioButton3 radioButton2") << 2 << true << "";
    // Hiding must not empty the field: 900 is still there under range 1.
    QTest::newRow("frequency kept while hidden")
        << steps("radioButton2 type:900 radioButton1") << 1 << false << "900";
    QTest::newRow("frequency shown again")
        << steps("radioButton2 type:900 radioButton1 radioButton2") << 2 << true << "900";
    QTest::newRow("frequency kept through range 3")
        << steps("radioButton2 type:1,8 radioButton3 radioButton2") << 2 << true << "1,8";
    QTest::newRow("chosen range clicked again")
        << steps("radioButton2 type:900 radioButton2") << 2 << true << "900";
}

void Form1FrequencyTest::frequencyChoices() {
    QFETCH(QStringList, steps);
    QFETCH(int, range);
    QFETCH(bool, frequencyShown);
    QFETCH(QString, frequencyText);
    auto* freq = control<QLineEdit>("freq");
    for (const QString& step : steps) {
        if (step.startsWith(QLatin1String("type:"))) {
            // Drops the five characters of "type:", so "type:900" types 900. The keys go through
            // the field's key filter, as a user's would.
            QTest::keyClicks(freq, step.mid(5));
        } else {
            clickControl(control(step));
        }
    }
    QCOMPARE(decision.frequencyRange, range);
    // The field appears and disappears together with the two widgets beside it; the name in the
    // message tells which one failed.
    for (const char* name : {"freq", "freq_txt", "label8"}) {
        QVERIFY2(control(name)->isVisible() == frequencyShown, name);
    }
    QCOMPARE(freq->isEnabled(), frequencyShown);
    QCOMPARE(freq->text(), frequencyText);
    // A frequency choice must leave the other two parts of the decision alone.
    QCOMPARE(decision.accessibilityCategory, 0);
    QCOMPARE(decision.directivityCategory, 0);
}

QTEST_MAIN(Form1FrequencyTest)
#include "form1_frequency_test.moc"
