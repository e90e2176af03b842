// SPDX-License-Identifier: Apache-2.0
// The sketches' bitmap writer: what Qt reads back from an RLE8 file must be the indexed image
// pixel for pixel, whatever mix of runs and literal stretches its rows hold.

#include "resources/painter/indexedbitmap.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

class IndexedBitmapTest : public QObject {
    Q_OBJECT

private slots:
    void rowsSurviveTheRoundTrip_data();
    void rowsSurviveTheRoundTrip();
    void fewColoursStayExact();
    void blendsTakeTheirNearestColour();
    void tooManyColoursAreRefused();
};

namespace {

using PixelRule = std::function<uchar(int x, int y)>;

QImage indexedImage(int width, int height, const PixelRule& rule) {
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> palette;
    for (int i = 0; i < 256; ++i) {
        palette.append(qRgb(i, 255 - i, (i * 37) % 256));
    }
    image.setColorTable(palette);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.scanLine(y)[x] = rule(x, y);
        }
    }
    return image;
}

} // namespace

Q_DECLARE_METATYPE(PixelRule)

void IndexedBitmapTest::rowsSurviveTheRoundTrip_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<PixelRule>("rule");
    const auto row = [](const char* name, QSize size, PixelRule rule) {
        QTest::newRow(name) << size << rule;
    };
    row("one pixel", {1, 1}, [](int, int) { return uchar(7); });
    row("runs longer than 255", {600, 3}, [](int, int y) { return uchar(y); });
    // Odd literal stretches are padded to an even length.
    row("odd literal", {7, 2}, [](int x, int y) { return uchar((x + y) % 2); });
    row("even literal", {8, 2}, [](int x, int) { return uchar(x % 2); });
    row("literal longer than 255", {600, 2}, [](int x, int y) { return uchar((x * 7 + y) % 256); });
    // Indices 0, 1 and 2 are the escape codes of absolute mode.
    row("escape values as pixels", {9, 4}, [](int x, int y) { return uchar((x / (y + 1)) % 3); });
    row("short stretches between runs", {14, 1}, [](int x, int) {
        constexpr uchar pixels[] = {1, 2, 3, 3, 3, 4, 5, 3, 3, 3, 9, 9, 8, 8};
        return pixels[x];
    });
    row("two left at the end", {5, 2}, [](int x, int) { return uchar(x < 3 ? 4 : x); });
    row("seeded noise of few colours", {97, 31},
        [](int x, int y) { return uchar(QRandomGenerator(quint32(x * 131 + y)).bounded(4) * 60); });
}

void IndexedBitmapTest::rowsSurviveTheRoundTrip() {
    QFETCH(QSize, size);
    QFETCH(PixelRule, rule);
    const QImage indexed = indexedImage(size.width(), size.height(), rule);
    const QByteArray file = k52paint::encodeRle8Bitmap(indexed);
    QCOMPARE(file.mid(30, 4), QByteArray("\x01\x00\x00\x00", 4)); // BI_RLE8

    const QImage read = QImage::fromData(file, "BMP");
    QVERIFY(!read.isNull());
    QCOMPARE(read.size(), size);
    QCOMPARE(read.convertToFormat(QImage::Format_RGB32),
             indexed.convertToFormat(QImage::Format_RGB32));
}

// 256 colours, each at several places.
void IndexedBitmapTest::fewColoursStayExact() {
    QImage picture(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, qRgb(x % 16 * 16, y % 16 * 16, (x + y) % 16 * 16));
        }
    }
    const QImage indexed = k52paint::toIndexed8(picture);
    QCOMPARE(indexed.format(), QImage::Format_Indexed8);
    QCOMPARE(indexed.convertToFormat(QImage::Format_RGB32), picture);
}

// A white canvas with black and blue strokes and 600 anti-aliasing blends between them: the
// drawing's colours stay exact, and no blend moves further than the palette's spacing.
void IndexedBitmapTest::blendsTakeTheirNearestColour() {
    QImage picture(200, 60, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int x = 0; x < picture.width(); ++x) {
        picture.setPixel(x, 10, qRgb(0, 0, 0));
        picture.setPixel(x, 40, qRgb(30, 90, 200));
    }
    for (int i = 0; i < 600; ++i) {
        const int level = i * 255 / 599;
        picture.setPixel(i % 200, 20 + i / 200, qRgb(level, level, level));
        picture.setPixel(i % 200, 50 + i / 200,
                         qRgb(30 + (225 * i) / 599, 90 + (165 * i) / 599, 200 + (55 * i) / 599));
    }
    const QImage indexed = k52paint::toIndexed8(picture);
    QCOMPARE(indexed.colorCount(), 256);
    const QImage back = indexed.convertToFormat(QImage::Format_RGB32);
    QCOMPARE(back.pixel(0, 0), qRgb(255, 255, 255));
    QCOMPARE(back.pixel(5, 10), qRgb(0, 0, 0));
    QCOMPARE(back.pixel(5, 40), qRgb(30, 90, 200));
    QVERIFY(k52paint::largestChannelError(picture, indexed) <= 2);
}

// Every red and green level with blue stripes across them: far more colours than 256 entries
// can stand in for unseen, so the sketch is refused and no file is left behind. A plain one is
// written.
void IndexedBitmapTest::tooManyColoursAreRefused() {
    QImage picture(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, qRgb(x, y, (x * 7 + y * 13) % 256));
        }
    }
    QVERIFY(k52paint::largestChannelError(picture, k52paint::toIndexed8(picture)) >
            k52paint::kUnseenChannelError);
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("gradient.bmp"));
    QVERIFY(!k52paint::writeSketch(picture, path));
    QVERIFY(!QFile::exists(path));

    picture.fill(Qt::white);
    QVERIFY(k52paint::writeSketch(picture, path));
    QCOMPARE(QImage(path, "BMP").convertToFormat(QImage::Format_RGB32), picture);
}

QTEST_GUILESS_MAIN(IndexedBitmapTest)
#include "indexedbitmap_test.moc"
