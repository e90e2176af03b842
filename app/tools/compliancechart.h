// SPDX-License-Identifier: Apache-2.0
#pragma once

// The chart of "What would make it comply" for one value, and what it shows.

#include "calc/compliantrange.h"
#include "calc/field.h"
#include "calc/resultformat.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace k52 {

// What the chart of "What would make it comply" shows for one value: both thresholds against
// it, the installation's EIRP, the compliant sets and the press's own value.
struct ChartData {
    Field field = Field::h_txt;
    SearchRange range;                 // the sets' search range
    std::int64_t viewLow = 0;          // the steps along the axis: all of the range, or for lengths
    std::int64_t viewHigh = 0;         // the part that holds every bound and the press's value
    std::vector<double> values;        // the sampled values, ascending
    std::vector<double> generalPublic; // the thresholds at them; NaN where none
    std::vector<double> occupational;  //
    double eirp = 0.0;                 // W
    std::array<CompliantSet, kExposureGroups> sets;
    std::optional<double> current; // the press's value, in the unit on the screen
    RegionalSymbols symbols;       // the results' regional format
};

// The thresholds of the press at `points` values along the view, through the core's own press
// arithmetic (thresholdsAt).
ChartData chartData(const SolveProblem& problem, Field field,
                    const std::array<CompliantSet, kExposureGroups>& sets, int points,
                    const RegionalSymbols& symbols);

// The chart of a transmitter weighed within its site (siteShareOf): each group's thresholds
// times what the other transmitters leave of the site's limit, `left`, so that the site complies
// where the transmitter's EIRP is below them; none where nothing is left.
void scaleToShare(ChartData& data, const std::array<double, kExposureGroups>& left);

// A group's set in words (0: general public): "General public complies at: ...".
QString setLine(std::size_t group, const CompliantSet& set, Field field,
                const RegionalSymbols& symbols);
// Both groups' lines as one text: "General public complies at: .... Occupational complies at:
// ....".
QString setsText(const std::array<QString, kExposureGroups>& lines);

// A report's chart: painted as the window shows it at this size (and sampled at as many points
// as it is wide), in black on white whatever the window's colours, at three times the
// resolution: some 250 dots per inch at a page's text width.
inline constexpr QSize kPrintedChartSize(640, 400);
QImage printedChartImage(const ChartData& data);

} // namespace k52

// The chart, painted here: thresholds on a logarithmic scale of watts, the general public's as
// a solid line and the occupational as a dashed one, the EIRP dotted across, the compliant
// ranges hatched in a strip per group under the axis (a pattern, not a colour, so that a print
// in black and white keeps them), and the press's value marked. A click on the plot or the
// strips, or Enter after moving the cursor with the arrow keys, chooses a value.
class ComplianceChart : public QWidget {
    Q_OBJECT

public:
    explicit ComplianceChart(QWidget* parent = nullptr);

    void setData(k52::ChartData data);
    const k52::ChartData& data() const { return data_; }
    // The step under the keyboard cursor.
    std::int64_t cursorStep() const { return cursor_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Paints the chart in `area` (also for a picture of it outside a window).
    void paintChart(QPainter& painter, const QRect& area) const;
    // Where the strip of an exposure group (0: general public) lies when painted in `area`.
    QRect stripArea(const QRect& area, std::size_t group) const;

signals:
    void stepChosen(std::int64_t step);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRect plotArea(const QRect& area) const;
    double xOf(double value, const QRect& plot) const;
    std::int64_t stepAt(int x, const QRect& plot) const;
    void moveCursor(std::int64_t by);

    k52::ChartData data_;
    std::int64_t cursor_ = 0;
    bool cursorShown_ = false;
};
