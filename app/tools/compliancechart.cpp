// SPDX-License-Identifier: Apache-2.0
// The chart of "What would make it comply": thresholds, the EIRP and the compliant sets drawn,
// with a cursor moved by mouse and keys.
#include "app/tools/compliancechart.h"

#include "calc/pressrecord.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Exhaustive, so that a new field stops the build until it is placed here.
bool isLength(k52::Field field) {
    switch (field) {
    case k52::Field::h_txt:
    case k52::Field::h2_txt:
    case k52::Field::a_txt:
    case k52::Field::d_txt:
        return true;
    case k52::Field::freq:
    case k52::Field::Asl_txt:
    case k52::Field::Alpha_txt:
    case k52::Field::Obw_txt:
        return false;
    }
    // Reached only by a value that is none of the enumerators, which C++ allows in an enum; it is
    // treated as not a length.
    return false;
}

// The smallest 1, 2 or 5 x 10^n at or above `value`.
double niceCeiling(double value) {
    // Needs a positive, finite value, since it takes a logarithm. For 37 the power is 10, so 10
    // and 20 are too small and 50 is returned.
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (const double m : {1.0, 2.0, 5.0}) {
        if (m * power >= value) {
            return m * power;
        }
    }
    // Values above 5 x the power end here: 70 has power 10 and gives 100.
    return 10.0 * power;
}

} // namespace

