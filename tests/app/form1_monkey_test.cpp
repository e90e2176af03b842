// SPDX-License-Identifier: Apache-2.0
// Random use of the real window: thousands of seeded steps of tab switches, clicks on every radio
// button and label, typed and pasted texts (the bad ones among them), editing keys and presses,
// with every message box answered. After each step the window must keep its invariants. A
// failure prints the seed and the steps; K52_MONKEY_SEED=<seed> replays that run.

#include "tests/app/windowtesting.h"

#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <random>

namespace {

// The count is the same for a replayed seed, so a failure found late in a run is reached again.
constexpr int kStepsPerSeed = 1500;

// Values of every field's usual sizes, which make presses with results likely, and texts the
// flow must refuse: values outside the method, texts that are no numbers, pasted white space.
const QStringList kGoodTexts = {"900", "20",   "15",  "30",  "-10",  "5",     "0",
                                "-0",  "12,5", "2.5", "400", "2000", "100000"};
// The size and order of both text lists are part of what a seed means: adding or moving an entry
// changes the steps that an old seed replays. The 1000 sevens exceed the largest double, about
// 1.8e308, while 5 with 152 zeros is 5e152, whose square, 2.5e305, still fits.
const QStringList kBadTexts = {"1..5",
                               "abc",
                               "--5",
                               "1e400",
                               "1e300",
                               "inf",
                               "NaN",
                               "-",
                               ".",
                               "   ",
                               "-900",
                               "50000",
                               "3500",
                               "-abc",
                               "-1e400",
                               "12 apples",
                               QStringLiteral("\u0661\u0662"),
                               QStringLiteral("\uFF11\uFF12"),
                               QStringLiteral("\u3000"),
                               QStringLiteral("\u00A0-10"),
                               QString(1000, u'7'),
                               "5" + QString(152, u'0')};

// The step that draws from this array has its last index, 5, written out, so a key added here is
// not used until that bound grows too.
const Qt::Key kEditingKeys[] = {Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Home,
                                Qt::Key_End,    Qt::Key_Left,      Qt::Key_Right};

// Selects the field's text and types over it, every character as its own key press; characters
// beyond ASCII arrive as a keyboard layout would send them, with no key code of their own.
void typeOver(QLineEdit* field, const QString& text) {
    showPageOf(field);
    field->setFocus();
    // With everything selected, the first character replaces the old text. An empty text would
    // press no key and leave the field as it was.
    field->selectAll();
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(field, c.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

// Drives one window from one random generator. Each step draws an action, logs it and carries it
// out; the invariants are then checked against the window's controls and the global decision. The
// window must outlive this object, which keeps a reference to it and pointers to its controls.
class Monkey {
public:
    Monkey(WindowUnderTest& w, unsigned seed) : w_(w), random_(seed), seed_(seed) {
        tabs_ = w.control<QTabWidget>(QStringLiteral("tabControl1"));
        radioButtons_ = w.window.findChildren<QRadioButton*>();
        labels_ = w.window.findChildren<QLabel*>();
        for (QLineEdit* edit : w.window.findChildren<QLineEdit*>()) {
            // Read-only state is tested once, here; whether a field is enabled or hidden changes
            // with the choices made, so that is tested at each pick.
            if (!edit->isReadOnly()) {
                fields_.append(edit);
            }
        }
    }

    // Runs the steps; returns what went wrong, or an empty string.
    QString run(int steps) {
        for (int i = 0; i < steps; ++i) {
            step();
            // Stopping at the first broken invariant makes the last logged step the one that broke
            // it.
            if (QString broken = brokenInvariant(); !broken.isEmpty()) {
                return broken;
            }
        }
        return {};
    }

    // The step number counts logged steps. A step that finds no reachable field logs nothing, so
    // the number can be lower than the count of steps taken. The last two texts are filled in by
    // one call, so a percent sign within them is not taken for a placeholder.
    QString report(const QString& broken) const {
        return QStringLiteral("seed %1, step %2: %3\nsteps:\n  %4")
            .arg(seed_)
            .arg(steps_.size())
            .arg(broken, steps_.join(QStringLiteral("\n  ")));
    }

private:
    // The list must not be empty, as the upper bound would then be -1, below the lower one. The
    // C++ standard fixes the output of mt19937 but not that of the distributions, so a seed is
    // sure to replay only with the same standard library.
    template <typename T> T pick(const QList<T>& list) {
        return list[std::uniform_int_distribution<qsizetype>(0, list.size() - 1)(random_)];
    }

    // A field the user can type into: enabled, and not hidden on its page.
    QLineEdit* pickReachableField() {
        QList<QLineEdit*> reachable;
        for (QLineEdit* field : fields_) {
            // isHidden() asks about the field itself, so a field on a tab page that is not in
            // front still counts.
            if (field->isEnabled() && !field->isHidden()) {
                reachable.append(field);
            }
        }
        return reachable.isEmpty() ? nullptr : pick(reachable);
    }

    void step() {
        pressed_ = false;
        // The seven cases are equally likely, and typing or pasting holds two of them, so it comes
        // up in 2 of 7 steps.
        switch (std::uniform_int_distribution<int>(0, 6)(random_)) {
        case 0: {
            const int page = std::uniform_int_distribution<int>(0, tabs_->count() - 1)(random_);
            steps_.append(QStringLiteral("tab %1").arg(page));
            QTest::mouseClick(tabs_->tabBar(), Qt::LeftButton, Qt::NoModifier,
                              tabs_->tabBar()->tabRect(page).center());
            break;
        }
        case 1:
            clickOne(pick(radioButtons_));
            break;
        case 2:
            clickOne(pick(labels_));
            break;
        case 3:
        case 4: {
            QLineEdit* field = pickReachableField();
            if (field == nullptr) {
                break;
            }
            // One text in four is a bad one. Each draw keeps its own statement because C++ leaves
            // the evaluation order of function arguments open, and a changed order would change
            // the replay.
            const bool bad = std::uniform_int_distribution<int>(0, 3)(random_) == 0;
            const QString text = pick(bad ? kBadTexts : kGoodTexts);
            const bool paste = std::uniform_int_distribution<int>(0, 1)(random_) == 1;
            steps_.append(QStringLiteral("%1 %2 \"%3\"")
                              .arg(paste ? "paste" : "type", field->objectName(), text.left(40)));
            if (paste) {
                pasteInto(field, text);
            } else {
                typeOver(field, text);
            }
            break;
        }
        case 5: {
            QLineEdit* field = pickReachableField();
            if (field == nullptr) {
                break;
            }
            const Qt::Key key = kEditingKeys[std::uniform_int_distribution<int>(0, 5)(random_)];
            steps_.append(QStringLiteral("key %1 in %2")
                              .arg(QKeySequence(key).toString(), field->objectName()));
            // Nothing is selected here, so the key acts at the cursor: Backspace after a typed
            // "12,5" can leave "12,", a half-edited text that the lists do not hold.
            showPageOf(field);
            field->setFocus();
            QTest::keyClick(field, key);
            break;
        }
        case 6:
            steps_.append(QStringLiteral("press"));
            // The results are read before the press and the old messages dropped, so that the
            // check afterwards sees this press alone.
            before_ = resultTexts(w_);
            w_.dialogs.messages.clear();
            pressShowResults(w_);
            pressed_ = true;
            break;
        }
    }

    void clickOne(QWidget* control) {
        // The click is logged even when the control is hidden and no click follows.
        steps_.append(QStringLiteral("click %1").arg(control->objectName()));
        if (!control->isHidden()) {
            clickControl(control);
        }
    }

    QString brokenInvariant() const {
        // Zero is within range because it stands for a choice not yet made.
        if (decision.frequencyRange < 0 || decision.frequencyRange > 3 ||
            decision.accessibilityCategory < 0 || decision.accessibilityCategory > 4 ||
            decision.directivityCategory < 0 || decision.directivityCategory > 3) {
            return QStringLiteral("selections out of range: %1 %2 %3")
                .arg(decision.frequencyRange)
                .arg(decision.accessibilityCategory)
                .arg(decision.directivityCategory);
        }
        const bool range2 = decision.frequencyRange == 2;
        for (const char* name : {"freq", "freq_txt", "label8"}) {
            // Equality is the failure: under range 1 range2 is false, so a control that is not
            // hidden gives false == false and is reported.
            if (w_.control(QLatin1String(name))->isHidden() == range2) {
                return QStringLiteral("%1 shown other than exactly under range 2").arg(name);
            }
        }
        const bool category4 = decision.accessibilityCategory == 4;
        for (const char* name : {"label3", "label4"}) {
            if (w_.control(QLatin1String(name))->isHidden() == category4) {
                return QStringLiteral("%1 shown other than exactly under category 4").arg(name);
            }
        }
        // This reads the buttons themselves, so it also catches a pair left checked while decision
        // says otherwise.
        if (w_.control<QRadioButton>(QStringLiteral("acc2"))->isChecked() &&
            w_.control<QRadioButton>(QStringLiteral("dir_3"))->isChecked()) {
            return QStringLiteral("category 2 with the high-gain antenna");
        }
        if (!pressed_) {
            return {};
        }
        const QStringList after = resultTexts(w_);
        // A refused press must leave both boxes as they were, whether empty or holding earlier
        // results.
        if (!w_.dialogs.messages.isEmpty()) {
            return after == before_ ? QString()
                                    : QStringLiteral("results changed by a press with messages");
        }
        for (const QString& text : after) {
            bool number = false;
            // The default locale reads the grouping as well: in US format "45,804.42" is 45804.42.
            // An empty box fails to parse, and infinity or NaN is caught by isfinite.
            const double value = QLocale().toDouble(text, &number);
            if (!number || !std::isfinite(value)) {
                return QStringLiteral("a press without messages showed \"%1\"").arg(text);
            }
        }
        return {};
    }

    WindowUnderTest& w_;
    std::mt19937 random_;
    unsigned seed_;
    QTabWidget* tabs_ = nullptr;
    QList<QRadioButton*> radioButtons_;
    QList<QLabel*> labels_;
    QList<QLineEdit*> fields_;
    QStringList steps_;
    // Holds the results from before the latest press, and is compared only while pressed_ is true.
    QStringList before_;
    bool pressed_ = false;
};

} // namespace

class Form1MonkeyTest : public ResultsTestCase {
    Q_OBJECT

private slots:
    void randomUse_data();
    void randomUse();
};

void Form1MonkeyTest::randomUse_data() {
    QTest::addColumn<unsigned>("seed");
    const QByteArray given = qgetenv("K52_MONKEY_SEED");
    // An unset and an empty variable both lead to the built-in seeds. A text that is no number
    // becomes seed 0.
    if (!given.isEmpty()) {
        QTest::newRow(given.constData()) << given.toUInt();
        return;
    }
    // The seeds are unsigned literals because the value streamed into a row must have exactly the
    // column's type.
    for (unsigned seed : {1u, 2u}) {
        QTest::addRow("seed %u", seed) << seed;
    }
}

void Form1MonkeyTest::randomUse() {
    QFETCH(unsigned, seed);
    Monkey monkey(*w, seed);
    const QString broken = monkey.run(kStepsPerSeed);
    if (!broken.isEmpty()) {
        // QFAIL returns only from the function it stands in, so the failure is raised here and
        // Monkey just hands back a text.
        QFAIL(qPrintable(monkey.report(broken)));
    }
}

QTEST_MAIN(Form1MonkeyTest)
#include "form1_monkey_test.moc"
