// SPDX-License-Identifier: Apache-2.0
#include "resources/painter/pictures.h"

#include "resources/painter/drawing.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QString>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace k52paint {

namespace {

// Draws the logo, the wordmark and the installation sketches with QPainter, mostly at fixed
// coordinates that fit the canvas sizes in the sketch table. A sketch is normally reached through
// renderSketch, which fills an image with white, sets up font and scale, and calls the function
// held in the table entry. The accessibility sketches share helpers for the mast scene and the
// side view, while the directivity sketches plot the field functions below and place their labels
// from the same functions. Text size stays on the painter once set, and shapes drawn later cover
// earlier ones, so the order of the calls matters.
const QColor brand(0x1c, 0x3d, 0x6e);
constexpr double pi = std::numbers::pi;

// Leaves the new pen on the painter. A caller that needs its old pen afterwards has to wrap the
// call in save and restore, as drawAntennaWithArcs does.
void useArcPen(QPainter& p, qreal width) {
    p.setPen(QPen(accent, width, Qt::SolidLine, Qt::RoundCap));
}

// The second set of arcs repeats the first turned by 180 degrees. The panel comes last, with the
// caller's pen back in force, so that it lies on top of the arcs.
void drawAntennaWithArcs(QPainter& p, QPointF centre, bool bothSides) {
    p.save();
    useArcPen(p, 2.0);
    drawRadiationArcs(p, centre, 24, 9, 3, 50, 0);
    if (bothSides) {
        drawRadiationArcs(p, centre, 24, 9, 3, 50, 180);
    }
    p.restore();
    drawPanelAntenna(p, centre, 34);
}

// Height of the centre of radiation above the level at baseY, measured on a
// vertical at x with the label on the left.
void drawHeightOfAntenna(QPainter& p, QPointF antenna, qreal baseY, qreal x) {
    // The guide overshoots the dimension line by 6. For an antenna at x 70 measured at x 30 it
    // runs from 62 to 24.
    drawGuide(p, QPointF(antenna.x() - 8, antenna.y()), QPointF(x - 6, antenna.y()));
    drawDimension(p, QPointF(x, baseY), QPointF(x, antenna.y()), QStringLiteral("h"),
                  QPointF(-1, 0));
}

// Categories 2 and 3: a mast at ground level radiating towards an adjacent
// building at distance d whose roof, where the public stands, is at roofY.
void paintMastAndBuilding(QPainter& p, QSizeF size, qreal roofY, const QString& roofHeight) {
    setTextSize(p, labelSize);
    const qreal ground = 298;
    const QPointF antenna(70, 100);
    // The height follows from the roof level, so the building stands on the ground line whatever
    // roofY is passed. A roofY of 190 gives 298 - 190 = 108.
    const QRectF building(262, roofY, 100, ground - roofY);

    drawGround(p, 10, size.width() - 10, ground);
    drawLatticeMast(p, QPointF(antenna.x(), ground), ground - antenna.y(), 28);
    drawAntennaWithArcs(p, antenna, false);
    drawHeightOfAntenna(p, antenna, ground, 30);

    p.save();
    setPen(p, accent, 1.5);
    // Ends 8 short of the wall, at x 254, and the save and restore around it keep the accent pen
    // from reaching the labels that follow.
    drawArrow(p, QPointF(112, antenna.y()), QPointF(building.left() - 8, antenna.y()));
    p.restore();
    // In two lines over the middle of the arrow: in one, the words would reach the waves.
    const QPointF overArrow((112 + building.left()) / 2, antenna.y() - 5);
    // Measured from the painter's current font, so the text size has to be set before this point.
    const qreal lineHeight = QFontMetricsF(p.font()).height();
    // Both lines are anchored by their bottom edge, and this one is lifted by exactly one line
    // height, which stacks it on the second.
    drawLabel(p, overArrow - QPointF(0, lineHeight), QStringLiteral("direction of"),
              Qt::AlignHCenter | Qt::AlignBottom);
    drawLabel(p, overArrow, QStringLiteral("propagation"), Qt::AlignHCenter | Qt::AlignBottom);

    drawBuilding(p, building);
    drawGuide(p, building.topRight(), QPointF(building.right() + 24, roofY));
    drawDimension(p, QPointF(building.right() + 18, ground), QPointF(building.right() + 18, roofY),
                  roofHeight, QPointF(1, 0));
    drawHeadHeight(p, QPointF(building.center().x() + 8, roofY), 40, building.left() + 8,
                   building.right() - 4);

    const qreal dimensionY = ground + 24;
    // The guides start just under the ground line at 300 and pass the dimension line at 322 by 6.
    drawGuide(p, QPointF(antenna.x(), ground + 2), QPointF(antenna.x(), dimensionY + 6));
    drawGuide(p, QPointF(building.left(), ground + 2), QPointF(building.left(), dimensionY + 6));
    drawDimension(p, QPointF(antenna.x(), dimensionY), QPointF(building.left(), dimensionY),
                  QStringLiteral("d"), QPointF(0, 1));
}

// Category 4, side view: the antenna on a structure at height h with its
// exclusion area on the structure's accessible surface, the public outside it.
// The area extends behind the antenna too when it surrounds it.
void paintExclusionSideView(QPainter& p, QSizeF size, bool surrounding) {
    setTextSize(p, labelSize);
    drawCaption(p, QPointF(10, 8), QStringLiteral("Side view"));
    const qreal roof = 150;
    const QPointF antenna(210, 62);
    const qreal reach = 100;
    // The right edge is the same in both forms and only the left one moves: the zone spans 110 to
    // 310 when it surrounds the antenna, and 210 to 310 otherwise.
    const qreal zoneLeft = surrounding ? antenna.x() - reach : antenna.x();
    const qreal zoneRight = antenna.x() + reach;

    p.save();
    setPen(p, accent, 1.2);
    p.setBrush(zoneFill);
    // A strip 6 high whose lower edge is the roof line, from 144 to 150.
    p.drawRect(QRectF(zoneLeft, roof - 6, zoneRight - zoneLeft, 6));
    setPen(p, accent, 2.5);
    // An upright at each end of the strip marks its limits, rising 24 from the roof to y 126.
    for (qreal x : {zoneLeft, zoneRight}) {
        p.drawLine(QPointF(x, roof), QPointF(x, roof - 24));
    }
    p.restore();
    drawGround(p, 20, size.width() - 20, roof);
    drawPole(p, QPointF(antenna.x(), roof), antenna);
    drawAntennaWithArcs(p, antenna, surrounding);
    drawHeightOfAntenna(p, antenna, roof, 160);
    // Measured from the antenna and not from the left edge, so "a" is the radius in the
    // surrounding form and the full depth in the other. At y 118 the line clears the uprights by
    // 8.
    drawDimension(p, QPointF(antenna.x(), roof - 32), QPointF(zoneRight, roof - 32),
                  QStringLiteral("a"), QPointF(0, -1));
    // The person stands at x 352, beyond the zone's right edge at 310.
    drawHeadHeight(p, QPointF(352, roof), 34, zoneRight + 12, size.width() - 20);
}

// Top view heading, under a rule that separates it from the side view.
void drawTopViewFrame(QPainter& p, QSizeF size) {
    p.save();
    setPen(p, structure, 1.0);
    p.drawLine(QPointF(10, 186), QPointF(size.width() - 10, 186));
    p.restore();
    drawCaption(p, QPointF(10, 192), QStringLiteral("Top view"));
}

// Restores the brush as well as the pen; otherwise the zone's fill would carry over into shapes
// drawn later.
void drawZone(QPainter& p, const QPainterPath& outline) {
    p.save();
    setPen(p, accent, 1.5, Qt::DashLine);
    p.setBrush(zoneFill);
    p.drawPath(outline);
    p.restore();
}

// Field strength of a half-wave dipole standing vertically, by direction
// (0 = horizon); its largest value, at the horizon, is 1.
double dipoleField(double deg) {
    // The formula counts from the dipole's axis, so the horizon becomes 90 degrees and straight up
    // becomes 0.
    const double fromAxis = (90.0 - deg) * pi / 180.0;
    const double s = std::sin(fromAxis);
    // Along the axis the quotient below turns into 0 / 0. Its limit there is 0, which is returned
    // directly.
    if (std::abs(s) < 1e-9) {
        return 0.0;
    }
    // At the horizon this is cos(0) / 1 = 1. At 60 degrees up it is cos(pi / 2 * 0.866) / 0.5,
    // about 0.42. The absolute value covers angles where the sine is negative.
    return std::abs(std::cos(pi / 2 * std::cos(fromAxis)) / s);
}

// A sector panel in the vertical plane: five elements half a wavelength apart
// (narrow main beam with side lobes) in front of a reflector (small back lobe).
double sectorField(double deg) {
    const double angle = deg * pi / 180.0;
    // Phase step between neighbouring elements: half a wavelength of spacing gives pi times the
    // sine of the angle, so pi / 2 at 30 degrees.
    const double psi = pi * std::sin(angle);
    constexpr int elements = 5;
    const double half = std::sin(psi / 2);
    // Array factor divided by the number of elements, so that its peak is 1. Where the half-phase
    // sine vanishes, ahead and straight behind, the quotient would be 0 / 0 and its limit 1 is
    // used. At 30 degrees it is |sin(5 pi / 4)| / (5 sin(pi / 4)) = 0.2.
    const double array =
        std::abs(half) < 1e-12 ? 1.0 : std::abs(std::sin(elements * psi / 2) / (elements * half));
    // Falls from 1 straight ahead to 0 straight behind, which takes the reflector's factor from
    // 1.0 down to 0.1. The back lobe therefore reaches a tenth of the main beam.
    const double forward = (1 + std::cos(angle)) / 2;
    return array * (0.1 + 0.9 * forward * forward);
}

// Angle above boresight at which the sector beam falls to half power.
double sectorHalfPowerDeg() {
    // Bisection needs the half-power point between the two bounds. The field is 1 at 0 degrees and
    // about 0.18 at 30, on either side of the 0.707 sought.
    double inside = 0.0;
    double outside = 30.0;
    for (int i = 0; i < 60; ++i) {
        // Half power means the square root of 0.5 in field strength. The conditional picks the
        // bound that moves to the middle, and sixty halvings exhaust the precision of a double;
        // the result is about 10.2 degrees.
        const double mid = (inside + outside) / 2;
        (sectorField(mid) > std::sqrt(0.5) ? inside : outside) = mid;
    }
    return inside;
}

// Angle of the largest side lobe above boresight, searched past the main beam.
double sectorSideLobeDeg() {
    // The main beam ends at the first null, where the sine of the angle is 0.4, at about 23.6
    // degrees. Starting at 30 keeps its flank from being taken for the lobe.
    double best = 30.0;
    for (double deg = 30.0; deg <= 60.0; deg += 0.25) {
        if (sectorField(deg) > sectorField(best)) {
            best = deg;
        }
    }
    return best;
}

} // namespace

