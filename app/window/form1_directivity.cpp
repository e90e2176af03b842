// SPDX-License-Identifier: Apache-2.0
// Form1's Directivity page: the antenna (dir_1-dir_3), its sketch, beamwidth, side lobe and
// tilt, and their handlers.
#include "app/window/form1.h"

#include "app/widgets/picturebox.h"
#include "app/widgets/wrappingradiobutton.h"
#include "app/window/designstyle.h"
#include "app/window/dialogs.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

// Builds the page where the antenna is chosen and decides which of its three parameters can be
// typed. Each handler loads a sketch, stores the antenna's number in decision and sets the fields,
// with dir_2 and dir_3 also looking at the stored accessibility category. The category handlers
// uncheck these buttons, which runs the handlers here and makes them write their number once more,
// so the caller has to reset it afterwards. The handlers use acc1 to acc4, so the Accessibility
// page must exist before an antenna is chosen.
void Form1::buildDirectivityPage(const QStringList& sketchFolders) {
    QWidget* page = Directivity;

    groupBox1 = new QGroupBox(QStringLiteral("Input parameters"), page);
    place(groupBox1, QStringLiteral("groupBox1"), QRect(46, 397, 680, 131));
    groupBox1->setStyle(designStyle_);

    pictureBox1 = new PictureBox(PictureBox::SizeMode::Zoom, page);
    place(pictureBox1, QStringLiteral("pictureBox1"), QRect(311, 18, 444, 361));
    pictureBox1->setSketchFolders(sketchFolders);
    pictureBox1->setAccessibleDescription(QStringLiteral("Sketch of the chosen antenna's pattern"));

    dir_3 = new WrappingRadioButton(
        QStringLiteral("High-gain antenna producing a \"pencil\" (circularly symmetrical beam), "
                       "such as those used for point-to-point communication or earth stations."),
        page);
    // Starts at y 222 while dir_2 below ends at 165 + 62 = 227, so the two share a strip of 5 and
    // the stacking order decides which one is clicked there.
    place(dir_3, QStringLiteral("dir_3"), QRect(26, 222, 258, 69));
    dir_2 = new WrappingRadioButton(
        QStringLiteral("Broad coverage antenna (omnidirectional or sectional), such as those used "
                       "for wireless communication or broadcasting."),
        page);
    place(dir_2, QStringLiteral("dir_2"), QRect(26, 165, 258, 62));
    dir_1 = new QRadioButton(QStringLiteral("Half-wave dipole"), page);
    placeAutoSize(dir_1, QStringLiteral("dir_1"), QPoint(26, 133));

    label2 = label(QStringLiteral("Choose directivity category:"), page);
    label2->setFont(designFont(kWindowPoints, true));
    placeAutoSize(label2, QStringLiteral("label2"), QPoint(33, 97));

    QGroupBox* box = groupBox1;
    label16 = label(QStringLiteral("[dB]"), box);
    placeAutoSize(label16, QStringLiteral("label16"), QPoint(306, 54));
    label16->setAccessibleDescription(QStringLiteral("Unit of the maximum side-lobe amplitude"));
    label15 = label(QStringLiteral("[deg]"), box);
    placeAutoSize(label15, QStringLiteral("label15"), QPoint(306, 92));
    label15->setAccessibleDescription(QStringLiteral("Unit of the beam tilt"));
    label14 = label(QStringLiteral("[deg]"), box);
    placeAutoSize(label14, QStringLiteral("label14"), QPoint(306, 22));
    label14->setAccessibleDescription(QStringLiteral("Unit of the vertical half-power beamwidth"));
    Alpha_txt = numberField(QStringLiteral("Alpha_txt"), QRect(200, 89, 100, 20),
                            &Form1::Alpha_txt_KeyPress, box);
    // The three fields start closed; the handlers of dir_2 and dir_3 open them according to the
    // category.
    Alpha_txt->setEnabled(false);
    beam_tilt_label = label(QStringLiteral("Beam tilt:"), box);
    placeAutoSize(beam_tilt_label, QStringLiteral("beam_tilt_label"), QPoint(27, 92));
    Asl_txt = numberField(QStringLiteral("Asl_txt"), QRect(200, 51, 100, 20),
                          &Form1::Asl_txt_KeyPress, box);
    Asl_txt->setEnabled(false);
    Asl_label =
        label(QStringLiteral("Maximum side-lobe amplitude with respect to the maximum:"), box);
    // This caption is too long for one line, so it gets a fixed rectangle to wrap in instead of
    // sizing itself to its text.
    place(Asl_label, QStringLiteral("Asl_label"), QRect(27, 51, 151, 32));
    Asl_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Asl_label->setWordWrap(true);
    Obw_txt = numberField(QStringLiteral("Obw_txt"), QRect(200, 19, 100, 20),
                          &Form1::Obw_txt_KeyPress, box);
    Obw_txt->setEnabled(false);
    bw_label = label(QStringLiteral("Vertical half-power beamwidth:"), box);
    placeAutoSize(bw_label, QStringLiteral("bw_label"), QPoint(27, 22));
    beam_tilt_label->setBuddy(Alpha_txt);
    Asl_label->setBuddy(Asl_txt);
    bw_label->setBuddy(Obw_txt);

    stackInAddedOrder({groupBox1, pictureBox1, dir_3, dir_2, dir_1, label2});
    stackInAddedOrder({label16, label15, label14, Alpha_txt, beam_tilt_label, Asl_txt, Asl_label,
                       Obw_txt, bw_label});

    connect(dir_1, &QRadioButton::toggled, this, &Form1::dir_1_CheckedChanged);
    connect(dir_2, &QRadioButton::toggled, this, &Form1::dir_2_CheckedChanged);
    connect(dir_3, &QRadioButton::toggled, this, &Form1::dir_3_CheckedChanged);
}

