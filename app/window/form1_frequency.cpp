// SPDX-License-Identifier: Apache-2.0
// Form1's Frequency page: the range (radioButton1-3), the precise frequency, and their handlers.
#include "app/window/form1.h"

#include "app/widgets/picturebox.h"
#include "app/window/utf8text.h"
#include "app/window/windowresources.h"
#include "calc/choice.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// The caption exports name the range by, so that both read alike.
QString rangeCaption(std::int32_t range) {
    return k52::fromUtf8(k52::frequencyRangeCaption(range));
}

} // namespace

void Form1::buildFrequencyPage() {
    QWidget* page = Frequency;

    label24 = label(k52::windowString(QStringLiteral("label24.Text")), page);
    place(label24, QStringLiteral("label24"), QRect(100, 165, 586, 110));
    label24->setFont(designFont(kIntroPoints, false, true));
    label24->setAlignment(Qt::AlignCenter);
    label24->setWordWrap(true);

    pictureBox4 = new PictureBox(PictureBox::SizeMode::StretchImage, page);
    place(pictureBox4, QStringLiteral("pictureBox4"), QRect(594, 454, 153, 58));
    pictureBox4->setImage(k52::windowImage(QStringLiteral("pictureBox4.Image")));
    pictureBox4->setAccessibleDescription(QStringLiteral("Logo"));

    pictureBox3 = new PictureBox(PictureBox::SizeMode::StretchImage, page);
    place(pictureBox3, QStringLiteral("pictureBox3"), QRect(28, 454, 59, 58));
    pictureBox3->setImage(k52::windowImage(QStringLiteral("pictureBox3.Image")));
    pictureBox3->setAccessibleDescription(QStringLiteral("Logo"));

    // The notice fits its design box; the tooltip gives it in full.
    label21 = label(QStringLiteral("\u00A9 2026 \u00B7 Apache-2.0"), page);
    label21->setToolTip(QStringLiteral("Copyright 2026 the k52-calculator authors. Licensed under "
                                       "the Apache License, Version 2.0."));
    placeAutoSize(label21, QStringLiteral("label21"), QPoint(93, 499));

    label20 = label(QStringLiteral("ITU-T Recommendation K.52"), page);
    label20->setFont(designFont(kIntroPoints, true));
    placeAutoSize(label20, QStringLiteral("label20"), QPoint(264, 84));

    label8 = label(QStringLiteral("[MHz]"), page);
    placeAutoSize(label8, QStringLiteral("label8"), QPoint(398, 357));
    label8->setAccessibleDescription(QStringLiteral("Unit of the precise frequency"));
    label8->hide();

    label7 = label(QStringLiteral("Program calculates EIRP values based on the ICNIRP limits for "
                                  "various frequency ranges, accessibility conditions and antenna "
                                  "directivity categories."),
                   page);
    place(label7, QStringLiteral("label7"), QRect(100, 84, 586, 110));
    label7->setFont(designFont(kIntroPoints, false, true));
    label7->setAlignment(Qt::AlignCenter);
    label7->setWordWrap(true);

    radioButton3 = new QRadioButton(rangeCaption(3), page);
    placeAutoSize(radioButton3, QStringLiteral("radioButton3"), QPoint(55, 379));
    radioButton2 = new QRadioButton(rangeCaption(2), page);
    placeAutoSize(radioButton2, QStringLiteral("radioButton2"), QPoint(55, 355));
    radioButton1 = new QRadioButton(rangeCaption(1), page);
    placeAutoSize(radioButton1, QStringLiteral("radioButton1"), QPoint(55, 331));

    label1 = label(QStringLiteral("Choose frequency range:"), page);
    label1->setFont(designFont(kWindowPoints, true));
    placeAutoSize(label1, QStringLiteral("label1"), QPoint(56, 298));

    stackInAddedOrder({label24, pictureBox4, pictureBox3, label21, label20, label8, label7,
                       radioButton3, radioButton2, radioButton1, label1});
}

// Hidden until range 2 is chosen, so built after the first frame with the handlers that show it.
void Form1::buildFrequencyField() {
    QWidget* page = Frequency;

    freq =
        numberField(QStringLiteral("freq"), QRect(292, 354, 100, 20), &Form1::freq_KeyPress, page);
    freq->hide();

    freq_txt = label(QStringLiteral("Precize frequency:"), page);
    placeAutoSize(freq_txt, QStringLiteral("freq_txt"), QPoint(191, 357));
    freq_txt->setBuddy(freq);
    freq_txt->hide();

    stackInAddedOrder({label24, pictureBox4, pictureBox3, label21, label20, label8, label7, freq,
                       freq_txt, radioButton3, radioButton2, radioButton1, label1});

    connect(radioButton1, &QRadioButton::toggled, this, &Form1::radioButton1_CheckedChanged);
    connect(radioButton2, &QRadioButton::toggled, this, &Form1::radioButton2_CheckedChanged);
    connect(radioButton3, &QRadioButton::toggled, this, &Form1::radioButton3_CheckedChanged);
}

// The frequency handlers run on both directions of a change and ignore the new state: moving
// the choice runs the old button's handler and then the new one's, which sets the final state.
// The frequency text is kept while the box is hidden.
void Form1::radioButton1_CheckedChanged() {
    label8->hide();
    freq->hide();
    freq->setEnabled(false);
    freq_txt->hide();
    decision.frequencyRange = 1;
}

void Form1::radioButton2_CheckedChanged() {
    label8->show();
    freq->show();
    freq->setEnabled(true);
    freq_txt->show();
    decision.frequencyRange = 2;
}

void Form1::radioButton3_CheckedChanged() {
    label8->hide();
    freq->hide();
    freq->setEnabled(false);
    freq_txt->hide();
    decision.frequencyRange = 3;
}

void Form1::freq_KeyPress(k52::KeyPressEventArgs& e) {
    k52::filterNumberKey(e, false);
}