// Everything is a fraction of the shorter side, so the logo scales as one: with a side of 100 the
// mast stands from y 95 up to y 30, where the antenna sits. It is centred across the width but
// measured from the top edge, and the arc pen stays set afterwards.
void paintMastLogo(QPainter& p, QSizeF size) {
    const qreal s = std::min(size.width(), size.height());
    const QPointF top(size.width() / 2, s * 0.30);
    drawLatticeMast(p, QPointF(size.width() / 2, s * 0.95), s * 0.65, s * 0.34);
    useArcPen(p, s / 22);
    drawRadiationArcs(p, top, s * 0.16, s * 0.11, 3, 70, 0);
    drawRadiationArcs(p, top, s * 0.16, s * 0.11, 3, 70, 180);
    drawPanelAntenna(p, top, s * 0.22);
}

// Spreads the drawing's opacity outwards: each pixel takes the highest alpha found within the
// radius, becomes white at that strength, and the drawing is then painted over it. The work grows
// with the pixel count times the radius squared, so this suits icon sizes.
QImage withHalo(const QImage& drawing) {
    const QImage alpha = drawing.convertToFormat(QImage::Format_Alpha8);
    // A side of 64 gives a radius of 2. A side of 8 gives 0.25, which rounds to 0 and is raised to
    // 1.
    const int radius = std::max(
        1, static_cast<int>(std::lround(std::min(drawing.width(), drawing.height()) / 32.0)));
    // Near white, a little translucent, so that the rim reads as a glow rather than a sticker.
    constexpr int rimAlpha = 235;
    // The pixels start out undefined; the loops below write every one of them before the painter
    // is opened.
    QImage result(drawing.size(), QImage::Format_ARGB32_Premultiplied);
    result.setDotsPerMeterX(drawing.dotsPerMeterX());
    result.setDotsPerMeterY(drawing.dotsPerMeterY());
    for (int y = 0; y < result.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            int cover = 0;
            for (int dy = -radius; dy <= radius; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int sx = x + dx;
                    const int sy = y + dy;
                    // Adding the radius to its square rounds out the disc: radius 1 takes in the
                    // diagonal neighbours (2 against a limit of 2), and radius 2 drops only its
                    // corners (8 against 6). The bounds checks keep the scan line reads inside the
                    // image.
                    if (dx * dx + dy * dy > radius * radius + radius || sx < 0 || sy < 0 ||
                        sx >= alpha.width() || sy >= alpha.height()) {
                        continue;
                    }
                    cover = std::max<int>(cover, alpha.constScanLine(sy)[sx]);
                }
            }
            // Full cover of 255 becomes 235 and a half-covered edge of 128 becomes 117, so the rim
            // keeps the drawing's soft edges.
            const int a = cover * rimAlpha / 255;
            // In a premultiplied format white at opacity a has a in all four channels; a colour
            // value above alpha would be invalid.
            row[x] = qRgba(a, a, a, a);
        }
    }
    QPainter p(&result);
    p.drawImage(0, 0, drawing);
    return result;
}

