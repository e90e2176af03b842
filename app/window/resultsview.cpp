// SPDX-License-Identifier: Apache-2.0
// The show-results flow's view of the window: number fields, messages and result boxes.
#include "app/window/resultsview.h"

#include "app/window/dialogs.h"

#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>

#include <utility>

namespace {

// Below this size the digits lose their shapes; a longer result is set in narrower letters.
constexpr int kSmallestResultPixelSize = 8;

// The width a result box lays its text out in without scrolling: its contents less its fixed
// inner margin of 2 pixels a side.
int layoutWidth(const QLineEdit* box) {
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->rect();
    option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
    return box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box).width() -
           box->textMargins().left() - box->textMargins().right() - 4;
}

// What the wider of the texts needs in a line edit: its advance, the cursor's pixel and the
// font's overhangs.
int neededWidth(const QFont& font, const QStringList& texts) {
    const QFontMetrics metrics(font);
    int advance = 0;
    for (const QString& text : texts) {
        advance = qMax(advance, metrics.horizontalAdvance(text));
    }
    return advance + 1 + qMax(0, -metrics.minLeftBearing()) + qMax(0, -metrics.minRightBearing());
}

// Lowers one property of the font from full towards least until the texts fit the width,
// starting from the proportional guess; returns whether they fit.
template <typename Set>
bool lowerUntilFits(QFont& font, const QStringList& texts, int width, int full, int least,
                    Set set) {
    int needed = neededWidth(font, texts);
    if (needed <= width) {
        return true;
    }
    int value = qBound(least, int(qint64(full) * width / needed), full - 1);
    set(font, value);
    while ((needed = neededWidth(font, texts)) > width && value > least) {
        set(font, --value);
    }
    return needed <= width;
}

// The font both results are set in: the design font where both texts fit their boxes, else
// the largest smaller size down to kSmallestResultPixelSize, then narrower letters, then
// letters closer together, so that every digit of any finite result stays in sight. The boxes
// are equally wide and share the font, so the two figures never differ in size side by side.
QFont fittingResultFont(const QFont& design, const QLineEdit* box, const QStringList& texts) {
    const int width = layoutWidth(box);
    QFont font = design;
    const bool fitsSmaller =
        lowerUntilFits(font, texts, width, design.pixelSize(), kSmallestResultPixelSize,
                       [](QFont& f, int size) { f.setPixelSize(size); });
    const bool fitsNarrower =
        fitsSmaller || lowerUntilFits(font, texts, width, 100, 1,
                                      [](QFont& f, int percent) { f.setStretch(percent); });
    if (!fitsNarrower) {
        lowerUntilFits(font, texts, width, 100, 1, [](QFont& f, int percent) {
            f.setLetterSpacing(QFont::PercentageSpacing, percent);
        });
    }
    return font;
}

} // namespace

WindowResultsView::WindowResultsView(QWidget* window, NumberBox numberBox, QLineEdit* generalPublic,
                                     QLineEdit* occupational, const QFont& resultFont)
    : window_(window), numberBox_(std::move(numberBox)), generalPublic_(generalPublic),
      occupational_(occupational), resultFont_(resultFont) {}

k52::FieldState WindowResultsView::field(k52::Field which) const {
    const QLineEdit* box = numberBox_(which);
    return {box->text().toStdString(), box->isEnabled()};
}

void WindowResultsView::showMessage(const std::string& text) {
    k52::showError(window_, QString::fromStdString(text));
}

void WindowResultsView::setResultTexts(const std::string& generalPublic,
                                       const std::string& occupational) {
    const QStringList texts = {QString::fromStdString(generalPublic),
                               QString::fromStdString(occupational)};
    const QFont font = fittingResultFont(resultFont_, generalPublic_, texts);
    const auto show = [&font](QLineEdit* box, const QString& text) {
        box->setFont(font);
        box->setText(text);
        box->setToolTip(text); // legible however small the box sets it
    };
    show(generalPublic_, texts[0]);
    show(occupational_, texts[1]);
}
