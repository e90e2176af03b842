// SPDX-License-Identifier: Apache-2.0
#pragma once

// The window's font at the design's sizes, and the style that keeps the design's geometry.

#include <QFont>
#include <QProxyStyle>

namespace k52 {

// The window's font at a size of the design, in points; see designstyle.cpp.
QFont designFont(qreal points, bool bold = false, bool italic = false);

} // namespace k52

// The few places where the window's geometry needs the platform style bent: the tab pages sit
// 4 pixels in from the tab control's sides and bottom and 22 from its top, and a group box
// draws its caption on its top line, so that controls from 16 pixels down stay clear of the
// frame.
class DesignStyle : public QProxyStyle {
    Q_OBJECT

public:
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl subControl, const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;
};
