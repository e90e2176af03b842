// SPDX-License-Identifier: Apache-2.0
#include "resources/painter/drawing.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace k52paint {

// Painting helpers that draw onto the caller's QPainter, in its own coordinates with y growing
// downward. The larger symbols build on the small ones: a dimension or an angle draws its line,
// then two arrow heads, then a label placed by measuring the text. setPen and setTextSize leave
// their changes on the painter, so the functions that use them bracket the calls with save and
// restore. Arrow heads take their colour from the current pen, which therefore has to be set
// before them.
QPointF polar(QPointF centre, qreal radius, qreal deg) {
    const qreal rad = deg * std::numbers::pi / 180.0;
    return {centre.x() + radius * std::cos(rad), centre.y() - radius * std::sin(rad)};
}

// Replaces the whole pen, so leaving out the style turns a dashed pen solid again. Flat caps end a
// line exactly at its end points, whatever its width.
void setPen(QPainter& p, const QColor& colour, qreal width, Qt::PenStyle style) {
    QPen pen(colour, width, style, Qt::FlatCap, Qt::MiterJoin);
    p.setPen(pen);
}

void setTextSize(QPainter& p, qreal pixelSize, bool bold, bool italic) {
    QFont f = p.font();
    // QFont takes whole pixels, so 12.6 becomes 13. The family stays the one already set on the
    // painter.
    f.setPixelSize(qRound(pixelSize));
    f.setBold(bold);
    f.setItalic(italic);
    p.setFont(f);
}

// Measures the text in the painter's current font, so the size has to be set first. Without a
// right, bottom or centre flag the anchor is the top left corner. A text 40 wide, aligned right to
// an anchor at x = 100, starts at x = 60.
void drawLabel(QPainter& p, QPointF anchor, const QString& text, Qt::Alignment alignment) {
    const QFontMetricsF metrics(p.font());
    const QSizeF size = metrics.size(Qt::TextSingleLine, text);
    QPointF topLeft = anchor;
    if (alignment & Qt::AlignRight) {
        topLeft.rx() -= size.width();
    } else if (alignment & Qt::AlignHCenter) {
        topLeft.rx() -= size.width() / 2;
    }
    if (alignment & Qt::AlignBottom) {
        topLeft.ry() -= size.height();
    } else if (alignment & Qt::AlignVCenter) {
        topLeft.ry() -= size.height() / 2;
    }
    p.save();
    p.setPen(ink);
    p.drawText(QRectF(topLeft, size), Qt::AlignCenter | Qt::TextSingleLine, text);
    p.restore();
}

void drawCaption(QPainter& p, QPointF topLeft, const QString& text) {
    p.save();
    // Set before drawLabel, which measures with this font; the restore gives the caller's font
    // back.
    setTextSize(p, captionSize, true);
    drawLabel(p, topLeft, text, Qt::AlignLeft | Qt::AlignTop);
    p.restore();
}

// The two points must differ, since the direction is divided by their distance. With the tip at
// (0, 0) and from at (30, 0), unit is (1, 0), the base lies at (9, 0) and the back corners at (9,
// 3.5) and (9, -3.5).
void drawArrowHead(QPainter& p, QPointF tip, QPointF from) {
    const QLineF shaft(tip, from);
    const qreal length = 9.0;
    const qreal halfWidth = 3.5;
    const QPointF unit = (from - tip) / shaft.length();
    const QPointF normal(-unit.y(), unit.x());
    const QPointF base = tip + unit * length;
    p.save();
    // The colour is read before the pen is switched off, because setting a bare pen style resets
    // the pen's colour to black.
    p.setBrush(p.pen().color());
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF{tip, base + normal * halfWidth, base - normal * halfWidth});
    p.restore();
}

void drawArrow(QPainter& p, QPointF from, QPointF to) {
    p.drawLine(from, to);
    drawArrowHead(p, to, from);
}

void drawDimension(QPainter& p, QPointF a, QPointF b, const QString& label, QPointF labelSide) {
    p.save();
    setPen(p, ink, 1.2);
    p.drawLine(a, b);
    drawArrowHead(p, a, b);
    drawArrowHead(p, b, a);
    p.restore();

    Qt::Alignment alignment;
    // A sideways component decides before a vertical one. (1, 0) sets the label's left edge 5
    // units right of the midpoint, (0, -1) sets its bottom edge 5 units above, and (0, 0) ends in
    // the last branch, with the text hanging from the midpoint itself.
    if (labelSide.x() > 0) {
        alignment = Qt::AlignLeft | Qt::AlignVCenter;
    } else if (labelSide.x() < 0) {
        alignment = Qt::AlignRight | Qt::AlignVCenter;
    } else if (labelSide.y() < 0) {
        alignment = Qt::AlignHCenter | Qt::AlignBottom;
    } else {
        alignment = Qt::AlignHCenter | Qt::AlignTop;
    }
    drawLabel(p, (a + b) / 2 + labelSide * 5.0, label, alignment);
}

