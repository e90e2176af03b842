// SPDX-License-Identifier: Apache-2.0
// Bad input through the window: texts pasted past the key filter into every field, zero and
// negative distances, zero angles, frequencies outside the middle range. A refused press shows
// its messages and leaves the previous results; afterwards the window goes on working.

#include "tests/app/windowtesting.h"

#include <QLineEdit>
#include <QTest>

namespace {

struct Base {
    const char* name;
    Entry entry;
    QStringList results;
};

// Correct entries that the bad texts are pasted into; between them they read every field.
const Base kBases[] = {
    {"category 4, broad coverage",
     {2, 4, 2, "freq=900 h_txt=20 a_txt=5 Obw_txt=10 Asl_txt=-10 Alpha_txt=5"},
     {"58,216.24", "291,081.22"}},
    {"worked example",
     {2, 3, 2, "freq=900 h_txt=20 h2_txt=15 d_txt=30 Asl_txt=-10"},
     {"45,804.42", "229,022.1"}},
    {"category 1, dipole", {1, 1, 1, "h_txt=10"}, {"1,608.5", "8,042.48"}},
    {"category 2, dipole", {1, 2, 1, "h_txt=12 d_txt=5"}, {"157.08", "785.4"}},
    {"category 3, dipole, h' = h", {1, 3, 1, "h_txt=12 h2_txt=12 d_txt=5"}, {"157.08", "785.4"}},
    {"category 4, dipole", {1, 4, 1, "h_txt=12 a_txt=5"}, {"2,513.27", "12,566.37"}},
};

const Base* findBase(const QString& name) {
    for (const Base& base : kBases) {
        if (name == QLatin1String(base.name)) {
            return &base;
        }
    }
    return nullptr;
}

const QString kNotFinite = QStringLiteral("The input values give no finite EIRP threshold");
const QString kOutsideRange = QStringLiteral("Frequency should be between 400 and 2 000 MHz");
const QString kPositiveSideLobe =
    QStringLiteral("Maximum side-lobe amplitude should has negative value");

} // namespace

class Form1BadInputTest : public ResultsTestCase {
    Q_OBJECT

private slots:
    void pastedInput_data();
    void pastedInput();
};