namespace k52 {

// Paints an off-screen widget through the same paintChart as the screen, so print and screen share
// one layout. setData hides the cursor and the widget has no focus, so no cursor line is printed.
QImage printedChartImage(const ChartData& data) {
    constexpr int kScale = 3;
    ComplianceChart chart;
    chart.setData(data);
    QPalette palette = chart.palette();
    // Labels and their patches take their colours from the palette, so it is fixed to black on
    // white whatever the desktop theme.
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    chart.setPalette(palette);
    QImage image(kPrintedChartSize * kScale, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels and paintChart does not fill its background, so the
    // fill has to come first.
    image.fill(Qt::white);
    QPainter painter(&image);
    // The layout is worked out in the units of kPrintedChartSize while the image has three times
    // as many pixels each way, so text and lines gain sharpness without changing proportion.
    painter.scale(kScale, kScale);
    chart.paintChart(painter, QRect(QPoint(), kPrintedChartSize));
    return image;
}

// Takes the view from the sets, then samples both thresholds across it. `points` must be at least
// 2, because the sample spacing divides by points - 1. The first set's range serves for all
// groups.
ChartData chartData(const SolveProblem& problem, Field field,
                    const std::array<CompliantSet, kExposureGroups>& sets, int points,
                    const RegionalSymbols& symbols) {
    ChartData data;
    data.field = field;
    data.range = sets[0].range;
    data.eirp = problem.eirp;
    data.sets = sets;
    data.current = problem.entered[static_cast<std::size_t>(field)];
    data.symbols = symbols;
    data.viewLow = data.range.low;
    data.viewHigh = data.range.high;
    if (isLength(field)) {
        // Lengths are searched far out; the axis ends past the last bound and the press's value.
        double farthest = std::max(10.0, data.current.value_or(0.0));
        for (const CompliantSet& set : sets) {
            for (const StepInterval& interval : set.intervals) {
                for (const std::int64_t bound : {interval.low, interval.high}) {
                    // A bound equal to the range's end is where the search stopped, so it must not
                    // stretch the axis out to the full search distance.
                    if (bound != data.range.high) {
                        farthest = std::max(farthest, data.range.value(bound));
                    }
                }
            }
        }
        // Leaves at least half as much again beyond the farthest point: 10 gives 15, rounded up to
        // 20, and 40 gives 60, rounded up to 100. The view still cannot pass the end of the
        // searched range.
        const double high = niceCeiling(1.5 * farthest);
        data.viewHigh = std::min(data.range.high, data.range.stepBelow(high));
    }
    const double low = data.range.value(data.viewLow);
    const double high = data.range.value(data.viewHigh);
    // NaN marks a sample without a threshold; paintChart breaks the curve there and leaves it out
    // of the watts scale.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    data.values.reserve(static_cast<std::size_t>(points));
    for (int i = 0; i < points; ++i) {
        // Evenly spaced with both ends included: 101 points over 0 to 20 lie 0.2 apart.
        const double value = low + (high - low) * i / (points - 1);
        const std::optional<ThresholdResults> results = thresholdsAt(problem, field, value);
        data.values.push_back(value);
        data.generalPublic.push_back(results ? results->generalPublic : nan);
        data.occupational.push_back(results ? results->occupational : nan);
    }
    return data;
}

// Works in place, so a second call would scale the thresholds again. A share of 0.25 turns a
// threshold of 8 W into 2 W. The EIRP and the compliant sets are left as they were.
void scaleToShare(ChartData& data, const std::array<double, kExposureGroups>& left) {
    for (std::size_t g = 0; g < kExposureGroups; ++g) {
        // With nothing left the whole series becomes NaN, and so its curve is not drawn at all. A
        // NaN share fails the comparison and ends the same way.
        const double factor = left[g] > 0.0 ? left[g] : std::numeric_limits<double>::quiet_NaN();
        for (double& threshold : g == 0 ? data.generalPublic : data.occupational) {
            threshold *= factor;
        }
    }
}

QString setLine(std::size_t group, const CompliantSet& set, Field field,
                const RegionalSymbols& symbols) {
    return (group == 0 ? QStringLiteral("General public complies at: ")
                       : QStringLiteral("Occupational complies at: ")) +
           QString::fromStdString(setSentence(set, field, symbols));
}

// Adds the full stops itself, so the lines must come without one.
QString setsText(const std::array<QString, kExposureGroups>& lines) {
    return lines[0] + QStringLiteral(". ") + lines[1] + QStringLiteral(".");
}

} // namespace k52

namespace {

// Used both for the margin that plotArea reserves and for the strips that stripArea places in it.
constexpr int kStripHeight = 18;
const QColor kPublicColour(0, 70, 160);
const QColor kOccupationalColour(170, 70, 0);

// Replaces every point and hyphen in the text, so it should be given numbers, before any unit that
// could contain either is added.
QString regional(QString text, const k52::RegionalSymbols& symbols) {
    return text.replace(QLatin1Char('.'), QString::fromStdString(symbols.decimalSeparator))
        .replace(QLatin1Char('-'), QString::fromStdString(symbols.minusSign));
}

// "1 W", "10 kW", "100 mW": a power of ten with its SI prefix.
QString wattsText(int exponent) {
    static const char* const prefixes[] = {"p", "n", "\u00B5", "m", "", "k",
                                           "M", "G", "T",      "P", "E"};
    // Floors a real quotient because integer division would round negatives towards zero: -1 must
    // give group -1 and rest 2, which is "100 mW". Likewise 4 gives group 1 and rest 1, "10 kW".
    // The clamp keeps group + 4 inside the eleven prefixes; beyond them the number itself grows or
    // shrinks.
    const int group = std::clamp(static_cast<int>(std::floor(exponent / 3.0)), -4, 6);
    const int rest = exponent - 3 * group;
    return QStringLiteral("%1 %2W").arg(QString::number(std::pow(10.0, rest), 'g', 16),
                                        QString::fromUtf8(prefixes[group + 4]));
}

// The text includes its own leading space, except for the degree sign, which sits against the
// number. Callers append it directly, and the axis title trims it.
QString unitOf(k52::Field field) {
    const k52::Quantity quantity = k52::quantityOf(field);
    return quantity.unit == "deg"
               ? QStringLiteral("\u00B0")
               : QStringLiteral(" ") +
                     QString::fromUtf8(quantity.unit.data(),
                                       static_cast<qsizetype>(quantity.unit.size()));
}

} // namespace

ComplianceChart::ComplianceChart(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events would arrive only while a button is held, and the cursor would
    // not follow a hovering mouse.
    setMouseTracking(true);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

// Starts the cursor at the entered value turned into a step, so 1.25 with two decimals is step
// 125, or at the low end when there is none. It needs viewLow no greater than viewHigh, as
// std::clamp does.
void ComplianceChart::setData(k52::ChartData data) {
    data_ = std::move(data);
    const std::int64_t current =
        data_.current ? std::llround(*data_.current * std::pow(10.0, data_.range.decimals))
                      : data_.viewLow;
    cursor_ = std::clamp(current, data_.viewLow, data_.viewHigh);
    // New data hides the cursor until a mouse move, a click or a key shows it, though focus alone
    // also makes paintChart draw it.
    cursorShown_ = false;
    update();
}

QSize ComplianceChart::sizeHint() const {
    return {640, 360};
}

QSize ComplianceChart::minimumSizeHint() const {
    return {420, 260};
}

// Painting and mouse handling both use this, so a pixel means the same value in each. The left
// margin fits the widest label. With text 16 pixels high, the top margin is 40 and the bottom one
// 84, which holds the axis values and both strips.
QRect ComplianceChart::plotArea(const QRect& area) const {
    const QFontMetrics metrics(font());
    const int left = std::max({metrics.horizontalAdvance(QStringLiteral("100 mW")),
                               metrics.horizontalAdvance(QStringLiteral("General public")),
                               metrics.horizontalAdvance(QStringLiteral("Occupational"))}) +
                     14;
    const int top = metrics.height() * 2 + 8;
    const int bottom = metrics.height() * 2 + 2 * kStripHeight + 16;
    return area.adjusted(left, top, -18, -bottom);
}

// Linear from the view's low end. With the plot starting at 100, 400 wide and showing 0 to 20, the
// value 5 falls at 200. The view must span more than one step, or the division is by zero.
double ComplianceChart::xOf(double value, const QRect& plot) const {
    const double low = data_.range.value(data_.viewLow);
    const double high = data_.range.value(data_.viewHigh);
    return plot.left() + (value - low) / (high - low) * plot.width();
}

// The inverse of xOf, rounded to the nearest step: in the same plot, x = 200 gives 5, which is
// step 500 with two decimals. The clamp keeps rounding from leaving the view.
std::int64_t ComplianceChart::stepAt(int x, const QRect& plot) const {
    const double low = data_.range.value(data_.viewLow);
    const double high = data_.range.value(data_.viewHigh);
    const double value = low + (x - plot.left()) * (high - low) / plot.width();
    const auto step =
        static_cast<std::int64_t>(std::llround(value * std::pow(10.0, data_.range.decimals)));
    return std::clamp(step, data_.viewLow, data_.viewHigh);
}

void ComplianceChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintChart(painter, rect());
    // The focus frame belongs to the widget and not to the chart, so it stays out of paintChart,
    // which also serves for print.
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

// Later drawing covers earlier, so the order counts: shading, grid, curves, markers, then the
// EIRP's label. Painter state is saved at the start and restored on both ways out.
void ComplianceChart::paintChart(QPainter& painter, const QRect& area) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const QRect plot = plotArea(area);
    // One sample makes no line, and a plot this small has no room for labels. Stopping here also
    // keeps an empty view away from the divisions below.
    if (data_.values.size() < 2 || plot.width() < 10 || plot.height() < 10) {
        painter.restore();
        return;
    }
    const k52::RegionalSymbols& symbols = data_.symbols;
    const k52::SearchRange& range = data_.range;
    const QColor text = palette().color(QPalette::Text);

    // The watts shown: every finite threshold above 0 and the EIRP, in whole decades.
    double lowest = data_.eirp > 0.0 ? data_.eirp : std::numeric_limits<double>::infinity();
    double highest = data_.eirp > 0.0 ? data_.eirp : 0.0;
    for (const auto* series : {&data_.generalPublic, &data_.occupational}) {
        for (const double w : *series) {
            // Gaps and thresholds of zero have no place on a logarithmic scale, so they do not
            // affect its ends.
            if (std::isfinite(w) && w > 0.0) {
                lowest = std::min(lowest, w);
                highest = std::max(highest, w);
            }
        }
    }
    // Nothing positive was found, so an arbitrary decade from 1 to 10 W keeps the scale drawable.
    if (!std::isfinite(lowest)) {
        lowest = 1.0;
        highest = 10.0;
    }
    // Widened outwards to whole decades: 0.03 to 40 W gives -2 to 2.
    int decadeLow = static_cast<int>(std::floor(std::log10(lowest)));
    int decadeHigh = static_cast<int>(std::ceil(std::log10(highest)));
    // When every value is the same exact power of ten, both ends coincide, and yOf would divide by
    // zero without the extra decade.
    if (decadeHigh <= decadeLow) {
        ++decadeHigh;
    }
    // Takes only positive watts. The fraction is subtracted from the bottom because y grows
    // downwards; with decades -2 to 2, 1 W lies halfway up.
    const auto yOf = [&](double w) {
        const double fraction = (std::log10(w) - decadeLow) / (decadeHigh - decadeLow);
        return plot.bottom() - fraction * plot.height();
    };

    // The general public's compliant ranges, lightly shaded across the plot.
    const auto band = [&](const k52::StepInterval& interval, const QRect& rows) {
        const double from = xOf(range.value(std::max(interval.low, data_.viewLow)), plot);
        const double to = xOf(range.value(std::min(interval.high, data_.viewHigh)), plot);
        return QRectF(from, rows.top(), std::max(2.0, to - from), rows.height());
    };
    const auto inView = [&](const k52::StepInterval& interval) {
        return interval.high >= data_.viewLow && interval.low <= data_.viewHigh;
    };
    for (const k52::StepInterval& interval : data_.sets[0].intervals) {
        if (inView(interval)) {
            painter.fillRect(band(interval, plot), QColor(228, 228, 228));
        }
    }

    // Decades up the side, at most eight labelled.
    const int every = std::max(1, (decadeHigh - decadeLow + 7) / 8);
    painter.setPen(QPen(QColor(200, 200, 200), 1));
    for (int e = decadeLow; e <= decadeHigh; ++e) {
        const double y = yOf(std::pow(10.0, e));
        painter.setPen(QPen(QColor(205, 205, 205), 1));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        if ((e - decadeLow) % every == 0) {
            painter.setPen(text);
            const QRectF label(area.left(), y - metrics.height() / 2.0,
                               plot.left() - area.left() - 6, metrics.height());
            painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter,
                             regional(wattsText(e), symbols));
        }
    }