// The logo takes a square of the full height on the left and the lettering starts 8 to its right.
// Letter sizes are fixed while the boxes follow the height, so another canvas height changes the
// proportions.
void paintWordmark(QPainter& p, QSizeF size) {
    const qreal h = size.height();
    paintMastLogo(p, QSizeF(h, h));

    const qreal left = h + 8;
    setTextSize(p, 84, true);
    p.setPen(brand);
    // At a height of 200 this box ends at 122, the rule lies at 123 and the lower text starts at
    // 124, so the three depend on each other.
    p.drawText(QRectF(left, 6, size.width() - left, h * 0.58), Qt::AlignLeft | Qt::AlignBottom,
               QStringLiteral("K.52"));
    setTextSize(p, 35, false);
    p.setPen(ink);
    p.drawText(QRectF(left + 3, h * 0.62, size.width() - left, h * 0.34),
               Qt::AlignLeft | Qt::AlignTop, QStringLiteral("EIRP calculator"));
    setPen(p, accent, 4);
    p.drawLine(QPointF(left + 4, h * 0.615), QPointF(size.width() - 12, h * 0.615));
}

// Both antennas sit at y 92, but h is measured from different levels: 218 down to the ground on
// the left and 104 down to the roof at 196 on the right.
void paintAcc1(QPainter& p, QSizeF size) {
    setTextSize(p, labelSize);
    const qreal ground = 310;
    drawGround(p, 10, size.width() - 10, ground);

    // Left: the antenna on a tower nobody can climb, h above the ground.
    drawCaption(p, QPointF(12, 8), QStringLiteral("Inaccessible tower"));
    const QPointF towerAntenna(85, 92);
    drawLatticeMast(p, QPointF(towerAntenna.x(), ground), ground - towerAntenna.y(), 30);
    drawAntennaWithArcs(p, towerAntenna, false);
    drawHeightOfAntenna(p, towerAntenna, ground, 34);
    drawHeadHeight(p, QPointF(148, ground), 40, 112, 196);

    setTextSize(p, labelSize, false, true);
    drawLabel(p, QPointF(213, 200), QStringLiteral("or"), Qt::AlignCenter);
    // Puts the ordinary lettering back, since the style chosen for "or" would otherwise carry on
    // into the right half.
    setTextSize(p, labelSize);

    // Right: the antenna on a roof the public can reach, h above the roof.
    const QRectF building(232, 196, size.width() - 10 - 232, ground - 196);
    drawCaption(p, QPointF(building.left(), 8), QStringLiteral("Accessible structure"));
    drawBuilding(p, building);
    const QPointF roofAntenna(292, 92);
    drawPole(p, QPointF(roofAntenna.x(), building.top()), roofAntenna);
    drawAntennaWithArcs(p, roofAntenna, false);
    drawHeightOfAntenna(p, roofAntenna, building.top(), 255);
    drawHeadHeight(p, QPointF(355, building.top()), 40, 318, building.right() - 4);
}

