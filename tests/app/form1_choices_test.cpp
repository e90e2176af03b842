// SPDX-License-Identifier: Apache-2.0
// The Accessibility and Directivity pages: category and directivity choices, their effects on
// each other, the sketches and the long, wrapping radio-button texts.

#include "app/widgets/picturebox.h"
#include "app/widgets/wrappingradiobutton.h"
#include "app/window/form1.h"
#include "tests/app/windowtesting.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Compared as a whole string with the recorded messages in clickSequences(), so a single changed
// character in the window's text fails the rows that expect a prompt.
const QString kPrompt = QStringLiteral("First choose accessibility category");

// The seven geometric and antenna fields, in the order of the field codes below.
const char* const kFields[] = {"h_txt",   "h2_txt",  "a_txt",    "d_txt",
                               "Obw_txt", "Asl_txt", "Alpha_txt"};
// clickSequences() walks this order when it joins the checked and the unavailable buttons, so a
// row must write "acc1 dir_2" and not "dir_2 acc1".
const char* const kChoiceButtons[] = {"acc1", "acc2", "acc3", "acc4", "dir_1", "dir_2", "dir_3"};

} // namespace

// Each data row gets its own window: init() sets up the two dialog helpers and opens a Form1 on
// the shared bitmaps, the test clicks through it and reads back its widgets and the decision
// values, and cleanup() destroys it and checks that no modal window was closed. sketchLookup()
// alone replaces that window with one that has its own sketch folders.
class Form1ChoicesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void clickSequences_data();
    void clickSequences();
    void sketchLookup_data();
    void sketchLookup();
    void longTextsWrapInsideTheirButtons_data();
    void longTextsWrapInsideTheirButtons();
    void neighbouringTextsDoNotOverlap_data();
    void neighbouringTextsDoNotOverlap();

private:
    // Finds a child at any depth by object name. The result is null when the name is unknown or
    // the object is not a T; the default T lets one call find radio buttons and labels alike.
    template <typename T = QWidget> T* control(const QString& name) const {
        return window->findChild<T*>(name);
    }
    void openWindow(const QStringList& sketchFolders);
    QString fieldCodes() const;

    // Declared first and so destroyed last: the bitmaps stay on disk as long as a window could
    // still load them.
    QTemporaryDir sketches;
    std::unique_ptr<ModalWatch> watch;
    std::unique_ptr<DialogAnswers> dialogs;
    std::unique_ptr<Form1> window;
};

namespace {

// One flat colour fills the bitmap, so a single pixel is enough to tell later which file was
// loaded. Returns false when the file can't be written.
bool writeBitmap(const QString& path, QColor colour) {
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, "BMP");
}

} // namespace

void Form1ChoicesTest::initTestCase() {
    QVERIFY(sketches.isValid());
    // Seven files serve four categories and three directivities: category 4 has two sketches, one
    // for each label under it, while dir_2 and dir_3 share dir2.bmp.
    for (const char* name :
         {"acc1.bmp", "acc2.bmp", "acc3.bmp", "acc4a.bmp", "acc4b.bmp", "dir1.bmp", "dir2.bmp"}) {
        QVERIFY(writeBitmap(sketches.filePath(QString::fromLatin1(name)), Qt::darkCyan));
    }
}

// A window that is already open is destroyed only after the new one has been constructed, because
// the assignment comes last.
void Form1ChoicesTest::openWindow(const QStringList& sketchFolders) {
    window = std::make_unique<Form1>(sketchFolders, nullptr, Form1::Building::afterFirstFrame);
    window->show();
    // The clicks that follow need a window that is really on screen, and show() alone doesn't wait
    // for that.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void Form1ChoicesTest::init() {
    // Both helpers exist before the window and go after it in cleanup(), so they also cover what
    // it does while opening and closing.
    watch = std::make_unique<ModalWatch>();
    dialogs = std::make_unique<DialogAnswers>();
    openWindow({sketches.path()});
}

