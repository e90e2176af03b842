// SPDX-License-Identifier: Apache-2.0
// A line of plain text that ends in an ellipsis where it is too long for its line.
#include "app/widgets/elidedlabel.h"

#include "app/widgets/plaintooltip.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

// Paints the text cut to the contents width while text() keeps the whole line. The tooltip depends
// on text and width, so setLine() and resizeEvent() both recompute it; setText() alone would leave
// the old one.
ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    // Ignored makes a layout disregard the width hint, so a long text cannot push the window
    // wider.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::setLine(const QString& text) {
    setText(text);
    updateToolTip();
}

QSize ElidedLabel::minimumSizeHint() const {
    return {fontMetrics().averageCharWidth() * 10, QLabel::minimumSizeHint().height()};
}

QSize ElidedLabel::sizeHint() const {
    return {minimumSizeHint().width(), QLabel::sizeHint().height()};
}

void ElidedLabel::updateToolTip() {
    // Compares with the width paintEvent() elides to; a text exactly that wide fits and gets no
    // tooltip.
    const bool elided = fontMetrics().horizontalAdvance(text()) > contentsRect().width();
    setToolTip(elided ? k52::plainToolTip(text()) : QString());
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    updateToolTip();
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = contentsRect();
    style()->drawItemText(&painter, area, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(),
                          fontMetrics().elidedText(text(), Qt::ElideRight, area.width()),
                          foregroundRole());
}
