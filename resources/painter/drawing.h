// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>

// Shared drawing vocabulary of the logos and sketches, so that every picture
// uses the same line weights, arrows, lettering and symbols.
namespace k52paint {

inline const QColor ink(0x20, 0x20, 0x20);
inline const QColor accent(0xc0, 0x30, 0x20);
inline const QColor structure(0x7a, 0x86, 0x94);
inline const QColor zoneFill(0xf6, 0xd2, 0xcc);
inline const QColor patternFill(0xd4, 0xe4, 0xf4);
inline const QColor patternLine(0x1f, 0x5f, 0xa8);

// Lettering sizes in pixels; the sketches are shown at 1:1.
inline constexpr qreal labelSize = 14;
inline constexpr qreal captionSize = 13;

// Screen point at an angle (degrees, counter-clockwise, y up) around a centre.
QPointF polar(QPointF centre, qreal radius, qreal deg);

void setPen(QPainter& p, const QColor& colour, qreal width, Qt::PenStyle style = Qt::SolidLine);
void setTextSize(QPainter& p, qreal pixelSize, bool bold = false, bool italic = false);

// Text placed against an anchor point; the alignment says which side of the
// text touches the anchor (Qt::AlignLeft puts the text to the right of it).
void drawLabel(QPainter& p, QPointF anchor, const QString& text, Qt::Alignment alignment);

// Short heading of a picture or of one view in it.
void drawCaption(QPainter& p, QPointF topLeft, const QString& text);

void drawArrowHead(QPainter& p, QPointF tip, QPointF from);
void drawArrow(QPainter& p, QPointF from, QPointF to);

// Dimension line with arrows at both ends and its label beside the midpoint
// on the given side (a unit offset direction).
void drawDimension(QPainter& p, QPointF a, QPointF b, const QString& label, QPointF labelSide);

// Arc of an angle around a centre, from one direction to another (degrees,
// counter-clockwise from the positive x axis, y up), with arrow heads and a label.
void drawAngle(QPainter& p, QPointF centre, qreal radius, qreal fromDeg, qreal toDeg,
               const QString& label, qreal labelRadius);

// Thin dashed line that carries a level or a direction across to a dimension.
void drawGuide(QPainter& p, QPointF a, QPointF b);

// Ground or roof surface: a line with hatching below it.
void drawGround(QPainter& p, qreal x1, qreal x2, qreal y);
void drawBuilding(QPainter& p, const QRectF& outline);
void drawLatticeMast(QPainter& p, QPointF foot, qreal height, qreal baseWidth);
void drawPole(QPainter& p, QPointF foot, QPointF top);
// Panel seen from the side; the red dot marks its centre of radiation.
void drawPanelAntenna(QPainter& p, QPointF centre, qreal size);
void drawPerson(QPainter& p, QPointF feet, qreal height);
// Concentric arcs in the painter's current pen, centred on a direction.
void drawRadiationArcs(QPainter& p, QPointF centre, qreal firstRadius, qreal step, int count,
                       qreal spanDeg, qreal directionDeg);

// Radiation pattern as a polar plot: relative field strength (0 to 1) by
// direction in degrees, turned by rotationDeg, filled and outlined.
void drawPattern(QPainter& p, QPointF centre, qreal radius, double (*field)(double deg),
                 qreal rotationDeg);

// A person with the dashed 2 m head-height line drawn across a given span.
void drawHeadHeight(QPainter& p, QPointF feet, qreal twoMetres, qreal lineFrom, qreal lineTo);

} // namespace k52paint