void Form1ChoicesTest::cleanup() {
    window.reset();
    dialogs.reset();
    // Checked once the window is gone, so that a modal window opened during its destruction counts
    // too.
    QVERIFY2(watch->closed.isEmpty(), "a modal window was opened");
    watch.reset();
}

// One letter per field of kFields: E enabled with text, e enabled and empty, D disabled with
// text, d disabled and empty.
QString Form1ChoicesTest::fieldCodes() const {
    QStringList codes;
    for (const char* name : kFields) {
        // A field that is filled, then disabled without being cleared, gives D. After "fill acc1"
        // the codes are "E d d d D D D": h keeps its 7, h', a and d are disabled and emptied, and
        // the antenna fields are disabled with their 7s.
        auto* field = control<QLineEdit>(name);
        const bool empty = field->text().isEmpty();
        codes.append(field->isEnabled() ? (empty ? "e" : "E") : (empty ? "d" : "D"));
    }
    return codes.join(' ');
}

void Form1ChoicesTest::clickSequences_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("decisionAfter"); // accessibility category, directivity category
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("fields"); // h h' a d beamwidth side-lobe tilt, see fieldCodes()
    QTest::addColumn<QString>("unavailable");
    QTest::addColumn<int>("prompts");
    QTest::addColumn<QString>("sketches"); // accessibility page, directivity page
    QTest::addColumn<QString>("bold");     // which of the labels "1" and "2"

    // "fill" types 7 into all seven fields, whatever their state, to show what gets cleared.
    // Each row: steps, decision, checked buttons, fields, unavailable buttons, prompts,
    // sketches, bold label.
    const auto row = [](const char* name, const char* steps, const char* decision,
                        const char* checked, const char* fields, const char* unavailable,
                        int prompts, const char* sketchFiles, const char* bold) {
        // The values must be streamed in the order and types of the addColumn() calls above; Qt
        // turns the const char* values into the QString columns.
        QTest::newRow(name) << steps << decision << checked << fields << unavailable << prompts
                            << sketchFiles << bold;
    };
    // These four rows start from a new window. Choosing 1 keeps the 7 in h, while 2, 3 and 4 empty
    // it. Of the other lengths, 2 enables d, 3 enables h' and d, and 4 enables a.
    row("category 1", "fill acc1", "1 0", "acc1", "E d d d D D D", "", 0, "acc1.bmp -", "1");
    row("category 2", "fill acc2", "2 0", "acc2", "e d d e D D D", "dir_3", 0, "acc2.bmp -", "1");
    row("category 3", "fill acc3", "3 0", "acc3", "e e d e D D D", "", 0, "acc3.bmp -", "1");
    row("category 4", "fill acc4", "4 0", "acc4", "e d e d D D D", "", 0, "acc4a.bmp -", "1");
    row("3 then 1 clears h, h' and d", "acc3 fill acc1", "1 0", "acc1", "e d d d D D D", "", 0,
        "acc1.bmp -", "1");
    // Clicking the category that is already chosen clears nothing: all seven fields keep their 7,
    // and a stays disabled.
    row("chosen category clicked again", "acc3 fill acc3", "3 0", "acc3", "E E D E D D D", "", 0,
        "acc3.bmp -", "1");

    // A category change withdraws the directivity; the withdrawn directivity's handler sees
    // the category stored at that moment.
    row("1 with broad coverage, then 3", "acc1 dir_2 fill acc3", "3 0", "acc3", "e e d e e e e", "",
        0, "acc3.bmp dir2.bmp", "1");
    // Differs from the row before only in the starting category. The antenna fields end enabled in
    // both, but here they keep their 7s, whereas coming from category 1 they are emptied.
    row("4 with broad coverage, then 3", "acc4 dir_2 fill acc3", "3 0", "acc3", "e e d e E E E", "",
        0, "acc3.bmp dir2.bmp", "1");
    row("broad coverage first, then 1", "dir_2 fill acc1", "1 0", "acc1", "E d d d e e e", "", 1,
        "acc1.bmp dir2.bmp", "1");
    // With the directivity clicked first, the antenna fields stay disabled and filled here, while
    // the change to category 1 in the row before enables and empties them.
    row("broad coverage first, then 3", "dir_2 fill acc3", "3 0", "acc3", "e e d e D D D", "", 1,
        "acc3.bmp dir2.bmp", "1");
    row("4 with dipole, then 2", "acc4 dir_1 fill acc2", "2 0", "acc2", "e d d e d d d", "dir_3", 0,
        "acc2.bmp dir1.bmp", "1");

    // Antenna fields by directivity and category.
    row("1, broad coverage", "acc1 fill dir_2", "1 2", "acc1 dir_2", "E D D D e e e", "", 0,
        "acc1.bmp dir2.bmp", "1");
    // Under categories 2 and 3 broad coverage enables the side-lobe field alone and keeps all the
    // texts; category 4 enables all three antenna fields, also with their texts.
    row("2, broad coverage", "acc2 fill dir_2", "2 2", "acc2 dir_2", "E D D E D E D", "dir_3", 0,
        "acc2.bmp dir2.bmp", "1");
    row("3, broad coverage", "acc3 fill dir_2", "3 2", "acc3 dir_2", "E E D E D E D", "", 0,
        "acc3.bmp dir2.bmp", "1");
    row("4, broad coverage", "acc4 fill dir_2", "4 2", "acc4 dir_2", "E D E D E E E", "", 0,
        "acc4a.bmp dir2.bmp", "1");
    row("1, high gain", "acc1 fill dir_3", "1 3", "acc1 dir_3", "E D D D e e e", "acc2", 0,
        "acc1.bmp dir2.bmp", "1");
    // High gain enables the same antenna field as broad coverage does under category 3, but
    // empties all three; the lengths keep their 7s.
    row("3, high gain", "acc3 fill dir_3", "3 3", "acc3 dir_3", "E E D E d e d", "acc2", 0,
        "acc3.bmp dir2.bmp", "1");
    row("4, high gain", "acc4 fill dir_3", "4 3", "acc4 dir_3", "E D E D e e e", "acc2", 0,
        "acc4a.bmp dir2.bmp", "1");
    // The dipole needs none of the antenna fields, so all three are disabled and emptied, while h
    // and a keep their values.
    row("4, broad coverage, then dipole", "acc4 dir_2 fill dir_1", "4 1", "acc4 dir_1",
        "E D E D d d d", "", 0, "acc4a.bmp dir1.bmp", "1");
    row("chosen directivity clicked again", "acc1 dir_2 fill dir_2", "1 2", "acc1 dir_2",
        "E D D D E E E", "", 0, "acc1.bmp dir2.bmp", "1");

    // Category 2 and the high-gain antenna exclude each other.
    row("high gain refused under 2", "acc2 dir_3", "2 0", "acc2", "e d d e d d d", "dir_3", 0,
        "acc2.bmp -", "1");
    // The click on acc2 meets a disabled button, so the decision stays "1 3" and both checked
    // buttons remain.
    row("2 refused under high gain", "acc1 dir_3 acc2", "1 3", "acc1 dir_3", "e d d d e e e",
        "acc2", 0, "acc1.bmp dir2.bmp", "1");
    // dir_2 makes category 2 available again. Choosing it then withdraws dir_2 and blocks dir_3,
    // but the directivity sketch stays.
    row("2 back after another directivity", "acc1 dir_3 dir_2 acc2", "2 0", "acc2", "e d d e e e e",
        "dir_3", 0, "acc2.bmp dir2.bmp", "1");
    // A first category chosen under the high-gain antenna leaves category 2 unavailable.
    row("high gain first, then 1", "dir_3 acc1", "1 0", "acc1", "e d d d e e e", "acc2", 1,
        "acc1.bmp dir2.bmp", "1");
    row("high gain first, then 3", "dir_3 acc3", "3 0", "acc3", "e e d e d d d", "acc2", 1,
        "acc3.bmp dir2.bmp", "1");
    row("high gain first, then 4", "dir_3 acc4", "4 0", "acc4", "e d e d d d d", "acc2", 1,
        "acc4a.bmp dir2.bmp", "1");
    // Here dir_3 is no longer checked, yet category 2 is still disabled, so the last click changes
    // nothing.
    row("high gain first, 2 refused", "dir_3 acc1 acc2", "1 0", "acc1", "e d d d e e e", "acc2", 1,
        "acc1.bmp dir2.bmp", "1");
    row("... until another category", "dir_3 acc1 acc3", "3 0", "acc3", "e e d e e e e", "", 1,
        "acc3.bmp dir2.bmp", "1");
    row("... or the dipole", "dir_3 acc1 dir_1", "1 1", "acc1 dir_1", "e d d d d d d", "", 1,
        "acc1.bmp dir1.bmp", "1");
    row("... or broad coverage", "dir_3 acc1 dir_2", "1 2", "acc1 dir_2", "e d d d e e e", "", 1,
        "acc1.bmp dir2.bmp", "1");

    // The prompt, once per handler run while no category is chosen.
    row("dipole without category", "dir_1", "0 1", "dir_1", "e d d d d d d", "", 1, "- dir1.bmp",
        "1");
    // The first click gives one prompt and the second gives two, as dir_1 losing its check and
    // dir_2 gaining it each run a handler: 1 + 2 = 3.
    row("dipole, then broad coverage", "dir_1 dir_2", "0 2", "dir_2", "e d d d d d d", "", 3,
        "- dir2.bmp", "1");
    // The second click doesn't change the checked state, so no handler prompts again and the count
    // stays at 1.
    row("dipole clicked again", "dir_1 dir_1", "0 1", "dir_1", "e d d d d d d", "", 1, "- dir1.bmp",
        "1");

    // The labels "1" and "2" under the category-4 sketch.
    row("rectangular area", "acc4 label4", "4 0", "acc4", "e d e d d d d", "", 0, "acc4b.bmp -",
        "2");
    row("back to the circular area", "acc4 label4 label3", "4 0", "acc4", "e d e d d d d", "", 0,
        "acc4a.bmp -", "1");
    // The sketch starts again at acc4a.bmp while the bold type stays on "2": choosing a category
    // does not move it.
    row("category 4 again shows the circle", "acc4 label4 acc1 acc4", "4 0", "acc4",
        "e d e d d d d", "", 0, "acc4a.bmp -", "2");
}