void drawAngle(QPainter& p, QPointF centre, qreal radius, qreal fromDeg, qreal toDeg,
               const QString& label, qreal labelRadius) {
    p.save();
    setPen(p, ink, 1.2);
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // Qt counts arcs in sixteenths of a degree and takes a span, not an end angle: 30 to 75
    // degrees becomes 480 and 720. A negative span runs clockwise.
    p.drawArc(box, qRound(fromDeg * 16), qRound((toDeg - fromDeg) * 16));
    // Arrow heads follow the arc: aim each from a point a few degrees inside it.
    const qreal inset = std::copysign(9.0 / radius * 180.0 / std::numbers::pi, toDeg - fromDeg);
    // The inset is the angle that an arc of 9, the arrow head's length, covers at this radius:
    // about 5.7 degrees at radius 90. It has the sign of the sweep, so both heads also point
    // outwards on a clockwise angle.
    drawArrowHead(p, polar(centre, radius, fromDeg), polar(centre, radius, fromDeg + inset));
    drawArrowHead(p, polar(centre, radius, toDeg), polar(centre, radius, toDeg - inset));
    p.restore();
    drawLabel(p, polar(centre, labelRadius, (fromDeg + toDeg) / 2), label,
              Qt::AlignHCenter | Qt::AlignVCenter);
}

void drawGuide(QPainter& p, QPointF a, QPointF b) {
    p.save();
    setPen(p, structure, 1.0, Qt::DashLine);
    p.drawLine(a, b);
    p.restore();
}

void drawGround(QPainter& p, qreal x1, qreal x2, qreal y) {
    p.save();
    setPen(p, ink, 2.0);
    p.drawLine(QPointF(x1, y), QPointF(x2, y));
    setPen(p, structure, 1.0);
    // Each stroke starts just under the thick line and falls 7 to the left, so the first one ends
    // 3 left of x1.
    for (qreal x = x1 + 4; x < x2; x += 10) {
        p.drawLine(QPointF(x, y + 1), QPointF(x - 7, y + 8));
    }
    p.restore();
}

void drawBuilding(QPainter& p, const QRectF& outline) {
    p.save();
    setPen(p, ink, 1.5);
    p.setBrush(QColor(0xe6, 0xe8, 0xeb));
    p.drawRect(outline);
    // Window grid: only whole windows, kept clear of the roof and the ground.
    p.setBrush(QColor(0xb8, 0xc8, 0xd8));
    setPen(p, structure, 1.0);
    const qreal w = 10;
    const qreal h = 12;
    // A window takes 10 plus a gap of 8. An outline 100 wide gives 92 / 18, so 5 columns; they
    // span 5 * 18 - 8 = 82 and leave 9 at either side. An outline too small for a window gives a
    // count of zero or less, and the loops draw nothing.
    const int columns = static_cast<int>((outline.width() - 8) / (w + 8));
    const int rows = static_cast<int>((outline.height() - 14) / (h + 10));
    const qreal left = outline.center().x() - (columns * (w + 8) - 8) / 2;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            p.drawRect(QRectF(left + c * (w + 8), outline.top() + 12 + r * (h + 10), w, h));
        }
    }
    p.restore();
}

void drawLatticeMast(QPainter& p, QPointF foot, qreal height, qreal baseWidth) {
    const qreal topWidth = baseWidth * 0.3;
    const QPointF bl(foot.x() - baseWidth / 2, foot.y());
    const QPointF br(foot.x() + baseWidth / 2, foot.y());
    const QPointF tl(foot.x() - topWidth / 2, foot.y() - height);
    const QPointF tr(foot.x() + topWidth / 2, foot.y() - height);
    p.save();
    setPen(p, structure, std::max(1.0, baseWidth / 14));
    // Bays are kept roughly as tall as the base is wide: height 200 on a base of 20 gives 200 /
    // 18, so 11. A short mast still gets two.
    const int bays = std::max(2, static_cast<int>(height / (baseWidth * 0.9)));
    for (int i = 0; i < bays; ++i) {
        const qreal t0 = static_cast<qreal>(i) / bays;
        const qreal t1 = static_cast<qreal>(i + 1) / bays;
        const QPointF l0 = bl + (tl - bl) * t0;
        const QPointF r0 = br + (tr - br) * t0;
        const QPointF l1 = bl + (tl - bl) * t1;
        const QPointF r1 = br + (tr - br) * t1;
        // A cross and the bay's upper bar; the foot gets no bar, and the last bay's bar closes the
        // top.
        p.drawLine(l0, r1);
        p.drawLine(r0, l1);
        p.drawLine(l1, r1);
    }
    // The legs come last, so their thicker lines cover the ends of the bracing.
    setPen(p, ink, std::max(1.5, baseWidth / 8));
    p.drawLine(bl, tl);
    p.drawLine(br, tr);
    p.restore();
}

