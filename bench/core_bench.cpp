// SPDX-License-Identifier: Apache-2.0
#include "calc/showresults.h"
#include "calc/thresholds.h"

#include <benchmark/benchmark.h>

namespace {

// The design's worked example: range 2, category 3, broad coverage antenna.
constexpr k52::choice kExample{2, 3, 2};

// Each entry is stored at its enum value, so the order of the calls doesn't matter. The three
// disabled fields stay empty.
k52::FieldStates exampleFields() {
    k52::FieldStates fields;
    auto set = [&fields](k52::Field f, const char* text, bool enabled) {
        fields[static_cast<std::size_t>(f)] = {text, enabled};
    };
    set(k52::Field::freq, "900", true);
    set(k52::Field::a_txt, "", false);
    set(k52::Field::Asl_txt, "-10", true);
    set(k52::Field::d_txt, "30", true);
    set(k52::Field::h_txt, "20", true);
    set(k52::Field::h2_txt, "15", true);
    set(k52::Field::Alpha_txt, "", false);
    set(k52::Field::Obw_txt, "", false);
    return fields;
}

// Records what the flow writes, as a window would.
class NullView : public k52::ResultsView {
public:
    k52::FieldState field(k52::Field which) const override {
        return fields_[static_cast<std::size_t>(which)];
    }
    // Handing the pointer to DoNotOptimize keeps the compiler from dropping the text as unused, at
    // almost no cost to the timing.
    void showMessage(const std::string& text) override { benchmark::DoNotOptimize(text.data()); }
    void setResultTexts(const std::string& generalPublic,
                        const std::string& occupational) override {
        benchmark::DoNotOptimize(generalPublic.data());
        benchmark::DoNotOptimize(occupational.data());
    }

private:
    k52::FieldStates fields_ = exampleFields();
};

void BM_ComputeThresholdCandidates(benchmark::State& state) {
    k52::ThresholdInputs in;
    in.f = 900.0;
    // The side lobe as a ratio: the fields' "-10" in decibels is 10^(-10/10) = 0.1.
    in.sideLobe = 0.1;
    in.d = 30.0;
    in.h = 20.0;
    in.h2 = 15.0;
    for (auto _ : state) {
        // The compiler must assume the inputs may have changed here, so it can't compute the
        // result once ahead of the loop or fold it into a constant.
        benchmark::DoNotOptimize(in);
        benchmark::DoNotOptimize(k52::computeThresholdCandidates(kExample, in));
    }
}
BENCHMARK(BM_ComputeThresholdCandidates);

void BM_WholePress(benchmark::State& state) {
    // View and symbols are built once, outside the timed loop. The view keeps none of the results,
    // so each pass starts from the same fields.
    NullView view;
    const k52::RegionalSymbols symbols;
    for (auto _ : state) {
        k52::showResults(kExample, view, symbols);
    }
}
BENCHMARK(BM_WholePress);

} // namespace

namespace {

void BM_EvaluatePress(benchmark::State& state) {
    // Built before the loop, so the timing covers evaluatePress() alone, without the view's calls
    // that BM_WholePress includes.
    const k52::FieldStates fields = exampleFields();
    for (auto _ : state) {
        benchmark::DoNotOptimize(k52::evaluatePress(kExample, fields));
    }
}
BENCHMARK(BM_EvaluatePress);

void BM_FormatThreshold(benchmark::State& state) {
    const k52::RegionalSymbols symbols;
    // Not const, so that DoNotOptimize can treat it as changed on each pass and the formatting is
    // done anew.
    double value = 45804.42;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(k52::formatThreshold(value, symbols));
    }
}
BENCHMARK(BM_FormatThreshold);

} // namespace
