// SPDX-License-Identifier: Apache-2.0
#include "calc/siterule.h"

#include "calc/ratiofigure.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace k52 {
namespace {

// One exposure group's verdict and figure.
struct GroupFigures {
    bool compliant = false;
    std::string sum;
    std::string headroom;
};

constexpr int kHeadroomUnits = 10000; // the headroom's precision, 10^-4

// 10^-4 times `units` (at most kHeadroomUnits), without trailing zeros.
std::string headroomText(int units) {
    if (units == 0 || units == kHeadroomUnits) {
        return units == 0 ? "0" : "1";
    }
    std::string text = std::to_string(kHeadroomUnits + units).substr(1);
    text.erase(text.find_last_not_of('0') + 1);
    return "0." + text;
}

// The headroom of an exact sum, or of the exact value of a double `sum` (not negative).
std::string headroomOf(const Rational& sum) {
    if (sum >= 1) {
        return "none";
    }
    const Rational scaled = sum * Rational(kHeadroomUnits);
    // Below 1, so at most kHeadroomUnits.
    const Integer units = ceilingQuotient(numeratorOf(scaled), denominatorOf(scaled));
    return headroomText(kHeadroomUnits - std::stoi(decimalDigits(units)));
}
std::string headroomOf(double sum) {
    if (sum >= 1.0) {
        return "none";
    }
    // The ceiling of 10^4 x sum exactly: the product and its rounding error.
    const double product = kHeadroomUnits * sum;
    const double error = std::fma(kHeadroomUnits, sum, -product);
    double units = std::ceil(product);
    if (units == product && error > 0.0) {
        units += 1.0;
    }
    return headroomText(kHeadroomUnits - static_cast<int>(units));
}

// The verdict and figure from the double sum of `count` ratios, where its error bound decides
// them. Each ratio is the quotient of two correctly rounded doubles, within a relative 3 u of its
// exact value (u = 2^-53, the unit roundoff), and adding n of them in order errs by at most
// (n - 1) u times their sum; the bound taken is twice that, (n + 4) 2^-52 of the sum, with 2^-1000
// a ratio for quotients in the subnormal range. Every value within it has the same figure when its
// two ends have it: the figure never falls as the value rises.
std::optional<GroupFigures> fromDoubleSum(double sum, std::uint64_t count) {
    const auto n = static_cast<double>(count);
    const double error = (n + 4.0) * 0x1p-52 * sum + n * 0x1p-1000;
    const double low = sum - error;
    const double high = sum + error;
    if (!(low > 0.0) || !std::isfinite(high) || (low < 1.0 && high >= 1.0)) {
        return std::nullopt;
    }
    // One step outwards, so that the shortest decimals the figures work from lie outside too.
    const double below = std::nextafter(low, 0.0);
    const double above = std::nextafter(high, std::numeric_limits<double>::infinity());
    GroupFigures group;
    group.compliant = high < 1.0;
    group.sum = ratioFigure(above, 1.0, group.compliant, '.');
    // The figure's agreement implies the headroom's at today's precisions; checked on its own so
    // that neither depends on the other's.
    group.headroom = headroomOf(above);
    if (ratioFigure(below, 1.0, group.compliant, '.') != group.sum ||
        headroomOf(below) != group.headroom) {
        return std::nullopt;
    }
    return group;
}

GroupFigures fromExactSum(const Rational& sum) {
    const bool compliant = sum < 1;
    return {compliant, ratioFigure(sum, compliant, '.'), headroomOf(sum)};
}

} // namespace

std::optional<ExposureRatios> exposureRatios(const ExposureVerdict& generalPublic,
                                             const ExposureVerdict& occupational) {
    const auto finite = [](const std::optional<double>& ratio) {
        return ratio && std::isfinite(*ratio);
    };
    if (!finite(generalPublic.ratio) || !finite(occupational.ratio)) {
        return std::nullopt;
    }
    return ExposureRatios{*generalPublic.ratio, *occupational.ratio};
}

void addTransmitter(SiteSums& sums, const std::optional<ExposureRatios>& ratios) {
    ++sums.transmitters;
    if (ratios) {
        ++sums.screened;
        sums.generalPublic += ratios->generalPublic;
        sums.occupational += ratios->occupational;
    }
}

void addExactTransmitter(ExactSiteSums& sums, const ExposureVerdict& generalPublic,
                         const ExposureVerdict& occupational) {
    sums.generalPublic += exactRatio(generalPublic);
    sums.occupational += exactRatio(occupational);
}

std::optional<std::string> sumPercent(std::string_view sumFigure) {
    const std::size_t point = sumFigure.find('.');
    std::string digits(sumFigure.substr(0, point));
    std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : sumFigure.substr(point + 1);
    // Two places to the right, the fraction padded with zeros.
    for (int i = 0; i < 2; ++i) {
        digits += fraction.empty() ? '0' : fraction.front();
        fraction.remove_prefix(fraction.empty() ? 0 : 1);
    }
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    if (digits.size() > 5 || (digits.size() == 5 && (digits != "10000" || !fraction.empty()))) {
        return std::nullopt; // above 100 times
    }
    return digits + "." + (fraction.empty() ? std::string("0") : std::string(fraction));
}

std::optional<SiteVerdicts> judgeSite(const SiteSums& sums, const ExactTermsAdder& addExactTerms) {
    if (sums.transmitters == 0 || sums.screened != sums.transmitters) {
        return std::nullopt;
    }
    std::optional<GroupFigures> generalPublic = fromDoubleSum(sums.generalPublic, sums.screened);
    std::optional<GroupFigures> occupational =
        generalPublic ? fromDoubleSum(sums.occupational, sums.screened) : std::nullopt;
    if (!generalPublic || !occupational) {
        ExactSiteSums exact;
        addExactTerms(exact);
        generalPublic = fromExactSum(exact.generalPublic);
        occupational = fromExactSum(exact.occupational);
    }
    return SiteVerdicts{generalPublic->compliant,           occupational->compliant,
                        std::move(generalPublic->sum),      std::move(occupational->sum),
                        std::move(generalPublic->headroom), std::move(occupational->headroom)};
}

} // namespace k52