void drawPole(QPainter& p, QPointF foot, QPointF top) {
    p.save();
    setPen(p, structure, 4.0);
    p.drawLine(foot, top);
    p.restore();
}

void drawPanelAntenna(QPainter& p, QPointF centre, qreal size) {
    p.save();
    setPen(p, ink, std::max(1.0, size / 20));
    p.setBrush(QColor(0xf2, 0xf2, 0xf2));
    const QRectF panel(centre.x() - size * 0.18, centre.y() - size / 2, size * 0.36, size);
    p.drawRoundedRect(panel, size * 0.08, size * 0.08);
    p.setBrush(accent);
    p.setPen(Qt::NoPen);
    p.drawEllipse(centre, size * 0.09, size * 0.09);
    p.restore();
}

void drawPerson(QPainter& p, QPointF feet, qreal height) {
    // This is the head's radius. At height 100 the crown is exactly 100 above the feet, the neck
    // 85 and the hip 48, so the figure can be used to scale.
    const qreal head = height * 0.075;
    const QPointF neck(feet.x(), feet.y() - height + 2 * head);
    const QPointF hip(feet.x(), feet.y() - height * 0.48);
    p.save();
    setPen(p, ink, std::max(1.5, height / 22));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(feet.x(), feet.y() - height + head), head, head);
    p.drawLine(neck, hip);
    p.drawLine(hip, QPointF(feet.x() - height * 0.13, feet.y()));
    p.drawLine(hip, QPointF(feet.x() + height * 0.13, feet.y()));
    const QPointF shoulder(feet.x(), neck.y() + height * 0.06);
    p.drawLine(shoulder, QPointF(feet.x() - height * 0.16, hip.y() + height * 0.02));
    p.drawLine(shoulder, QPointF(feet.x() + height * 0.16, hip.y() + height * 0.02));
    p.restore();
}

void drawRadiationArcs(QPainter& p, QPointF centre, qreal firstRadius, qreal step, int count,
                       qreal spanDeg, qreal directionDeg) {
    for (int i = 0; i < count; ++i) {
        const qreal r = firstRadius + i * step;
        const QRectF box(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
        // Qt wants the start angle, so half the span is taken off the direction: 60 degrees around
        // 0 starts at -30.
        p.drawArc(box, qRound((directionDeg - spanDeg / 2) * 16), qRound(spanDeg * 16));
    }
}

void drawPattern(QPainter& p, QPointF centre, qreal radius, double (*field)(double deg),
                 qreal rotationDeg) {
    QPainterPath outline;
    // Quarter-degree steps up to and including 360, so the last point meets the first. The field
    // is asked for the unturned angle; the rotation only moves where the point is placed.
    for (int step = 0; step <= 1440; ++step) {
        const qreal deg = step * 0.25;
        const QPointF point = polar(centre, radius * field(deg), deg + rotationDeg);
        if (step == 0) {
            outline.moveTo(point);
        } else {
            outline.lineTo(point);
        }
    }
    outline.closeSubpath();
    p.save();
    setPen(p, patternLine, 2.0);
    p.setBrush(patternFill);
    p.drawPath(outline);
    p.restore();
}

void drawHeadHeight(QPainter& p, QPointF feet, qreal twoMetres, qreal lineFrom, qreal lineTo) {
    // twoMetres is the drawn length of 2 m, so the figure stands 1.8 m tall and the dashed line
    // passes above its head.
    drawPerson(p, feet, twoMetres * 0.9);
    const qreal y = feet.y() - twoMetres;
    p.save();
    setPen(p, accent, 1.2, Qt::DashLine);
    p.drawLine(QPointF(lineFrom, y), QPointF(lineTo, y));
    p.restore();
    // Clears the figure's arm, which reaches 0.16 * 0.9 = 0.144 of twoMetres to the side.
    const qreal x = feet.x() + twoMetres * 0.32 + 4;
    drawDimension(p, QPointF(x, feet.y()), QPointF(x, y), QStringLiteral("2 m"), QPointF(1, 0));
}

} // namespace k52paint