void Form1ChoicesTest::clickSequences() {
    QFETCH(QString, steps);
    QFETCH(QString, decisionAfter);
    QFETCH(QString, checked);
    QFETCH(QString, fields);
    QFETCH(QString, unavailable);
    QFETCH(int, prompts);
    QFETCH(QString, sketches);
    QFETCH(QString, bold);

    for (const QString& step : steps.split(' ')) {
        if (step == QLatin1String("fill")) {
            for (const char* name : kFields) {
                // setText() also reaches disabled fields, which typed keys would not.
                control<QLineEdit>(name)->setText(QStringLiteral("7"));
            }
        } else {
            QWidget* target = control(step);
            QVERIFY2(target, qPrintable(step));
            clickControl(target);
        }
    }

    QCOMPARE(QStringLiteral("%1 %2")
                 .arg(decision.accessibilityCategory)
                 .arg(decision.directivityCategory),
             decisionAfter);
    // None of the steps touches the frequency range, so it must still have its starting value.
    QCOMPARE(decision.frequencyRange, 0);
    QStringList checkedNow;
    QStringList unavailableNow;
    for (const char* name : kChoiceButtons) {
        auto* button = control<QRadioButton>(name);
        if (button->isChecked()) {
            checkedNow.append(name);
        }
        if (!button->isEnabled()) {
            unavailableNow.append(name);
        }
    }
    QCOMPARE(checkedNow.join(' '), checked);
    QCOMPARE(unavailableNow.join(' '), unavailable);
    QCOMPARE(fieldCodes(), fields);
    QCOMPARE(dialogs->messages.size(), prompts);
    // Together with the size check before it, this proves that the recorded messages are prompts
    // and nothing else.
    QCOMPARE(dialogs->messages.count(kPrompt), prompts);

    const auto location = [this](const char* box) {
        const QString name = control<PictureBox>(box)->imageLocation();
        return name.isEmpty() ? QStringLiteral("-") : name;
    };
    // pictureBox2 belongs to the accessibility page and pictureBox1 to the directivity page, so
    // the boxes are read in the order of the column, not of their numbers.
    QCOMPARE(location("pictureBox2") + ' ' + location("pictureBox1"), sketches);
    for (const char* box : {"pictureBox1", "pictureBox2"}) {
        const auto* picture = control<PictureBox>(box);
        QVERIFY(!picture->showsErrorImage());
        // A picture is present exactly when a file name is set: a "-" in the row must mean an
        // empty box, and a named sketch must really have been loaded.
        QCOMPARE(picture->image().isNull(), picture->imageLocation().isEmpty());
    }

    const bool category4 = control<QRadioButton>("acc4")->isChecked();
    auto* one = control<QLabel>("label3");
    auto* two = control<QLabel>("label4");
    // isHidden() reports the label's own state. isVisible() would also be false whenever the page
    // around the label is not the one shown.
    QCOMPARE(!one->isHidden(), category4);
    QCOMPARE(!two->isHidden(), category4);
    QCOMPARE(one->font().bold(), bold == QLatin1String("1"));
    QCOMPARE(two->font().bold(), bold == QLatin1String("2"));
    // The click targets keep their size whichever is bold.
    QCOMPARE(one->size(), QSize(14, 13));
    QCOMPARE(two->size(), QSize(13, 13));
}

