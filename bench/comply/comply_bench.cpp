// SPDX-License-Identifier: Apache-2.0
// What "What would make it comply" costs for one press, on the offscreen platform: the press
// alone (the yardstick), the compliant sets of every value its cell uses, and those sets with
// the chart of h at 1 000 points computed and painted into an image of the window's size.
//
//   k52-bench-comply [--benchmark_repetitions=N]
#include "app/tools/compliancechart.h"
#include "calc/compliantrange.h"
#include "calc/showresults.h"
#include "calc/thresholds.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <array>
#include <utility>

namespace {

// The worked example (900 MHz, category 3, broad coverage, h 20, h' 15, d 30, -10 dB) against
// 50 000 W, over its general-public threshold.
constexpr k52::choice kSelection{2, 3, 2};
constexpr double kEirp = 50000.0;

k52::FieldStates workedExample() {
    k52::FieldStates fields;
    for (k52::FieldState& field : fields) {
        field.enabled = false;
    }
    const std::pair<k52::Field, const char*> texts[] = {{k52::Field::freq, "900"},
                                                        {k52::Field::h_txt, "20"},
                                                        {k52::Field::h2_txt, "15"},
                                                        {k52::Field::d_txt, "30"},
                                                        {k52::Field::Asl_txt, "-10"}};
    for (const auto& [field, text] : texts) {
        fields[static_cast<std::size_t>(field)] = {text, true};
    }
    return fields;
}

k52::SolveProblem problem() {
    k52::PressDetails details;
    k52::evaluatePress(kSelection, workedExample(), &details);
    return k52::solveProblemOf(kSelection, details, kEirp);
}

void BM_Press(benchmark::State& state) {
    const k52::FieldStates fields = workedExample();
    for (auto _ : state) {
        benchmark::DoNotOptimize(k52::evaluatePress(kSelection, fields));
    }
}
BENCHMARK(BM_Press);

void BM_EverySet(benchmark::State& state) {
    const k52::SolveProblem p = problem();
    for (auto _ : state) {
        for (const k52::Field field : k52::fieldsUsed(kSelection)) {
            benchmark::DoNotOptimize(k52::compliantSets(p, field));
        }
    }
}
BENCHMARK(BM_EverySet)->Unit(benchmark::kMicrosecond);

void BM_EverySetAndAPaintedChart(benchmark::State& state) {
    const k52::SolveProblem p = problem();
    ComplianceChart chart;
    QImage image(640, 360, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        std::array<k52::CompliantSet, k52::kExposureGroups> sets;
        for (const k52::Field field : k52::fieldsUsed(kSelection)) {
            sets = k52::compliantSets(p, field);
        }
        sets = k52::compliantSets(p, k52::Field::h_txt);
        chart.setData(k52::chartData(p, k52::Field::h_txt, sets, 1000, k52::RegionalSymbols{}));
        image.fill(Qt::white);
        QPainter painter(&image);
        chart.paintChart(painter, image.rect());
    }
}
BENCHMARK(BM_EverySetAndAPaintedChart)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