// The roof at 104 is only 4 below the antenna at 100, hence the height label "about h".
void paintAcc2(QPainter& p, QSizeF size) {
    paintMastAndBuilding(p, size, 104, QStringLiteral("\u2248 h"));
}

// The roof at 190 is 108 above the ground, against 198 for the antenna, so its height gets a label
// of its own.
void paintAcc3(QPainter& p, QSizeF size) {
    paintMastAndBuilding(p, size, 190, QStringLiteral("h'"));
}

// The circle is centred under the side view's antenna at x 210, but its radius is 68 against a
// reach of 100 above: the two views are not to one scale.
void paintAcc4a(QPainter& p, QSizeF size) {
    paintExclusionSideView(p, size, true);
    drawTopViewFrame(p, size);
    const QPointF centre(210, 272);
    const qreal radius = 68;
    QPainterPath circle;
    circle.addEllipse(centre, radius, radius);
    drawZone(p, circle);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(centre, 4, 4);
    p.restore();
    drawLabel(p, centre + QPointF(-6, 6), QStringLiteral("antenna"), Qt::AlignRight | Qt::AlignTop);
    drawDimension(p, centre, centre + QPointF(radius, 0), QStringLiteral("a"), QPointF(0, -1));

    const QPointF edge = polar(centre, radius, 40);
    drawLabel(p, edge + QPointF(40, -22), QStringLiteral("exclusion area"),
              Qt::AlignLeft | Qt::AlignVCenter);
    p.save();
    setPen(p, ink, 1.0);
    drawArrow(p, edge + QPointF(36, -20), edge + QPointF(3, -2));
    p.restore();
}