    // Values along the bottom, in steps of 1, 2 or 5 x 10^n, about eight of them.
    const double low = range.value(data_.viewLow);
    const double high = range.value(data_.viewHigh);
    // A span of 20 gives 2.5, which rounds up to ticks of 5.
    const double tick = niceCeiling((high - low) / 8.0);
    // Just enough decimals for the tick: 0.5 needs one and 5 needs none. The small addition guards
    // against a logarithm landing a hair under a whole number, which would add a needless decimal.
    const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(tick) + 1e-9)));
    const QString unit = unitOf(data_.field);
    // Begins at the first multiple of the tick inside the view. Repeated addition gathers rounding
    // error, so the end has a slight tolerance to keep a tick that falls on it.
    for (double v = std::ceil(low / tick) * tick; v <= high + tick * 1e-9; v += tick) {
        const double x = xOf(v, plot);
        painter.setPen(QPen(QColor(205, 205, 205), 1));
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setPen(text);
        const QString label = regional(QString::number(v, 'f', decimals), symbols);
        painter.drawText(QRectF(x - 60, plot.bottom() + 3, 120, metrics.height()),
                         Qt::AlignHCenter | Qt::AlignTop, label);
    }
    painter.setPen(text);
    painter.drawText(
        QRectF(plot.left(), area.top(), plot.width(), metrics.height()),
        Qt::AlignLeft | Qt::AlignTop,
        QStringLiteral("Threshold [W], logarithmic, against %1 [%2]")
            .arg(QString::fromUtf8(k52::quantityOf(data_.field).symbol.data()), unit.trimmed()));

    // The thresholds, each broken where the press has none.
    painter.setClipRect(plot.adjusted(-1, -1, 1, 1));
    // `open` tells whether the previous sample was drawn. After a gap the path starts again with
    // moveTo, so no line bridges values that have no threshold.
    const auto curve = [&](const std::vector<double>& series, const QPen& pen) {
        QPainterPath path;
        bool open = false;
        for (std::size_t i = 0; i < series.size(); ++i) {
            if (!std::isfinite(series[i])) {
                open = false;
                continue;
            }
            // Zero has no logarithm, so the point goes just under the plot and the curve runs off
            // the bottom edge.
            const double y = series[i] > 0.0 ? yOf(series[i]) : plot.bottom() + 2.0;
            const QPointF point(xOf(data_.values[i], plot), y);
            if (open) {
                path.lineTo(point);
            } else {
                path.moveTo(point);
                open = true;
            }
        }
        painter.strokePath(path, pen);
    };
    // The general public's solid line is drawn second and stays on top where the two curves meet.
    curve(data_.occupational, QPen(kOccupationalColour, 2, Qt::DashLine));
    curve(data_.generalPublic, QPen(kPublicColour, 2, Qt::SolidLine));
    if (data_.eirp > 0.0) {
        painter.setPen(QPen(text, 1.5, Qt::DotLine));
        painter.drawLine(QPointF(plot.left(), yOf(data_.eirp)),
                         QPointF(plot.right(), yOf(data_.eirp)));
    }
    // The labels and strips that follow lie partly outside the plot, so the clip must be lifted
    // first.
    painter.setClipping(false);
    painter.setPen(QPen(text, 1));
    painter.drawRect(plot);

    // The press's value, and the keyboard or mouse cursor.
    // Labelled inside the plot, beside the line: at its top for the press's value, at its
    // bottom for the cursor.
    const auto marker = [&](double value, const QPen& pen, const QString& label, bool atTop) {
        const double x = xOf(value, plot);
        // A value outside the view gets neither line nor label; the half pixel allows for rounding
        // at the edges.
        if (x < plot.left() - 0.5 || x > plot.right() + 0.5) {
            return;
        }
        painter.setPen(pen);
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        const int width = metrics.horizontalAdvance(label) + 8;
        // The label sits to the right of its line unless it would cross the plot's edge. With the
        // edge at 500 and a width of 60, a line at 430 has its label at 434, but one at 450 has it
        // at 386.
        const double left = x + width + 4 <= plot.right() ? x + 4 : x - 4 - width;
        const double y = atTop ? plot.top() + 3 : plot.bottom() - metrics.height() - 3;
        const QRectF box(left, y, width, metrics.height());
        painter.fillRect(box, palette().color(QPalette::Base));
        painter.setPen(text);
        painter.drawText(box, Qt::AlignCenter, label);
    };
    // The unit is added after regional, so that its characters are not replaced.
    const auto valueLabel = [&](double value) {
        return regional(QString::number(value, 'f', range.decimals), symbols) + unit;
    };
    if (data_.current) {
        marker(*data_.current, QPen(text, 1.5),
               QStringLiteral("now %1").arg(valueLabel(*data_.current)), true);
    }
    // Focus is enough to show the cursor, so a keyboard user sees where it stands before moving
    // it.
    if (cursorShown_ || hasFocus()) {
        marker(range.value(cursor_), QPen(QColor(90, 90, 90), 1, Qt::DashDotLine),
               valueLabel(range.value(cursor_)), false);
    }

    // The EIRP's label last, on a patch of its own, so that no curve or marker crosses it.
    if (data_.eirp > 0.0) {
        const QString label =
            QStringLiteral("EIRP %1 W")
                .arg(QString::fromStdString(k52::formatReadNumber(data_.eirp, symbols)));
        const int width = metrics.horizontalAdvance(label) + 8;
        // Against the right edge, with its lower side 2 pixels above the EIRP's line.
        const QRectF box(plot.right() - width - 4, yOf(data_.eirp) - metrics.height() - 2, width,
                         metrics.height());
        painter.fillRect(box, palette().color(QPalette::Base));
        painter.setPen(text);
        painter.drawText(box, Qt::AlignCenter, label);
    }

    // A strip per group under the values: hatched where the group complies.
    const std::array<QString, 2> names = {QStringLiteral("General public"),
                                          QStringLiteral("Occupational")};
    const std::array<Qt::BrushStyle, 2> patterns = {Qt::BDiagPattern, Qt::DiagCrossPattern};
    for (std::size_t g = 0; g < k52::kExposureGroups; ++g) {
        const QRect strip = stripArea(area, g);
        const int top = strip.top();
        // Intervals are placed by the same band as the shading, so the first strip lines up with
        // the shaded ranges above it.
        for (const k52::StepInterval& interval : data_.sets[g].intervals) {
            if (inView(interval)) {
                painter.fillRect(band(interval, strip), QBrush(text, patterns[g]));
            }
        }
        painter.setPen(text);
        painter.drawRect(strip);
        painter.drawText(QRect(area.left(), top, plot.left() - area.left() - 6, kStripHeight),
                         Qt::AlignRight | Qt::AlignVCenter, names[g]);
    }

    // The legend along the top.
    int x = plot.left();
    const int y = area.top() + metrics.height() + 4 + metrics.height() / 2;
    // Each call draws at x and then moves x past its label, so the order of the calls is the order
    // of the legend. The pens must match those used for the curves.
    const auto key = [&](const QPen& pen, const QString& label) {
        painter.setPen(pen);
        painter.drawLine(x, y, x + 28, y);
        painter.setPen(text);
        painter.drawText(x + 34, y - metrics.height() / 2, metrics.horizontalAdvance(label) + 2,
                         metrics.height(), Qt::AlignLeft | Qt::AlignVCenter, label);
        x += 34 + metrics.horizontalAdvance(label) + 18;
    };
    key(QPen(kPublicColour, 2, Qt::SolidLine), QStringLiteral("General public"));
    key(QPen(kOccupationalColour, 2, Qt::DashLine), QStringLiteral("Occupational"));
    key(QPen(text, 1.5, Qt::DotLine), QStringLiteral("EIRP"));
    painter.restore();
}

