// SPDX-License-Identifier: Apache-2.0
#include "calc/thresholds.h"

#include <cmath>
#include <cstdint>

// Every expression below keeps the grouping and evaluation order of the published method, so
// that results agree with it to the last bit. This file is built with -ffp-contract=off: a
// fused multiply-add would round differently.

namespace k52 {
namespace {

constexpr double k8Pi = 25.132741228718345;
constexpr double k2Pi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;
constexpr double k40Pi = 125.66370614359172;
constexpr double k10Pi = 31.41592653589793;
constexpr double k2_5Pi = 7.853981633974483;
constexpr double kBeamwidthFactor = 1.129;

// A squaring by one multiplication, never a general power function.
double sq(double x) {
    return x * x;
}

// The formulas' shorthands. r: the height of the centre of radiation above the head of a person
// standing on the ground, taken as 2 m.
double r(const ThresholdInputs& in) {
    return (in.h - 2.0);
}
// s: the sine of the angle below the horizon of the main beam's lower edge, the tilt plus 1.129
// beamwidths; r / s is the distance along that edge down to head height.
double s(const ThresholdInputs& in) {
    return std::sin(in.tilt + (kBeamwidthFactor * in.beamwidth));
}
// D: the distance term of the adjacent building, d widened by the height h - h' between the
// antenna and the building's roof.
double D(const ThresholdInputs& in) {
    return ((sq(in.d) + sq(in.h - in.h2)) / in.d);
}
// Q: the distance term of the exclusion area's edge, a widened by r.
double Q(const ThresholdInputs& in) {
    return ((sq(in.a) + sq(in.h - 2.0)) / in.a);
}

// Category 4, half-wave dipole: the ordered comparison sends not-a-number to the second form.
bool insideExclusion(const ThresholdInputs& in) {
    return in.a < r(in);
}

std::optional<ThresholdCandidates> range1(int acc, int dir, const ThresholdInputs& in) {
    const double A = in.sideLobe;
    switch (acc * 10 + dir) {
    case 11:
        return ThresholdCandidates{k8Pi * sq(r(in)), k8Pi * sq(r(in))};
    case 12:
    case 13:
        return ThresholdCandidates{(k2Pi * sq(r(in))) / A, k2Pi * sq(r(in) / s(in))};
    case 21:
        return ThresholdCandidates{k8Pi * sq(r(in)), k2Pi * sq(in.d)};
    case 22:
        return ThresholdCandidates{(k2Pi * sq(r(in))) / A, k2Pi * sq(in.d)};
    case 31:
        return ThresholdCandidates{k8Pi * sq(r(in)), k2Pi * sq(D(in))};
    case 32:
        return ThresholdCandidates{(k2Pi * sq(r(in))) / A, (k2Pi / A) * sq(D(in))};
    case 33:
        return ThresholdCandidates{(k2Pi * sq(r(in))) / A, (kPi / (2.0 * A)) * sq(D(in))};
    case 41:
        return ThresholdCandidates{insideExclusion(in) ? k8Pi * sq(r(in)) : k2Pi * sq(Q(in)),
                                   k2Pi * sq(Q(in))};
    case 42:
    case 43:
        return ThresholdCandidates{(k2Pi / A) * sq(Q(in)), k2Pi * sq(r(in) / s(in))};
    default:
        return std::nullopt;
    }
}

// Range 2 scales range 1 by f / 400: the general-public power-density limit there is f / 200
// W/m^2 against the 2 W/m^2 of range 1.
std::optional<ThresholdCandidates> range2(int acc, int dir, const ThresholdInputs& in) {
    const double A = in.sideLobe;
    const double f = in.f;
    const double F50 = ((f * kPi) / 50.0);
    const double F200 = ((f * kPi) / 200.0);
    const double FA = ((f * kPi) / (200.0 * A));
    switch (acc * 10 + dir) {
    case 11:
        return ThresholdCandidates{F50 * sq(r(in)), F50 * sq(r(in))};
    case 12:
    case 13:
        return ThresholdCandidates{FA * sq(r(in)), F200 * sq(r(in) / s(in))};
    case 21:
        return ThresholdCandidates{F50 * sq(r(in)), F200 * sq(in.d)};
    case 22:
        return ThresholdCandidates{FA * sq(r(in)), F200 * sq(in.d)};
    case 31:
        return ThresholdCandidates{F50 * sq(r(in)), F200 * sq(D(in))};
    case 32:
        return ThresholdCandidates{FA * sq(r(in)), FA * sq(D(in))};
    case 33:
        return ThresholdCandidates{FA * sq(r(in)), ((f * kPi) / (800.0 * A)) * sq(D(in))};
    case 41:
        return ThresholdCandidates{insideExclusion(in) ? F50 * sq(r(in)) : F200 * sq(Q(in)),
                                   F200 * sq(Q(in))};
    case 42:
    case 43:
        return ThresholdCandidates{FA * sq(Q(in)), F200 * sq(r(in) / s(in))};
    default:
        return std::nullopt;
    }
}

// Range 3 is range 1 with every leading constant multiplied by 5.
std::optional<ThresholdCandidates> range3(int acc, int dir, const ThresholdInputs& in) {
    const double A = in.sideLobe;
    switch (acc * 10 + dir) {
    case 11:
        return ThresholdCandidates{k40Pi * sq(r(in)), k40Pi * sq(r(in))};
    case 12:
    case 13:
        return ThresholdCandidates{(k10Pi * sq(r(in))) / A, k10Pi * sq(r(in) / s(in))};
    case 21:
        return ThresholdCandidates{k40Pi * sq(r(in)), k10Pi * sq(in.d)};
    case 22:
        return ThresholdCandidates{(k10Pi * sq(r(in))) / A, k10Pi * sq(in.d)};
    case 31:
        return ThresholdCandidates{k40Pi * sq(r(in)), k10Pi * sq(D(in))};
    case 32:
        return ThresholdCandidates{(k10Pi * sq(r(in))) / A, (k10Pi / A) * sq(D(in))};
    case 33:
        return ThresholdCandidates{(k10Pi * sq(r(in))) / A, (k2_5Pi / A) * sq(D(in))};
    case 41:
        return ThresholdCandidates{insideExclusion(in) ? k40Pi * sq(r(in)) : k10Pi * sq(Q(in)),
                                   k10Pi * sq(Q(in))};
    case 42:
    case 43:
        return ThresholdCandidates{(k10Pi / A) * sq(Q(in)), k10Pi * sq(r(in) / s(in))};
    default:
        return std::nullopt;
    }
}

} // namespace

bool namesFormulaCell(const choice& selection) {
    const auto within = [](std::int32_t value, std::int32_t count) {
        return value >= 1 && value <= count;
    };
    return within(selection.frequencyRange, kFrequencyRanges) &&
           within(selection.accessibilityCategory, kAccessibilityCategories) &&
           within(selection.directivityCategory, kDirectivityCategories) &&
           !(selection.accessibilityCategory == 2 && selection.directivityCategory == 3);
}

// Read off the formula table: r and Q need h; the main-beam term sin(α + 1.129 θ) appears in
// categories 1 and 4 with a directional antenna; every directional cell divides by A.
FieldSet fieldSetUsed(const choice& selection) {
    FieldSet used;
    if (!namesFormulaCell(selection)) {
        return used;
    }
    const int range = selection.frequencyRange;
    const int acc = selection.accessibilityCategory;
    const int dir = selection.directivityCategory;
    const bool mainBeam = dir != 1 && (acc == 1 || acc == 4);
    const auto use = [&used](Field field, bool uses) {
        used.set(static_cast<std::size_t>(field), uses);
    };
    use(Field::freq, range == 2);
    use(Field::a_txt, acc == 4);
    use(Field::Asl_txt, dir != 1);
    use(Field::d_txt, acc == 2 || acc == 3);
    use(Field::h_txt, true);
    use(Field::h2_txt, acc == 3);
    use(Field::Alpha_txt, mainBeam);
    use(Field::Obw_txt, mainBeam);
    return used;
}

std::vector<Field> fieldsUsed(const choice& selection) {
    const FieldSet used = fieldSetUsed(selection);
    std::vector<Field> fields;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (used[i]) {
            fields.push_back(static_cast<Field>(i));
        }
    }
    return fields;
}

bool usesCorrectedCell(const choice& selection) {
    return selection.frequencyRange == 2 && selection.directivityCategory == 3 &&
           (selection.accessibilityCategory == 1 || selection.accessibilityCategory == 3);
}

std::optional<ThresholdCandidates> computeThresholdCandidates(const choice& selection,
                                                              const ThresholdInputs& in) {
    if (!namesFormulaCell(selection)) {
        return std::nullopt;
    }
    const int acc = selection.accessibilityCategory;
    const int dir = selection.directivityCategory;
    switch (selection.frequencyRange) {
    case 1:
        return range1(acc, dir, in);
    case 2:
        return range2(acc, dir, in);
    case 3:
        return range3(acc, dir, in);
    default:
        return std::nullopt;
    }
}

} // namespace k52