// The antenna lies on the middle of the rectangle's left edge, because the area extends only in
// front of it.
void paintAcc4b(QPainter& p, QSizeF size) {
    paintExclusionSideView(p, size, false);
    drawTopViewFrame(p, size);
    const QPointF antenna(140, 272);
    const QRectF area(antenna.x(), 222, 160, 100);
    QPainterPath rectangle;
    rectangle.addRect(area);
    drawZone(p, rectangle);

    p.save();
    useArcPen(p, 2.0);
    drawRadiationArcs(p, antenna, 20, 9, 3, 50, 0);
    setPen(p, ink, 1.5);
    p.setBrush(QColor(0xf2, 0xf2, 0xf2));
    // The panel spans x 132 to 138 and so stops 2 short of the zone's edge at 140.
    p.drawRect(QRectF(antenna.x() - 8, antenna.y() - 14, 6, 28));
    p.restore();
    drawLabel(p, antenna + QPointF(-14, 0), QStringLiteral("antenna"),
              Qt::AlignRight | Qt::AlignVCenter);
    drawLabel(p, QPointF(area.center().x() + 20, area.bottom() - 24),
              QStringLiteral("exclusion area"), Qt::AlignCenter);

    drawGuide(p, area.topLeft(), area.topLeft() + QPointF(0, -16));
    drawGuide(p, area.topRight(), area.topRight() + QPointF(0, -16));
    drawDimension(p, area.topLeft() + QPointF(0, -10), area.topRight() + QPointF(0, -10),
                  QStringLiteral("a"), QPointF(0, -1));
    drawGuide(p, area.topRight(), area.topRight() + QPointF(24, 0));
    drawGuide(p, area.bottomRight(), area.bottomRight() + QPointF(24, 0));
    drawDimension(p, area.topRight() + QPointF(18, 0), area.bottomRight() + QPointF(18, 0),
                  QStringLiteral("b"), QPointF(1, 0));
}

