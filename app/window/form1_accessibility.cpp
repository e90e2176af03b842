// SPDX-License-Identifier: Apache-2.0
// Form1's Accessibility page: the category (acc1-acc4), its sketch, h, h', a and d, and their
// handlers.
#include "app/window/form1.h"

#include "app/widgets/clicklabel.h"
#include "app/widgets/picturebox.h"
#include "app/widgets/wrappingradiobutton.h"
#include "app/window/designstyle.h"
#include "app/window/windowresources.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

// Builds the page where one of four categories decides which distance fields are open, and keeps
// decision in step with the choice. Choosing a category swaps the sketch, opens some of h2_txt,
// a_txt and d_txt and closes the others, withdraws the antenna and stores the category's number.
// The handlers also reach dir_1 to dir_3 on the Directivity page, so both pages have to be built
// before a button changes. Moving between categories runs two handlers, the old button's first, so
// the second has to undo whatever the first one set.
void Form1::buildAccessibilityPage(const QStringList& sketchFolders) {
    QWidget* page = Accessibility;

    label9 = label(QStringLiteral("Choose accesibility category:"), page);
    label9->setFont(designFont(kWindowPoints, true));
    placeAutoSize(label9, QStringLiteral("label9"), QPoint(15, 25));

    // Sized as on the design's platform, where an auto-size label pads its text, so that the
    // single digits are easy to hit.
    label4 = new ClickLabel(QStringLiteral("2"), page);
    place(label4, QStringLiteral("label4"), QRect(553, 382, 13, 13));
    label4->setAccessibleDescription(
        QStringLiteral("Shows the sketch of the rectangular exclusion area"));
    label4->hide();

    label3 = new ClickLabel(QStringLiteral("1"), page);
    // Bold from the start because acc4a.bmp, the sketch that acc4_CheckedChanged loads, is the one
    // this digit stands for.
    label3->setFont(designFont(kWindowPoints, true));
    place(label3, QStringLiteral("label3"), QRect(533, 382, 14, 13));
    label3->setAccessibleDescription(
        QStringLiteral("Shows the sketch of the circular exclusion area"));
    label3->hide();

    groupBox2 = new QGroupBox(QStringLiteral("Input parameters"), page);
    place(groupBox2, QStringLiteral("groupBox2"), QRect(46, 401, 680, 124));
    // QWidget::setStyle takes no ownership, so designStyle_ has to outlive the group box.
    groupBox2->setStyle(designStyle_);

    pictureBox2 = new PictureBox(PictureBox::SizeMode::Zoom, page);
    place(pictureBox2, QStringLiteral("pictureBox2"), QRect(339, 25, 420, 350));
    pictureBox2->setSketchFolders(sketchFolders);
    pictureBox2->setAccessibleDescription(
        QStringLiteral("Sketch of the chosen accessibility category"));

    // The four rectangles overlap: acc1 runs from y 51 to 140 while acc2 begins at 128, so the
    // stacking order set below decides which button gets a click in the shared strip.
    acc4 = new WrappingRadioButton(k52::windowString(QStringLiteral("acc4.Text")), page);
    place(acc4, QStringLiteral("acc4"), QRect(8, 299, 325, 96));
    acc3 = new WrappingRadioButton(k52::windowString(QStringLiteral("acc3.Text")), page);
    place(acc3, QStringLiteral("acc3"), QRect(8, 218, 325, 90));
    acc2 = new WrappingRadioButton(k52::windowString(QStringLiteral("acc2.Text")), page);
    place(acc2, QStringLiteral("acc2"), QRect(8, 128, 325, 98));
    acc1 = new WrappingRadioButton(k52::windowString(QStringLiteral("acc1.Text")), page);
    place(acc1, QStringLiteral("acc1"), QRect(8, 51, 325, 89));

    QGroupBox* box = groupBox2;
    const QFont symbolFont = designFont(kSymbolPoints);
    label13 = label(QStringLiteral("[m]"), box);
    placeAutoSize(label13, QStringLiteral("label13"), QPoint(156, 94));
    label13->setAccessibleDescription(QStringLiteral("Unit of d"));
    label12 = label(QStringLiteral("[m]"), box);
    placeAutoSize(label12, QStringLiteral("label12"), QPoint(156, 69));
    label12->setAccessibleDescription(QStringLiteral("Unit of a"));
    label11 = label(QStringLiteral("[m]"), box);
    placeAutoSize(label11, QStringLiteral("label11"), QPoint(156, 45));
    label11->setAccessibleDescription(QStringLiteral("Unit of h'"));
    label10 = label(QStringLiteral("[m]"), box);
    placeAutoSize(label10, QStringLiteral("label10"), QPoint(156, 19));
    label10->setAccessibleDescription(QStringLiteral("Unit of h"));
    d_txt =
        numberField(QStringLiteral("d_txt"), QRect(50, 92, 100, 20), &Form1::d_txt_KeyPress, box);
    // d_txt, a_txt and h2_txt start closed until a category opens them; h_txt is used in all four
    // categories and stays open.
    d_txt->setEnabled(false);
    d_label = label(QStringLiteral("d"), box);
    d_label->setFont(symbolFont);
    placeAutoSize(d_label, QStringLiteral("d_label"), QPoint(29, 92));
    a_label = label(QStringLiteral("a"), box);
    a_label->setFont(symbolFont);
    placeAutoSize(a_label, QStringLiteral("a_label"), QPoint(29, 69));
    a_txt =
        numberField(QStringLiteral("a_txt"), QRect(50, 66, 100, 20), &Form1::a_txt_KeyPress, box);
    a_txt->setEnabled(false);
    h2_label = label(QStringLiteral("h'"), box);
    h2_label->setFont(symbolFont);
    placeAutoSize(h2_label, QStringLiteral("h2_label"), QPoint(29, 45));
    h2_txt =
        numberField(QStringLiteral("h2_txt"), QRect(50, 42, 100, 20), &Form1::h2_txt_KeyPress, box);
    h2_txt->setEnabled(false);
    h_label = label(QStringLiteral("h"), box);
    h_label->setFont(symbolFont);
    placeAutoSize(h_label, QStringLiteral("h_label"), QPoint(29, 19));
    h_txt =
        numberField(QStringLiteral("h_txt"), QRect(50, 16, 100, 20), &Form1::h_txt_KeyPress, box);
    // A buddy needs both widgets to exist, hence the separate block. Qt also reports the link to
    // assistive tools as the field's label.
    d_label->setBuddy(d_txt);
    a_label->setBuddy(a_txt);
    h2_label->setBuddy(h2_txt);
    h_label->setBuddy(h_txt);

    // Stacking works among siblings, so the page's children and the group box's children are
    // ordered in separate calls. A widget added to either parent belongs in the matching list.
    stackInAddedOrder({label9, label4, label3, groupBox2, pictureBox2, acc4, acc3, acc2, acc1});
    stackInAddedOrder({label13, label12, label11, label10, d_txt, d_label, a_label, a_txt, h2_label,
                       h2_txt, h_label, h_txt});

    // Connected last, so that nothing done while building the page can run a handler that reaches
    // widgets not yet created.
    connect(acc1, &QRadioButton::toggled, this, &Form1::acc1_CheckedChanged);
    connect(acc2, &QRadioButton::toggled, this, &Form1::acc2_CheckedChanged);
    connect(acc3, &QRadioButton::toggled, this, &Form1::acc3_CheckedChanged);
    connect(acc4, &QRadioButton::toggled, this, &Form1::acc4_CheckedChanged);
    connect(label3, &ClickLabel::clicked, this, &Form1::label3_Click);
    connect(label4, &ClickLabel::clicked, this, &Form1::label4_Click_1);
}