// The directivity handlers run on both directions of a change (a category handler unchecking
// the button included) and ignore the new state. The choice takes effect even without a
// category; the prompt only reminds the user of the order.
void Form1::promptForAccessibilityCategory() {
    // Looks at the buttons and not at decision. Qt marks a new button as checked before it emits
    // toggled, so a category handler that unchecks an antenna does not bring up the prompt.
    if (!acc1->isChecked() && !acc2->isChecked() && !acc3->isChecked() && !acc4->isChecked()) {
        k52::showError(this, QStringLiteral("First choose accessibility category"));
    }
}

void Form1::dir_1_CheckedChanged() {
    promptForAccessibilityCategory();
    // Moving here from dir_3 runs that button's handler first, which disables acc2, so category 2
    // has to be offered again.
    acc2->setEnabled(true);
    pictureBox1->load(QStringLiteral("dir1.bmp"));
    // Also stored when dir_1 is being unchecked. Going from dir_1 to dir_2 stores 1 and then 2, so
    // the right number depends on the new button's handler running last.
    decision.directivityCategory = 1;
    // The half-wave dipole takes none of the three parameters, whatever the category, so there is
    // no switch here.
    setAllEnabled({Asl_txt, Alpha_txt, Obw_txt}, false);
    clearAll({Asl_txt, Alpha_txt, Obw_txt});
}

void Form1::dir_2_CheckedChanged() {
    promptForAccessibilityCategory();
    pictureBox1->load(QStringLiteral("dir2.bmp"));
    decision.directivityCategory = 2;
    acc2->setEnabled(true);
    switch (decision.accessibilityCategory) {
    case 1:
        // Category 1 opens the fields empty, while the cases below change what can be edited and
        // leave the texts as they are.
        setEnabledAndClear({Asl_txt, Alpha_txt, Obw_txt}, true);
        break;
    case 2:
    case 3:
        // Categories 2 and 3 need just the side-lobe amplitude from this page.
        Asl_txt->setEnabled(true);
        setAllEnabled({Alpha_txt, Obw_txt}, false);
        break;
    case 4:
        setAllEnabled({Asl_txt, Alpha_txt, Obw_txt}, true);
        break;
    // Without a stored category the fields stay as they were. Choosing a category later withdraws
    // the antenna, so it has to be picked again and then reaches one of the cases above.
    default:
        break;
    }
}

void Form1::dir_3_CheckedChanged() {
    promptForAccessibilityCategory();
    pictureBox1->load(QStringLiteral("dir2.bmp"));
    decision.directivityCategory = 3;
    // No formula exists for category 2 with a high-gain antenna.
    acc2->setEnabled(false);
    // Runs before the switch and on both directions of a change, so moving from dir_3 to dir_2
    // finds the three fields already empty.
    clearAll({Asl_txt, Alpha_txt, Obw_txt});
    switch (decision.accessibilityCategory) {
    case 1:
    case 4:
        setAllEnabled({Asl_txt, Alpha_txt, Obw_txt}, true);
        break;
    case 3:
        Asl_txt->setEnabled(true);
        setAllEnabled({Alpha_txt, Obw_txt}, false);
        break;
    // Category 2 has no case because acc2 and dir_3 disable each other; as with no category yet,
    // the fields are emptied but stay open or closed as before.
    default:
        break;
    }
}

void Form1::Obw_txt_KeyPress(k52::KeyPressEventArgs& e) {
    k52::filterNumberKey(e, false);
}

void Form1::Asl_txt_KeyPress(k52::KeyPressEventArgs& e) {
    // The side-lobe amplitude is the one number field whose filter gets true; the beamwidth, tilt,
    // distance, frequency and EIRP fields pass false.
    k52::filterNumberKey(e, true);
}

void Form1::Alpha_txt_KeyPress(k52::KeyPressEventArgs& e) {
    k52::filterNumberKey(e, false);
}
