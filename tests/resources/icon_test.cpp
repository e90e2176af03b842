// SPDX-License-Identifier: Apache-2.0
// The application icon at every size it is installed and embedded at, laid on a dark panel and on
// a light one: it must stand out on the dark panel at least about as well as on the light one. A
// pixel counts where it differs from the panel by a contrast ratio of at least 3:1 (the usual
// floor for graphical objects), measured with relative luminance; the icon's legible areas on
// the two panels are compared. Dark strokes without a rim (the tower's legs) vanish on a dark
// panel.

#include <QImage>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

// Relative luminance of an sRGB colour.
double luminance(QRgb colour) {
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) +
           0.0722 * linear(qBlue(colour));
}

double contrast(QRgb a, QRgb b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Pixels of the icon, composited over the panel by hand, that stand out from the panel.
int legiblePixels(const QImage& icon, QRgb panel) {
    const QImage straight = icon.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < straight.height(); ++y) {
        for (int x = 0; x < straight.width(); ++x) {
            const QRgb pixel = straight.pixel(x, y);
            const double alpha = qAlpha(pixel) / 255.0;
            const auto over = [alpha](int top, int bottom) {
                return static_cast<int>(std::lround(top * alpha + bottom * (1 - alpha)));
            };
            const QRgb seen =
                qRgb(over(qRed(pixel), qRed(panel)), over(qGreen(pixel), qGreen(panel)),
                     over(qBlue(pixel), qBlue(panel)));
            if (contrast(seen, panel) >= 3.0) {
                ++count;
            }
        }
    }
    return count;
}

const QRgb darkPanel = qRgb(0x24, 0x24, 0x24);
const QRgb lightPanel = qRgb(0xf2, 0xf2, 0xf2);

} // namespace

class IconTest : public QObject {
    Q_OBJECT

private slots:
    void legibleOnDarkAndLightPanels_data();
    void legibleOnDarkAndLightPanels();
};

void IconTest::legibleOnDarkAndLightPanels_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("size");
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString name = QStringLiteral("icon-%1.png").arg(size);
        QTest::newRow(qPrintable(name)) << QStringLiteral(K52_IMAGE_DIR "/") + name << size;
    }
    for (const int size : {16, 32, 48, 64}) {
        const QString name = QStringLiteral("appicon-%1.png").arg(size);
        QTest::newRow(qPrintable(name)) << QStringLiteral(K52_IMAGE_DIR "/") + name << size;
    }
}

void IconTest::legibleOnDarkAndLightPanels() {
    QFETCH(QString, path);
    QFETCH(int, size);
    const QImage icon(path);
    QVERIFY2(!icon.isNull(), qPrintable(path));
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY(icon.hasAlphaChannel());

    const int onDark = legiblePixels(icon, darkPanel);
    const int onLight = legiblePixels(icon, lightPanel);
    const int area = size * size;
    // The icon is no speck: on either panel a tenth of its square or more stands out.
    QVERIFY2(onDark * 10 >= area, qPrintable(QStringLiteral("%1 of %2 pixels legible on the dark "
                                                            "panel")
                                                 .arg(onDark)
                                                 .arg(area)));
    QVERIFY2(
        onLight * 10 >= area,
        qPrintable(
            QStringLiteral("%1 of %2 pixels legible on the light panel").arg(onLight).arg(area)));
    // And on the dark panel it keeps at least four fifths of what stands out on the light one.
    QVERIFY2(onDark * 5 >= onLight * 4,
             qPrintable(QStringLiteral("legible pixels: %1 on the dark panel, %2 on the light one")
                            .arg(onDark)
                            .arg(onLight)));
}

QTEST_GUILESS_MAIN(IconTest)
#include "icon_test.moc"
