// SPDX-License-Identifier: Apache-2.0
// The floor of the start-up benchmark: exactly what the calculator's first frame shows and
// nothing more. The tab strip and the Frequency page with its visible texts in the design's
// fonts and its two logos; no other page's controls, no hidden control, no handler. Whatever
// the calculator spends above this goes into work its first frame does not show.

#include "app/widgets/picturebox.h"
#include "app/window/designstyle.h"
#include "app/window/windowresources.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QWidget>

namespace {

struct Text {
    QString text;
    QRect box; // an empty size takes the text's own size
    QFont font;
    bool paragraph;
};

struct Logo {
    const char* resource;
    QRect box;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("ITU-T K.52 calculator v 1.0"));
    window.setFont(k52::designFont(8.25));
    window.setFixedSize(792, 573);
    auto* tabs = new QTabWidget(&window);
    auto* style = new DesignStyle;
    style->setParent(&window);
    tabs->setStyle(style);
    tabs->setGeometry(0, 0, 786, 563);
    auto* page = new QWidget;
    tabs->addTab(page, QStringLiteral("Frequency"));
    for (const char* name : {"Accessibility", "Directivity", "Result"}) {
        tabs->addTab(new QWidget, QString::fromLatin1(name));
    }

    const QFont paragraph = k52::designFont(12, false, true);
    const Text texts[] = {
        {k52::windowString(QStringLiteral("label24.Text")), {100, 165, 586, 110}, paragraph, true},
        {QStringLiteral("\u00A9 2026 \u00B7 Apache-2.0"), {93, 499, 0, 0}, window.font(), false},
        {QStringLiteral("ITU-T Recommendation K.52"),
         {264, 84, 0, 0},
         k52::designFont(12, true),
         false},
        {QStringLiteral("Program calculates EIRP values based on the ICNIRP limits for various "
                        "frequency ranges, accessibility conditions and antenna directivity "
                        "categories."),
         {100, 84, 586, 110},
         paragraph,
         true},
        {QStringLiteral("Choose frequency range:"),
         {56, 298, 0, 0},
         k52::designFont(8.25, true),
         false},
    };
    for (const Text& t : texts) {
        auto* label = new QLabel(t.text, page);
        label->setTextFormat(Qt::PlainText);
        label->setFont(t.font);
        label->setWordWrap(t.paragraph);
        if (t.paragraph) {
            label->setAlignment(Qt::AlignCenter);
        }
        label->move(t.box.topLeft());
        if (t.box.isEmpty()) {
            label->adjustSize();
        } else {
            label->resize(t.box.size());
        }
    }
    const std::pair<const char*, int> ranges[] = {
        {"100 - 400 MHz", 331}, {"400 - 2 000 MHz", 355}, {"2 000 - 300 000 MHz", 379}};
    for (const auto& [range, y] : ranges) {
        auto* choice = new QRadioButton(QString::fromLatin1(range), page);
        choice->move(55, y);
        choice->adjustSize();
    }
    const Logo logos[] = {{"pictureBox4.Image", {594, 454, 153, 58}},
                          {"pictureBox3.Image", {28, 454, 59, 58}}};
    for (const Logo& logo : logos) {
        auto* picture = new PictureBox(PictureBox::SizeMode::StretchImage, page);
        picture->setGeometry(logo.box);
        picture->setImage(k52::windowImage(QString::fromLatin1(logo.resource)));
    }

    window.show();
    return app.exec();
}