void Form1BadInputTest::pastedInput_data() {
    QTest::addColumn<QString>("base");
    QTest::addColumn<QStringList>("pastes"); // field=text
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("results"); // empty: the base's results stay

    struct FieldCase {
        const char* field;
        const char* base;
        const char* invalid;
    };
    const FieldCase fields[] = {
        {"freq", "category 4, broad coverage", "Invalid frequency value"},
        {"a_txt", "category 4, broad coverage", "Invalid a value"},
        {"Asl_txt", "category 4, broad coverage", "Invalid maximum side-lobe amplitude value"},
        {"d_txt", "worked example", "Invalid d value"},
        {"h_txt", "category 4, broad coverage", "Invalid h value"},
        {"h2_txt", "worked example", "Invalid h' value"},
        {"Alpha_txt", "category 4, broad coverage", "Invalid beam tilt value"},
        {"Obw_txt", "category 4, broad coverage", "Invalid vertical half-power beamwidth value"},
    };
    struct TextCase {
        const char* name;
        QString text;
        bool negative; // the side-lobe field checks for a leading minus first
    };
    // A line edit holds at most 32767 characters; the paste is cut there.
    const QString longDigits(100'000, u'7');
    const TextCase texts[] = {
        {"letters", "abc", false},
        {"two points", "1..5", false},
        {"two minus signs", "--5", true},
        {"too large for a double", "1e400", false},
        {"inf", "inf", false},
        {"NaN", "NaN", false},
        {"100 000 digits", longDigits, false},
        {"Arabic-Indic digits", QStringLiteral("\u0661\u0662"), false},
        {"fullwidth digits", QStringLiteral("\uFF11\uFF12"), false},
        {"spaces only", "   ", false},
        {"ideographic space only", QStringLiteral("\u3000"), false},
    };
    // Past the minus check of the side-lobe field, the same texts must still be refused.
    const QString minusTexts[] = {"-abc", "-1..5", "-1e400",         "-inf",
                                  "-NaN", "-",     '-' + longDigits, QStringLiteral("-\uFF11")};
    for (const FieldCase& f : fields) {
        const bool sideLobe = qstrcmp(f.field, "Asl_txt") == 0;
        const auto add = [&f](const QString& name, const QString& text, const QString& message) {
            QTest::addRow("%s: %s", f.field, qPrintable(name))
                << f.base << QStringList{QString::fromLatin1(f.field) + '=' + text}
                << QStringList{message} << QStringList();
        };
        for (const TextCase& t : texts) {
            add(t.name, t.text, sideLobe && !t.negative ? kPositiveSideLobe : f.invalid);
        }
        if (sideLobe) {
            for (const QString& text : minusTexts) {
                add(text.left(12), text, f.invalid);
            }
        }
    }

    const auto row = [](const char* name, const char* base, const QStringList& pastes,
                        const QStringList& messages, const QStringList& results) {
        QTest::newRow(name) << base << pastes << messages << results;
    };
    // Every bad field has its message, in reading order.
    row("several fields", "category 4, broad coverage",
        {"Obw_txt=x", "h_txt=1..5", "Alpha_txt=inf", "freq=--5"},
        {"Invalid frequency value", "Invalid h value", "Invalid beam tilt value",
         "Invalid vertical half-power beamwidth value"},
        {});
    row("negative frequency", "worked example", {"freq=-900"}, {"Invalid frequency value"}, {});
    row("side lobe 0", "worked example", {"Asl_txt=0"}, {kPositiveSideLobe}, {});
    // Negative lengths describe no geometry and are refused. Zero lengths and angles follow the
    // formulas: a zero d or a makes its term infinite, so the other candidate is the result;
    // zero over zero gives no number at all, which is refused.
    // The middle range's formulas hold only for its own frequencies.
    row("zero frequency", "worked example", {"freq=0"}, {kOutsideRange}, {});
    row("50 000 MHz", "worked example", {"freq=50000"}, {kOutsideRange}, {});
    row("negative beamwidth", "category 4, broad coverage", {"Obw_txt=-10"},
        {"Invalid vertical half-power beamwidth value"}, {});
    row("side lobe -0", "worked example", {"Asl_txt=-0"}, {}, {"4,580.44", "22,902.21"});
    row("d = 0, category 2", "category 2, dipole", {"d_txt=0"}, {}, {"0", "0"});
    row("d < 0, category 2", "category 2, dipole", {"d_txt=-5"}, {"Invalid d value"}, {});
    row("d = 0, category 3", "worked example", {"d_txt=0"}, {}, {"45,804.42", "229,022.1"});
    row("d < 0, category 3", "worked example", {"d_txt=-30"}, {"Invalid d value"}, {});
    row("d = 0 and h' = h", "category 3, dipole, h' = h", {"d_txt=0"}, {kNotFinite}, {});
    row("a = 0, dipole", "category 4, dipole", {"a_txt=0"}, {}, {"2,513.27", "12,566.37"});
    row("a < 0, dipole", "category 4, dipole", {"a_txt=-5"}, {"Invalid a value"}, {});
    row("a = 0, broad coverage", "category 4, broad coverage", {"a_txt=0"}, {},
        {"58,216.24", "291,081.22"});
    row("a = 0 and h = 2", "category 4, dipole", {"a_txt=0", "h_txt=2"}, {kNotFinite}, {});
    row("h = 0", "category 1, dipole", {"h_txt=0"}, {}, {"100.53", "502.65"});
    row("h < 0", "category 1, dipole", {"h_txt=-10"}, {"Invalid h value"}, {});
    row("h' = 0", "worked example", {"h2_txt=0"}, {}, {"45,804.42", "229,022.1"});
    row("h' < 0", "worked example", {"h2_txt=-15"}, {"Invalid h' value"}, {});
    row("minus zero length", "category 1, dipole", {"h_txt=-0"}, {}, {"100.53", "502.65"});
    row("zero beamwidth and tilt", "category 4, broad coverage", {"Obw_txt=0", "Alpha_txt=0"}, {},
        {"688,768.43", "3,443,842.14"});
    row("zero beamwidth and tilt, h = 2", "category 4, broad coverage",
        {"Obw_txt=0", "Alpha_txt=0", "h_txt=2"}, {kNotFinite}, {});
}

void Form1BadInputTest::pastedInput() {
    QFETCH(QString, base);
    QFETCH(QStringList, pastes);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, results);
    const Base* good = findBase(base);
    QVERIFY(good);
    enter(*w, good->entry);
    pressShowResults(*w);
    QCOMPARE(w->dialogs.messages, QStringList());
    QCOMPARE(resultTexts(*w), good->results);

    for (const QString& paste : pastes) {
        const qsizetype equals = paste.indexOf('=');
        auto* field = w->control<QLineEdit>(paste.left(equals));
        QVERIFY(field && field->isEnabled());
        pasteInto(field, paste.mid(equals + 1));
        QCOMPARE(field->text(), paste.mid(equals + 1).left(field->maxLength()));
    }
    if (!results.isEmpty()) {
        // Shown anew, even where the value is the same as before.
        for (const char* box : {"textBox1", "textBox2"}) {
            w->control<QLineEdit>(box)->clear();
        }
    }
    pressShowResults(*w);
    QCOMPARE(w->dialogs.messages, messages);
    QCOMPARE(resultTexts(*w), results.isEmpty() ? good->results : results);

    // Still working: the fields put right and the boxes cleared, a press shows the results.
    const QMap<QString, QString> goodValues = entryValues(good->entry.values);
    for (const QString& paste : pastes) {
        const QString name = paste.left(paste.indexOf('='));
        typeInto(w->control<QLineEdit>(name), goodValues.value(name));
    }
    for (const char* box : {"textBox1", "textBox2"}) {
        w->control<QLineEdit>(box)->clear();
    }
    w->dialogs.messages.clear();
    pressShowResults(*w);
    QCOMPARE(w->dialogs.messages, QStringList());
    QCOMPARE(resultTexts(*w), good->results);
}

QTEST_MAIN(Form1BadInputTest)
#include "form1_badinput_test.moc"
