// SPDX-License-Identifier: Apache-2.0
#include "app/designstyle.h"

#include <QPainter>
#include <QStyleOption>

namespace {

// Fixes the geometry of tab pages and group boxes and the look of the group box frame, and leaves
// everything else to the base style. For a group box, subControlRect is the one source of the
// caption's place: drawComplexControl asks it where to interrupt the frame, then draws frame and
// caption in two passes through the base class. drawPrimitive supplies the frame line when the
// base style asks for PE_FrameGroupBox.
constexpr int kCaptionIndent = 6;
constexpr int kCaptionGap = 2;

} // namespace

QRect DesignStyle::subElementRect(SubElement element, const QStyleOption* option,
                                  const QWidget* widget) const {
    if (element == SE_TabWidgetTabContents) {
        // The margins are fixed, whatever the height of the tab bar: a tab widget of 400 by 300
        // gets contents of 392 by 274, starting at (4, 22).
        return option->rect.adjusted(4, 22, -4, -4);
    }
    return QProxyStyle::subElementRect(element, option, widget);
}

QRect DesignStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                  SubControl subControl, const QWidget* widget) const {
    if (control == CC_GroupBox) {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (box != nullptr) {
            // With TextShowMnemonic the ampersand that marks a shortcut does not count towards the
            // width.
            const QSize text = box->fontMetrics.size(Qt::TextShowMnemonic, box->text);
            // The text starts 6 + 2 = 8 pixels from the left edge, so the gap that
            // drawComplexControl cuts before it starts at 6.
            const QRect caption(option->rect.left() + kCaptionIndent + kCaptionGap,
                                option->rect.top(), text.width(), text.height());
            if (subControl == SC_GroupBoxLabel) {
                return caption;
            }
            if (subControl == SC_GroupBoxFrame) {
                // Lowers the top edge to the middle of the caption: with a caption 16 high the
                // frame starts 8 lower, and its line meets the text at half height.
                return option->rect.adjusted(0, caption.height() / 2, 0, 0);
            }
        }
    }
    return QProxyStyle::subControlRect(control, option, subControl, widget);
}

void DesignStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
    if (element != PE_FrameGroupBox) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The whole rectangle given, without the room some styles keep above it for the caption.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(option->palette.color(QPalette::Window).darker(125));
    painter->setBrush(Qt::NoBrush);
    // The half pixel inset centres the one pixel line on the outermost pixels, so antialiasing
    // neither blurs the straight edges nor paints outside the rectangle.
    painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 2.0, 2.0);
    painter->restore();
}

void DesignStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* painter, const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || box == nullptr) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The frame line stops short of the caption on both sides.
    const QRect caption = subControlRect(control, option, SC_GroupBoxLabel, widget);
    QStyleOptionGroupBox frame = *box;
    frame.subControls = SC_GroupBoxFrame;
    painter->save();
    // The caption's area is cut out of the clip, so the background there stays untouched and needs
    // no repainting.
    painter->setClipRegion(QRegion(option->rect) -
                           caption.adjusted(-kCaptionGap, 0, kCaptionGap, 0));
    QProxyStyle::drawComplexControl(control, &frame, painter, widget);
    painter->restore();

    // Drawn after restore, since the clip above would cut this text away.
    QStyleOptionGroupBox label = *box;
    label.subControls = SC_GroupBoxLabel;
    QProxyStyle::drawComplexControl(control, &label, painter, widget);
}