void Form1ChoicesTest::sketchLookup_data() {
    QTest::addColumn<QStringList>("valid");      // folders holding a readable acc1.bmp
    QTest::addColumn<QStringList>("unreadable"); // folders holding a broken acc1.bmp
    QTest::addColumn<QString>("shownFrom");      // empty: the error image
    const auto folders = [](const char* list) {
        // Skipping empty parts lets a blank list mean no folders at all, instead of one folder
        // without a name.
        return QString::fromLatin1(list).split(' ', Qt::SkipEmptyParts);
    };
    QTest::newRow("working directory first")
        << folders("work program data") << folders("") << "work";
    QTest::newRow("then the program's folder")
        << folders("program data") << folders("") << "program";
    QTest::newRow("then the installed data") << folders("data") << folders("") << "data";
    QTest::newRow("nowhere") << folders("") << folders("") << "";
    // The search stops at the first folder that has the file, even if it can't be read: the good
    // copy in "program" must not be used.
    QTest::newRow("unreadable where found first")
        << folders("program data") << folders("work") << "";
}

void Form1ChoicesTest::sketchLookup() {
    QFETCH(QStringList, valid);
    QFETCH(QStringList, unreadable);
    QFETCH(QString, shownFrom);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    for (const char* folder : {"work", "program", "data"}) {
        QVERIFY(QDir(root.path()).mkdir(QString::fromLatin1(folder)));
    }
    for (const QString& folder : valid) {
        QVERIFY(writeBitmap(root.filePath(folder + "/acc1.bmp"), Qt::darkGreen));
    }
    for (const QString& folder : unreadable) {
        QFile broken(root.filePath(folder + "/acc1.bmp"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // The text begins with the two letters of a BMP signature, but what follows is no usable
        // header, so the file is found and then fails to load.
        broken.write("BM not really a bitmap");
    }
    const QString previousDirectory = QDir::currentPath();
    // Changed before the window opens and put back only after the click, so "." means the work
    // folder throughout.
    QVERIFY(QDir::setCurrent(root.filePath(QStringLiteral("work"))));
    openWindow({QStringLiteral("."), root.filePath(QStringLiteral("program")),
                root.filePath(QStringLiteral("data"))});

    clickControl(control("acc1"));
    QVERIFY(QDir::setCurrent(previousDirectory));

    auto* picture = control<PictureBox>("pictureBox2");
    // The location is the bare file name whichever folder supplied it; loadedFile() below tells
    // the folders apart.
    QCOMPARE(picture->imageLocation(), QStringLiteral("acc1.bmp"));
    QCOMPARE(picture->showsErrorImage(), shownFrom.isEmpty());
    if (shownFrom.isEmpty()) {
        QVERIFY(picture->loadedFile().isEmpty());
        // Something must be drawn where the sketch would be.
        const QImage shot = picture->grab().toImage();
        // The corner stands for the background. If nothing were drawn in the box, the point near
        // the centre would have the same colour.
        const QRgb background = shot.pixel(0, 0);
        const QRgb centre = shot.pixel(shot.width() / 2, shot.height() / 2 + 8);
        QVERIFY(centre != background);
    } else {
        // The previous directory is current again by now, so the "work" row passes only if
        // loadedFile() is absolute; a relative path would resolve against the wrong folder.
        QCOMPARE(QFileInfo(picture->loadedFile()).absoluteFilePath(),
                 root.filePath(shownFrom + "/acc1.bmp"));
        // Dark green marks this test's own files; the shared bitmaps of initTestCase() are dark
        // cyan.
        QCOMPARE(picture->image().toImage().pixelColor(0, 0), QColor(Qt::darkGreen));
    }
    QVERIFY(dialogs->messages.isEmpty());
    // The category counts as chosen even when its sketch is missing or broken.
    QCOMPARE(decision.accessibilityCategory, 1);
}

void Form1ChoicesTest::longTextsWrapInsideTheirButtons_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"acc1", "acc2", "acc3", "acc4", "dir_2", "dir_3"}) {
        QTest::newRow(name) << QString::fromLatin1(name);
    }
}