// Every category handler withdraws the directivity. Unchecking a directivity button runs its
// handler right there, so it sees the category stored so far: for acc1 already the new one, for
// the others still the previous one. The order of the steps is what makes the antenna fields
// come out as they do, and it leaves acc2 disabled when the first category is chosen while the
// high-gain antenna is selected.
void Form1::acc1_CheckedChanged() {
    // When category 4 is being left, acc4_CheckedChanged has just run and shown both digits, so
    // they have to be hidden again here.
    setAllVisible({label3, label4}, false);
    acc2->setEnabled(true);
    pictureBox2->load(QStringLiteral("acc1.bmp"));
    // h_txt is not touched: when another category is being left, that category's handler has just
    // emptied it, and on a first choice a height already typed is kept.
    setEnabledAndClear({h2_txt, a_txt, d_txt}, false);
    // Stored before the buttons are unchecked, so that the handlers of dir_2 and dir_3 take their
    // case 1 and leave the three antenna fields open.
    decision.accessibilityCategory = 1;
    dir_3->setEnabled(true);
    uncheck(dir_1);
    decision.directivityCategory = 0;
    uncheckAll({dir_2, dir_3});
    // Unchecking a button makes its handler store its own number. With dir_3 checked,
    // directivityCategory goes from 0 to 3 in the line above, and this puts it back to 0.
    decision.directivityCategory = 0;
}