void paintDir1(QPainter& p, QSizeF size) {
    setTextSize(p, labelSize);
    drawCaption(p, QPointF(10, 8), QStringLiteral("Half-wave dipole, vertical plane"));
    const QPointF centre(size.width() / 2, 196);
    const qreal radius = 150;

    drawGuide(p, QPointF(16, centre.y()), QPointF(size.width() - 16, centre.y()));
    drawPattern(p, centre, radius, dipoleField, 0);

    // The ring through the two maxima shows the doughnut the figure-eight
    // sweeps out around the dipole; its far half is hidden, so dashed.
    const QRectF ring(centre.x() - radius, centre.y() - 40, 2 * radius, 80);
    p.save();
    setPen(p, patternLine, 1.2, Qt::DashLine);
    // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock, so this is the
    // upper half and the next call the lower one.
    p.drawArc(ring, 0, 180 * 16);
    setPen(p, patternLine, 1.2);
    p.drawArc(ring, 180 * 16, 180 * 16);
    p.restore();

    p.save();
    setPen(p, ink, 3.0);
    // The two arms leave a gap of 6 at the centre, where the dipole is fed.
    p.drawLine(centre + QPointF(0, -46), centre + QPointF(0, -3));
    p.drawLine(centre + QPointF(0, 3), centre + QPointF(0, 46));
    p.restore();

    drawLabel(p, centre + QPointF(14, -112), QStringLiteral("half-wave dipole (\u03bb/2)"),
              Qt::AlignLeft | Qt::AlignVCenter);
    p.save();
    setPen(p, ink, 1.0);
    drawArrow(p, centre + QPointF(10, -110), centre + QPointF(2, -50));
    p.restore();
    drawLabel(p, QPointF(size.width() - 14, centre.y() - 4), QStringLiteral("horizon"),
              Qt::AlignRight | Qt::AlignBottom);
    drawLabel(p, QPointF(centre.x(), size.height() - 24),
              QStringLiteral("doughnut-shaped pattern around the dipole"),
              Qt::AlignHCenter | Qt::AlignBottom);
}