void Form1ChoicesTest::longTextsWrapInsideTheirButtons() {
    QFETCH(QString, name);
    auto* button = control<WrappingRadioButton>(name);
    QVERIFY(button);
    const QRect text = button->textRect();
    QVERIFY2(button->rect().contains(text), "text clipped");
    // Two lines are not enough: with a font height of 15 and no extra leading they take 30 pixels,
    // and the text must be taller than that.
    QVERIFY2(text.height() > 2 * button->fontMetrics().height(), "text not wrapped");

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    // Assistive tools must get the full text as the button's name, however it is wrapped on
    // screen.
    QCOMPARE(accessible->text(QAccessible::Name), button->text());

    // A click on the last line of text, far from the indicator, chooses the button.
    clickControl(button, QPoint(text.left() + text.width() / 2, text.bottom() - 2));
    QVERIFY(button->isChecked());
}

void Form1ChoicesTest::neighbouringTextsDoNotOverlap_data() {
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("lower");
    QTest::newRow("acc1, acc2") << "acc1"
                                << "acc2";
    QTest::newRow("acc2, acc3") << "acc2"
                                << "acc3";
    QTest::newRow("acc3, acc4") << "acc3"
                                << "acc4";
    QTest::newRow("dir_2, dir_3") << "dir_2"
                                  << "dir_3";
}

// The buttons' boxes overlap by a few pixels; their texts must not.
void Form1ChoicesTest::neighbouringTextsDoNotOverlap() {
    QFETCH(QString, upper);
    QFETCH(QString, lower);
    auto* first = control<WrappingRadioButton>(upper);
    auto* second = control<WrappingRadioButton>(lower);
    // Each text rectangle is relative to its own button. Adding the button's position brings both
    // into the parent's coordinates, which are comparable as long as the two buttons share that
    // parent.
    const QRect a = first->textRect().translated(first->pos());
    const QRect b = second->textRect().translated(second->pos());
    // QRect::bottom() is the last row inside the rectangle, so the strict comparison allows texts
    // that touch but not a shared row: with a bottom of 40, the lower text may start at 41.
    QVERIFY(a.bottom() < b.top());
}

QTEST_MAIN(Form1ChoicesTest)
#include "form1_choices_test.moc"
