// SPDX-License-Identifier: Apache-2.0
// A radio button whose text wraps inside its box.
#include "app/widgets/wrappingradiobutton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

// Draws the style's indicator and the word-wrapped text separately in place of the base class's
// painting. textArea() and kTextFlags serve both the painting and textRect(), so the measured
// text, and the focus frame built on it, match what is drawn.
WrappingRadioButton::WrappingRadioButton(const QString& text, QWidget* parent)
    : QRadioButton(text, parent) {}

QRect WrappingRadioButton::textArea(const QStyleOptionButton& option) const {
    return style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
}

QRect WrappingRadioButton::textRect() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    return fontMetrics().boundingRect(textArea(option), kTextFlags, text());
}

bool WrappingRadioButton::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

void WrappingRadioButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);

    // A copy, because textArea() below still needs the option with the full button rectangle.
    QStyleOptionButton indicator = option;
    indicator.rect = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
    p.drawPrimitive(QStyle::PE_IndicatorRadioButton, indicator);

    p.drawItemText(textArea(option), kTextFlags, option.palette, isEnabled(), text(),
                   QPalette::WindowText);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // Frames the wrapped text rather than the whole button, one pixel wider on each side: a
        // text 80 wide gets a frame of 82.
        focus.rect = textRect().adjusted(-1, 0, 1, 0);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