void paintDir2(QPainter& p, QSizeF size) {
    setTextSize(p, labelSize);
    // Shown for the broad coverage and for the high-gain antenna.
    drawCaption(p, QPointF(10, 8), QStringLiteral("Directional antenna, vertical pattern"));
    const QPointF antenna(60, 150);
    const qreal radius = 300;
    const qreal tilt = 14;
    // Both angles are worked out from the plotted function, so the beamwidth lines and lobe labels
    // follow the curve if sectorField changes.
    const qreal halfPower = sectorHalfPowerDeg();
    const qreal sideLobe = sectorSideLobeDeg();

    drawGuide(p, antenna, QPointF(size.width() - 10, antenna.y()));
    drawPattern(p, antenna, radius, sectorField, -tilt);
    p.save();
    setPen(p, patternLine, 1.0, Qt::DashDotLine);
    p.drawLine(antenna, polar(antenna, radius + 60, -tilt));
    setPen(p, ink, 1.0, Qt::DashLine);
    // With a tilt of 14 and a half width of about 10.2, the two lines lie at about -3.8 and -24.2
    // degrees.
    p.drawLine(antenna, polar(antenna, 250, -tilt + halfPower));
    p.drawLine(antenna, polar(antenna, 250, -tilt - halfPower));
    p.restore();
    drawPanelAntenna(p, antenna, 60);

    drawLabel(p, QPointF(size.width() - 10, antenna.y() - 4), QStringLiteral("horizon"),
              Qt::AlignRight | Qt::AlignBottom);
    drawAngle(p, antenna, radius + 40, -tilt, 0, QStringLiteral("\u03b1"), radius + 56);
    drawAngle(p, antenna, 150, -tilt - halfPower, -tilt + halfPower, QStringLiteral("\u03b8"), 126);

    // The field is relative to a peak of 1, so multiplying by the radius gives the distance of the
    // lobe's tip from the antenna.
    const qreal lobeReach = radius * sectorField(sideLobe);
    const QPointF upperLobe = polar(antenna, lobeReach, -tilt + sideLobe);
    const QPointF lowerLobe = polar(antenna, lobeReach, -tilt - sideLobe);
    drawLabel(p, upperLobe + QPointF(34, -34), QStringLiteral("side lobe"),
              Qt::AlignLeft | Qt::AlignBottom);
    drawLabel(p, lowerLobe + QPointF(30, 52), QStringLiteral("side lobe"),
              Qt::AlignLeft | Qt::AlignTop);
    p.save();
    setPen(p, ink, 1.0);
    drawArrow(p, upperLobe + QPointF(36, -34), upperLobe + QPointF(3, -3));
    drawArrow(p, lowerLobe + QPointF(32, 52), lowerLobe + QPointF(3, 4));
    p.restore();

    drawLabel(p, QPointF(16, size.height() - 40),
              QStringLiteral("\u03b8  vertical half-power beamwidth"),
              Qt::AlignLeft | Qt::AlignBottom);
    drawLabel(p, QPointF(16, size.height() - 18), QStringLiteral("\u03b1  beam tilt"),
              Qt::AlignLeft | Qt::AlignBottom);
}

void setUpPainter(QPainter& p, const QString& family) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(family);
    // Hinting would fit the glyphs to the pixel grid differently at each size; without it the
    // letters keep their proportions at any scale.
    font.setHintingPreference(QFont::PreferNoHinting);
    p.setFont(font);
}

// The match is exact, including case. The pointer leads into the constant table, so it stays valid
// and must not be deleted.
const Sketch* findSketch(const QString& fileName) {
    for (const Sketch& sketch : sketches) {
        if (fileName == QLatin1String(sketch.fileName)) {
            return &sketch;
        }
    }
    return nullptr;
}

QImage renderSketch(const Sketch& sketch, const QString& family, int scale) {
    QImage image(sketch.width * scale, sketch.height * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    // 3780 dots per metre is about 96 per inch. Raising it along with the pixel count keeps the
    // physical size the same at every scale.
    image.setDotsPerMeterX(3780 * scale);
    image.setDotsPerMeterY(3780 * scale);
    QPainter p(&image);
    setUpPainter(p, family);
    // The painter does the enlarging, so the paint function receives the unscaled size: at scale
    // 2, acc1 fills 840 by 700 pixels but still draws in 420 by 350.
    p.scale(scale, scale);
    sketch.paint(p, QSizeF(sketch.width, sketch.height));
    return image;
}

} // namespace k52paint
