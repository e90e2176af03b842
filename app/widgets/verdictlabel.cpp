// SPDX-License-Identifier: Apache-2.0
// The verdict line: its text in its colour beside its mark, and its tooltip.
#include "app/widgets/verdictlabel.h"

#include "app/widgets/plaintooltip.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Dark amber on a light window, light amber on a dark one: readable either way, and distinct
// from the normal text colour.
QColor warningColour(const QPalette& palette) {
    // Lightness runs from 0 to 255, so 128 splits the range in half; a white window, at 255, gets
    // the dark amber.
    return palette.color(QPalette::Window).lightness() >= 128 ? QColor(0xA0, 0x3A, 0x00)
                                                              : QColor(0xFF, 0xB3, 0x66);
}

void paintCheckMark(QPainter& painter, const QRectF& box, const QColor& colour) {
    QPen pen(colour, box.width() / 7.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Maps fractions of the box to painter coordinates, so the mark scales with the font: in a box
    // 10 wide and high, (0.4, 0.8) lies 4 right of and 8 below its corner.
    const auto at = [&box](qreal x, qreal y) {
        return QPointF(box.left() + x * box.width(), box.top() + y * box.height());
    };
    painter.drawPolyline(QList<QPointF>{at(0.15, 0.55), at(0.4, 0.8), at(0.85, 0.2)});
}

void paintWarningSign(QPainter& painter, const QRectF& box, const QColor& colour,
                      const QColor& background) {
    QPainterPath triangle;
    triangle.moveTo(box.left() + box.width() / 2.0, box.top() + box.height() * 0.05);
    triangle.lineTo(box.right(), box.bottom() - box.height() * 0.05);
    triangle.lineTo(box.left(), box.bottom() - box.height() * 0.05);
    triangle.closeSubpath();
    painter.setPen(QPen(colour, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(colour);
    painter.drawPath(triangle);
    const qreal x = box.left() + box.width() / 2.0;
    // The exclamation mark is drawn in the window's colour, so it looks cut out of the filled
    // triangle. The round cap turns the single point below into a dot as wide as the stroke.
    painter.setPen(QPen(background, box.width() / 9.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(x, box.top() + box.height() * 0.38),
                     QPointF(x, box.top() + box.height() * 0.66));
    painter.drawPoint(QPointF(x, box.top() + box.height() * 0.8));
}

} // namespace

VerdictLabel::VerdictLabel(const QString& emptyName, QWidget* parent)
    : QLabel(parent), emptyName_(emptyName) {
    setTextFormat(Qt::PlainText);
    setAccessibleName(emptyName_);
}

void VerdictLabel::setVerdict(const QString& text, bool compliant) {
    compliant_ = compliant;
    setText(text);
    setAccessibleName(text.isEmpty() ? emptyName_ : text);
    updateToolTip();
    // The colour and the mark depend on compliant_, which can change while the text stays the
    // same, so a repaint is requested here whatever setText() does.
    update();
}

QColor VerdictLabel::textColour() const {
    return compliant_ ? palette().color(QPalette::WindowText) : warningColour(palette());
}

QRect VerdictLabel::markRect() const {
    // The mark is a square as high as the font, centred vertically: with a 16-pixel font in a
    // label 30 high it starts at y = 7.
    const int size = fontMetrics().height();
    return {0, (height() - size) / 2, size, size};
}

QRect VerdictLabel::textRect() const {
    // The text begins one average character after the mark. paintEvent() and updateToolTip() both
    // take their width from here, so the tooltip appears just when the text is cut.
    return rect().adjusted(markRect().width() + fontMetrics().averageCharWidth(), 0, 0, 0);
}

void VerdictLabel::updateToolTip() {
    const bool elided = fontMetrics().horizontalAdvance(text()) > textRect().width();
    setToolTip(elided ? k52::plainToolTip(text()) : QString());
}

void VerdictLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    updateToolTip();
}

void VerdictLabel::paintEvent(QPaintEvent*) {
    // Without a text there is no verdict, so no mark is drawn either.
    if (text().isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = textColour();
    // The inset leaves room for the strokes, which reach past the points they join.
    const QRectF mark = QRectF(markRect()).adjusted(1.5, 1.5, -1.5, -1.5);
    if (compliant_) {
        paintCheckMark(painter, mark, colour);
    } else {
        paintWarningSign(painter, mark, colour, palette().color(QPalette::Window));
    }
    // Set again because the mark functions change the pen; the warning sign leaves it in the
    // window's colour, in which the text would not show.
    painter.setPen(colour);
    const QRect area = textRect();
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
}