void Form1::acc2_CheckedChanged() {
    acc2->setEnabled(true);
    setAllVisible({label3, label4}, false);
    pictureBox2->load(QStringLiteral("acc2.bmp"));
    withdrawDirectivity();
    setEnabledAndClear({h2_txt, a_txt}, false);
    // In this category d is the one input open beside h.
    setEnabledAndClear({d_txt}, true);
    h_txt->clear();
    decision.accessibilityCategory = 2;
    // No formula exists for a high-gain antenna in this category.
    dir_3->setEnabled(false);
}

void Form1::acc3_CheckedChanged() {
    setAllVisible({label3, label4}, false);
    // Leaving category 2 runs acc2_CheckedChanged first, which disables dir_3, so the high-gain
    // antenna has to be offered again here.
    setAllEnabled({acc2, dir_3}, true);
    withdrawDirectivity();
    pictureBox2->load(QStringLiteral("acc3.bmp"));
    // This category takes h' and d beside h, while a stays closed.
    setEnabledAndClear({h2_txt}, true);
    setEnabledAndClear({a_txt}, false);
    setEnabledAndClear({d_txt}, true);
    h_txt->clear();
    decision.accessibilityCategory = 3;
}

void Form1::acc4_CheckedChanged() {
    setAllVisible({label3, label4}, true);
    setAllEnabled({dir_3, acc2}, true);
    withdrawDirectivity();
    pictureBox2->load(QStringLiteral("acc4a.bmp"));
    setEnabledAndClear({h2_txt}, false);
    // Here a is the one input open beside h; h' and d are closed and emptied.
    setEnabledAndClear({a_txt}, true);
    setEnabledAndClear({d_txt}, false);
    h_txt->clear();
    decision.accessibilityCategory = 4;
}

void Form1::withdrawDirectivity() {
    // The order matters: with dir_2 checked, unchecking it runs dir_2_CheckedChanged, which stores
    // 2, and the next line then resets it to 0. Swapped, the decision would keep an antenna that
    // no button shows.
    uncheckAll({dir_1, dir_2, dir_3});
    decision.directivityCategory = 0;
}

// "1" and "2" pick the circular or the rectangular exclusion area of category 4 and mark the
// current one in bold; the mark changes even when another category is chosen.
void Form1::label3_Click() {
    // Neither digit changes decision, so the choice has no part in the calculation. The sketch on
    // show is still what button1_Click records with the press.
    if (acc4->isChecked()) {
        pictureBox2->load(QStringLiteral("acc4a.bmp"));
    }
    label3->setFont(designFont(kWindowPoints, true));
    label4->setFont(designFont(kWindowPoints));
}

void Form1::label4_Click_1() {
    if (acc4->isChecked()) {
        pictureBox2->load(QStringLiteral("acc4b.bmp"));
    }
    label4->setFont(designFont(kWindowPoints, true));
    label3->setFont(designFont(kWindowPoints));
}

// This and the three filters below pass the same flag, so h, h', a and d accept the same keys.
// They judge single key presses, not the finished text, which may still be empty or incomplete.
void Form1::h_txt_KeyPress(k52::KeyPressEventArgs& e) {
    k52::filterNumberKey(e, false);
}

void Form1::h2_txt_KeyPress(k52::KeyPressEventArgs& e) {
    k52::filterNumberKey(e, false);
}

void Form1::a_txt_KeyPress(k52::KeyPressEventArgs& e) {
    k52::filterNumberKey(e, false);
}

void Form1::d_txt_KeyPress(k52::KeyPressEventArgs& e) {
    k52::filterNumberKey(e, false);
}
