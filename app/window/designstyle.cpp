// SPDX-License-Identifier: Apache-2.0
// The window's font at the design's sizes, and the style that keeps the design's geometry.
#include "app/window/designstyle.h"

#include <QFontDatabase>
#include <QPainter>
#include <QStyleOption>

namespace {

constexpr int kCaptionIndent = 6;
constexpr int kCaptionGap = 2;

// Looked up once: a family the font database lacks would otherwise go through the system's
// font matching again for every font that names it.
const QString& designFamily() {
    static const QString family = [] {
        const QString design = QStringLiteral("Microsoft Sans Serif");
        return QFontDatabase::families().contains(design) ? design
                                                          : QStringLiteral("Liberation Sans");
    }();
    return family;
}

} // namespace

namespace k52 {

// Positions and sizes are pixels at the design font (cell 6 x 13) and are not scaled. Fonts
// are therefore sized in pixels, each point size as it comes out at 96 dpi, so that the texts
// keep fitting their boxes whatever the screen's dpi setting. Where the design family is
// missing, Liberation Sans takes its place: it has the widths of the common Windows sans
// fonts and fits every text of the window in its design box.
QFont designFont(qreal points, bool bold, bool italic) {
    QFont font(designFamily());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(qRound(points * 96.0 / 72.0));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

} // namespace k52

QRect DesignStyle::subElementRect(SubElement element, const QStyleOption* option,
                                  const QWidget* widget) const {
    if (element == SE_TabWidgetTabContents) {
        return option->rect.adjusted(4, 22, -4, -4);
    }
    return QProxyStyle::subElementRect(element, option, widget);
}

QRect DesignStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                  SubControl subControl, const QWidget* widget) const {
    if (control == CC_GroupBox) {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (box != nullptr) {
            const QSize text = box->fontMetrics.size(Qt::TextShowMnemonic, box->text);
            const QRect caption(option->rect.left() + kCaptionIndent + kCaptionGap,
                                option->rect.top(), text.width(), text.height());
            if (subControl == SC_GroupBoxLabel) {
                return caption;
            }
            if (subControl == SC_GroupBoxFrame) {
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
    painter->setClipRegion(QRegion(option->rect) -
                           caption.adjusted(-kCaptionGap, 0, kCaptionGap, 0));
    QProxyStyle::drawComplexControl(control, &frame, painter, widget);
    painter->restore();

    QStyleOptionGroupBox label = *box;
    label.subControls = SC_GroupBoxLabel;
    QProxyStyle::drawComplexControl(control, &label, painter, widget);
}
