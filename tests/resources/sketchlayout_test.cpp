// SPDX-License-Identifier: Apache-2.0
// What the sketches draw, recorded stroke by stroke and text by text on a paint device of their
// size: captions that fit what is shown, and labels that keep clear of the drawing.

#include "resources/painter/drawing.h"
#include "resources/painter/pictures.h"

#include <QFontDatabase>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QTest>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace {

// One outlined shape. A whole path or polygon gives a single entry, so its box may also cover
// empty space that the line only curves around.
struct Stroke {
    QColor colour;
    QRectF bounds; // on the canvas, the pen's width included
};

struct Text {
    QString text;
    QRectF bounds; // advance by ascent and descent
};

// Claims every feature so that QPainter passes shapes on without emulating them; coordinates then
// arrive untransformed and are mapped here. Lines, rectangles and ellipses need no overrides,
// because the base class turns them into drawPolygon or drawPath calls.
class RecordingEngine : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    // Only the parts flagged dirty are valid in the state, so the pen and transform are kept in
    // members for the draws that follow.
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & QPaintEngine::DirtyPen) {
            pen_ = state.pen();
        }
        if (state.state() & QPaintEngine::DirtyTransform) {
            transform_ = state.transform();
        }
    }
    void drawPath(const QPainterPath& path) override { stroke(path.boundingRect()); }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
        stroke(QPolygonF(QList<QPointF>(points, points + count)).boundingRect());
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        // The point given is the start of the baseline, so the box begins one ascent above it: at
        // (10, 50) with ascent 12, descent 4 and width 30 it spans y 38 to 54.
        const QRectF box(at.x(), at.y() - item.ascent(), item.width(),
                         item.ascent() + item.descent());
        texts.append({item.text(), transform_.mapRect(box)});
    }

    QList<Stroke> strokes;
    QList<Text> texts;

private:
    void stroke(const QRectF& bounds) {
        // Shapes that are filled without an outline leave no entry.
        if (pen_.style() == Qt::NoPen) {
            return;
        }
        // The geometry's bounds follow the middle of the line, so half the width goes outwards on
        // each side: a pen of 3 adds 1.5.
        const qreal half = pen_.widthF() / 2;
        strokes.append(
            {pen_.color(), transform_.mapRect(bounds).adjusted(-half, -half, half, half)});
    }

    QPen pen_;
    QTransform transform_;
};

class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(QSize size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine; }
    // Mutable because paintEngine() is const yet must hand out a non-const pointer.
    mutable RecordingEngine engine;

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmWidthMM:
            // Millimetres at 96 dpi, 25.4 / 96 written in whole numbers: 420 pixels give 111.
            return size_.width() * 254 / 960;
        case PdmHeightMM:
            return size_.height() * 254 / 960;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize size_;
};

using Paint = void (*)(QPainter&, QSizeF);

// Paints a picture as k52-paint does and returns what was drawn.
std::unique_ptr<RecordingDevice> record(Paint paint, QSize size) {
    // On the heap, so the painter's pointer to the device stays valid while the result is moved
    // out; the painter ends before the caller reads the records.
    auto device = std::make_unique<RecordingDevice>(size);
    QPainter p(device.get());
    p.setRenderHint(QPainter::Antialiasing);
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(K52_FONT_REGULAR));
    // If the font fails to load, the list is empty and the family name too, so Qt picks a font of
    // its own and the measured text widths change.
    QFont font(QFontDatabase::applicationFontFamilies(id).value(0));
    font.setHintingPreference(QFont::PreferNoHinting);
    p.setFont(font);
    paint(p, QSizeF(size));
    return device;
}

// Shortest gap between two boxes, 0 when they touch or overlap. Boxes 3 apart across and 4 apart
// down are 5 apart.
qreal distance(const QRectF& a, const QRectF& b) {
    const qreal dx = qMax(0.0, qMax(a.left() - b.right(), b.left() - a.right()));
    const qreal dy = qMax(0.0, qMax(a.top() - b.bottom(), b.top() - a.bottom()));
    return std::hypot(dx, dy);
}

} // namespace

class SketchLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void propagationLabelKeepsClearOfTheWaves_data();
    void propagationLabelKeepsClearOfTheWaves();
    void directionalPatternCaption();
};

void SketchLayoutTest::propagationLabelKeepsClearOfTheWaves_data() {
    QTest::addColumn<Paint>("paint");
    QTest::newRow("acc2.bmp") << Paint(k52paint::paintAcc2);
    QTest::newRow("acc3.bmp") << Paint(k52paint::paintAcc3);
}

// The words "direction of propagation" sit over the arrow, with clear space to the wave arcs
// in front of the antenna and to the arrow itself.
void SketchLayoutTest::propagationLabelKeepsClearOfTheWaves() {
    QFETCH(Paint, paint);
    const auto sketch = record(paint, QSize(420, 350));
    const QStringList phrase = {"direction", "of", "propagation"};
    QStringList words;
    for (const Text& text : sketch->engine.texts) {
        const QStringList itsWords = text.text.split(' ', Qt::SkipEmptyParts);
        // all_of is true for an empty list, so an item of spaces alone has to be ruled out first.
        if (itsWords.isEmpty() ||
            !std::all_of(itsWords.begin(), itsWords.end(),
                         [&](const QString& word) { return phrase.contains(word); })) {
            continue;
        }
        // The phrase may arrive as one text item or as several; collecting words handles both.
        words.append(itsWords);
        for (const Stroke& stroke : sketch->engine.strokes) {
            if (stroke.colour == k52paint::accent) {
                QVERIFY2(distance(text.bounds, stroke.bounds) >= 3.0,
                         qPrintable(text.text + " touches a wave or the arrow"));
            }
        }
    }
    // Also fails when no label was found, in which case the loop above would have checked nothing.
    QCOMPARE(words, phrase);
}

// dir2.bmp is shown for the broad coverage and for the high-gain antenna.
void SketchLayoutTest::directionalPatternCaption() {
    const auto sketch = record(k52paint::paintDir2, QSize(444, 361));
    QVERIFY(!sketch->engine.texts.isEmpty());
    // Relies on the caption being the first text painted, and arriving as one item.
    QCOMPARE(sketch->engine.texts.first().text,
             QStringLiteral("Directional antenna, vertical pattern"));
}

// The font database needs a GUI application, which the guiless main does not create.
QTEST_MAIN(SketchLayoutTest)
#include "sketchlayout_test.moc"