// The first strip starts below the axis values and the second 22 pixels lower. The bottom margin
// in plotArea has to leave room for both.
QRect ComplianceChart::stripArea(const QRect& area, std::size_t group) const {
    const QRect plot = plotArea(area);
    const int top = plot.bottom() + QFontMetrics(font()).height() + 8 +
                    static_cast<int>(group) * (kStripHeight + 4);
    return {plot.left(), top, plot.width(), kStripHeight};
}

void ComplianceChart::mousePressEvent(QMouseEvent* event) {
    const QRect plot = plotArea(rect());
    const QPoint at = event->position().toPoint();
    // Only the horizontal position counts, so a click on a strip or an axis value chooses a step
    // too. Other presses go to the base class, which passes them on to the parent.
    if (event->button() != Qt::LeftButton || at.x() < plot.left() || at.x() > plot.right()) {
        QWidget::mousePressEvent(event);
        return;
    }
    cursor_ = stepAt(at.x(), plot);
    cursorShown_ = true;
    update();
    // Sent after the cursor is updated, so a receiver that sets new data does not have its cursor
    // overwritten here.
    emit stepChosen(cursor_);
}

// Hovering only previews a step and emits nothing. When the mouse leaves the plot's width the
// cursor stays at its last step.
void ComplianceChart::mouseMoveEvent(QMouseEvent* event) {
    const QRect plot = plotArea(rect());
    const int x = event->position().toPoint().x();
    if (x >= plot.left() && x <= plot.right()) {
        cursor_ = stepAt(x, plot);
        cursorShown_ = true;
        update();
    }
}

