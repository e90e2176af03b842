#include "pictures.h"

#include "drawing.h"

#include <QFontMetricsF>
#include <QString>

namespace k52paint {

namespace {

const QColor brand(0x1c, 0x3d, 0x6e);

} // namespace

void paintMastLogo(QPainter& p, QSizeF size) {
    const qreal s = std::min(size.width(), size.height());
    const QPointF top(size.width() / 2, s * 0.30);
    drawLatticeMast(p, QPointF(size.width() / 2, s * 0.95), s * 0.65, s * 0.34);
    p.setPen(QPen(accent, s / 22, Qt::SolidLine, Qt::RoundCap));
    drawRadiationArcs(p, top, s * 0.16, s * 0.11, 3, 70, 0);
    drawRadiationArcs(p, top, s * 0.16, s * 0.11, 3, 70, 180);
    drawPanelAntenna(p, top, s * 0.22);
}

void paintWordmark(QPainter& p, QSizeF size) {
    const qreal h = size.height();
    paintMastLogo(p, QSizeF(h, h));

    const qreal left = h + 8;
    setTextSize(p, 84, true);
    p.setPen(brand);
    p.drawText(QRectF(left, 6, size.width() - left, h * 0.58), Qt::AlignLeft | Qt::AlignBottom,
               QStringLiteral("K.52"));
    setTextSize(p, 35, false);
    p.setPen(ink);
    p.drawText(QRectF(left + 3, h * 0.62, size.width() - left, h * 0.34),
               Qt::AlignLeft | Qt::AlignTop, QStringLiteral("EIRP calculator"));
    setPen(p, accent, 4);
    p.drawLine(QPointF(left + 4, h * 0.615), QPointF(size.width() - 12, h * 0.615));
}

} // namespace k52paint