void ComplianceChart::moveCursor(std::int64_t by) {
    cursor_ = std::clamp(cursor_ + by, data_.viewLow, data_.viewHigh);
    cursorShown_ = true;
    update();
}

void ComplianceChart::keyPressEvent(QKeyEvent* event) {
    const std::int64_t span = data_.viewHigh - data_.viewLow;
    // Moves scale with the view: over 2000 steps an arrow moves 10 and a page key 200, while Shift
    // with an arrow moves exactly 1. The minimum of 1 keeps the keys working in a view of fewer
    // than 200 steps.
    const std::int64_t small = std::max<std::int64_t>(1, span / 200);
    switch (event->key()) {
    case Qt::Key_Left:
        moveCursor(event->modifiers() & Qt::ShiftModifier ? -1 : -small);
        break;
    case Qt::Key_Right:
        moveCursor(event->modifiers() & Qt::ShiftModifier ? 1 : small);
        break;
    case Qt::Key_PageDown:
        moveCursor(-std::max<std::int64_t>(1, span / 10));
        break;
    case Qt::Key_PageUp:
        moveCursor(std::max<std::int64_t>(1, span / 10));
        break;
    case Qt::Key_Home:
        // Moving by the whole span reaches the end from anywhere, because moveCursor clamps to the
        // view; End relies on the same.
        moveCursor(-span);
        break;
    case Qt::Key_End:
        moveCursor(span);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Moving by key only shows a step; these keys choose it, with the same signal as a click.
        emit stepChosen(cursor_);
        break;
    default:
        // Unhandled keys must reach the base class, which leaves them for the parent widget.
        QWidget::keyPressEvent(event);
    }
}
