// SPDX-License-Identifier: Apache-2.0
#include "calc/headroom.h"

#include "calc/exactnumber.h"
#include "calc/shortestdigits.h"
#include "calc/siterule.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace k52 {
namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

// A finite, not negative double as the shortest decimal that reads back as it (the number as
// typed, or a threshold as shown) in whole cents, rounded up; none when that overflows.
std::optional<std::uint64_t> centsRoundedUp(double value) {
    const ShortestDigits shortest = shortestDigits(value);
    std::uint64_t digits = shortest.digits;
    // value = digits x 10^(exponent - count + 1), so cents = digits x 10^shift.
    int shift = shortest.exponent - shortest.count + 3;
    for (; shift > 0; --shift) {
        if (digits > kMax / 10) {
            return std::nullopt;
        }
        digits *= 10;
    }
    bool remainder = false;
    for (; shift < 0 && digits != 0; ++shift) {
        remainder = remainder || digits % 10 != 0;
        digits /= 10;
    }
    return digits + (remainder || (digits == 0 && value > 0.0) ? 1 : 0);
}

// An exact, not negative value in whole cents, rounded up; none when that overflows.
std::optional<std::uint64_t> exactCentsRoundedUp(const Rational& value) {
    const Integer cents = ceilingQuotient(Integer(numeratorOf(value) * 100), denominatorOf(value));
    if (cents > integerFromDigits(std::to_string(kMax))) {
        return std::nullopt;
    }
    return std::stoull(decimalDigits(cents));
}

EirpHeadroom headroomOf(double shown, bool compliant, std::optional<std::uint64_t> installed) {
    EirpHeadroom headroom{shown, compliant, std::nullopt};
    // A threshold as shown has at most two decimals, so it is whole cents either way.
    const std::optional<std::uint64_t> shownCents = centsRoundedUp(shown);
    if (shownCents && installed) {
        headroom.marginCents = compliant ? *shownCents - std::min(*shownCents, *installed)
                                         : *installed - std::min(*shownCents, *installed);
    }
    return headroom;
}

std::string centsText(std::uint64_t cents, const RegionalSymbols& symbols) {
    std::string text = groupIntegerDigits(std::to_string(cents / 100), symbols);
    if (const std::uint64_t fraction = cents % 100; fraction != 0) {
        text += symbols.decimalSeparator + std::to_string(fraction / 10);
        if (fraction % 10 != 0) {
            text += std::to_string(fraction % 10);
        }
    }
    return text;
}

// Whole cents as plain digits: "199.99", "0.5", "12".
std::string plainCents(std::string digits) {
    if (digits.size() < 3) {
        digits.insert(0, 3 - digits.size(), '0');
    }
    std::string text = digits.substr(0, digits.size() - 2);
    const char tens = digits[digits.size() - 2];
    const char units = digits.back();
    if (tens != '0' || units != '0') {
        text += '.';
        text += tens;
        if (units != '0') {
            text += units;
        }
    }
    return text;
}

// Whether every transmitter has its ratios, without which the site has no verdict.
bool judgedWhole(const std::vector<SiteMember>& site) {
    return std::none_of(site.begin(), site.end(),
                        [](const SiteMember& m) { return !m || !(*m)[0].ratio || !(*m)[1].ratio; });
}

// The exact sum of the ratios of the site's transmitters but `row`.
Rational othersSum(const std::vector<SiteMember>& site, std::size_t row, std::size_t group) {
    Rational others = 0;
    for (std::size_t i = 0; i < site.size(); ++i) {
        if (i != row) {
            others += exactRatio((*site[i])[group]);
        }
    }
    return others;
}

// One cent below kEirpLimit, the least EIRP the window refuses.
static_assert(kEirpLimit == 1e15);
constexpr std::uint64_t kLargestCents = 99'999'999'999'999'999;

// Twice the unit roundoff: every bound below is taken twice over, which also covers the
// rounding of the bound's own arithmetic.
constexpr double kTwiceU = 0x1p-52;

// A transmitter's two verdicts at `written` watts, as the site would judge it.
std::array<ExposureVerdict, 2> verdictsAt(const std::array<ExposureVerdict, 2>& held,
                                          const std::string& written) {
    double eirp = 0.0;
    std::from_chars(written.data(), written.data() + written.size(), eirp);
    return {judgeEirp(written, eirp, held[0].shown), judgeEirp(written, eirp, held[1].shown)};
}

// The headroom of a transmitter holding `held`, for `group`, from the others' exact sum.
std::optional<std::string> exactHeadroom(const std::array<ExposureVerdict, 2>& held,
                                         std::size_t group, const Rational& others) {
    // The site complies exactly while the EIRP stays below this many cents.
    const Rational limit =
        Rational(100) * exactShortest(held[group].shown) * (Rational(1) - others);
    if (signOf(limit) <= 0) {
        return std::nullopt;
    }
    static const Integer kLargest = integerFromDigits(std::to_string(kLargestCents));
    const Integer cents =
        std::min(Integer(ceilingQuotient(numeratorOf(limit), denominatorOf(limit)) - 1), kLargest);
    std::string written = plainCents(decimalDigits(cents));
    const std::array<ExposureVerdict, 2> changed = verdictsAt(held, written);
    // The site rule at that EIRP.
    if (!changed[0].ratio || !changed[1].ratio || others + exactRatio(changed[group]) >= 1) {
        return std::nullopt;
    }
    return written;
}

// A double `value` within `error` of an exact one: whether the exact value is below 1, or above
// it, for certain. Rounding is monotone and 1 a double, so a rounded sum below 1 (above 1) is
// one whose exact value is.
bool surelyBelowOne(double value, double error) {
    return value + error < 1.0;
}
bool surelyAboveOne(double value, double error) {
    return value - error > 1.0;
}

// The double sum of one exposure group's ratios over the site, and its error bound as judgeSite
// takes it: (n + 4) 2^-52 of the sum, and 2^-1000 a ratio for quotients in the subnormal range.
struct BoundedSum {
    double sum = 0.0;
    double error = 0.0;
};

BoundedSum boundedSum(const std::vector<SiteMember>& site, std::size_t group) {
    BoundedSum bounded;
    for (const SiteMember& m : site) {
        bounded.sum += *(*m)[group].ratio;
    }
    const auto n = static_cast<double>(site.size());
    bounded.error = (n + 4.0) * kTwiceU * bounded.sum + n * 0x1p-1000;
    return bounded;
}

// The headroom of `held` for `group` where the double sums decide it: none (the outer optional)
// where their bound leaves a doubt. It is the reference's own: the cents c below the limit
// (the site complies at c, not at c + 1) or the largest typed, and the site complies with the
// transmitter's verdicts at c.
std::optional<std::optional<std::string>>
boundedHeadroom(const std::array<ExposureVerdict, 2>& held, std::size_t group,
                const BoundedSum& total) {
    const double own = *held[group].ratio;
    const double others = total.sum - own;
    // A ratio errs by at most 3 u of itself, the subtraction by u of the difference.
    const double othersError =
        total.error + 2.0 * kTwiceU * own + kTwiceU * std::fabs(others) + 0x1p-1000;
    if (!std::isfinite(others) || !std::isfinite(othersError)) {
        return std::nullopt;
    }
    if (surelyAboveOne(others, othersError)) {
        return std::optional<std::string>();
    }
    const double centsPerRatio = 100.0 * held[group].shown;
    if (!surelyBelowOne(others, othersError) || !std::isfinite(centsPerRatio)) {
        return std::nullopt;
    }
    // c / (100 x shown) errs by the rounding of c, of 100 x shown, of the quotient and of the
    // shown threshold's double against its decimal: within 4 u of itself.
    const auto sumWith = [&](std::uint64_t cents) {
        const double ratio = static_cast<double>(cents) / centsPerRatio;
        const double sum = others + ratio;
        return BoundedSum{sum, othersError + 3.0 * kTwiceU * ratio + kTwiceU * std::fabs(sum) +
                                   0x1p-1000};
    };
    const double room = std::ceil(centsPerRatio * (1.0 - others)) - 1.0;
    const std::uint64_t cents = room >= static_cast<double>(kLargestCents) ? kLargestCents
                                : room > 0.0 ? static_cast<std::uint64_t>(room)
                                             : 0;
    const BoundedSum at = sumWith(cents);
    const BoundedSum above = sumWith(cents + 1);
    if (!surelyBelowOne(at.sum, at.error) ||
        (cents != kLargestCents && !surelyAboveOne(above.sum, above.error))) {
        return std::nullopt;
    }
    std::string written = plainCents(std::to_string(cents));
    const std::array<ExposureVerdict, 2> changed = verdictsAt(held, written);
    if (!changed[0].ratio || !changed[1].ratio) {
        return std::optional<std::string>();
    }
    // The site rule at that EIRP, with the ratio the transmitter's verdict there has.
    const double ratio = *changed[group].ratio;
    const double sum = others + ratio;
    if (!surelyBelowOne(sum, othersError + 2.0 * kTwiceU * ratio + kTwiceU * std::fabs(sum) +
                                 0x1p-1000)) {
        return std::nullopt;
    }
    return std::optional<std::string>(std::move(written));
}

// The site's exact sums, added up the first time a row needs them.
class ExactTotals {
public:
    explicit ExactTotals(const std::vector<SiteMember>& site) : site_(site) {}

    const Rational& of(std::size_t group) {
        if (!sums_) {
            sums_.emplace();
            for (const SiteMember& m : site_) {
                addExactTransmitter(*sums_, (*m)[0], (*m)[1]);
            }
        }
        return group == 0 ? sums_->generalPublic : sums_->occupational;
    }

private:
    const std::vector<SiteMember>& site_;
    std::optional<ExactSiteSums> sums_;
};

} // namespace

SiteHeadrooms siteEirpHeadrooms(const std::vector<SiteMember>& site) {
    SiteHeadrooms headrooms;
    headrooms.rows.resize(site.size());
    if (!judgedWhole(site)) {
        return headrooms;
    }
    const std::array<BoundedSum, 2> totals = {boundedSum(site, 0), boundedSum(site, 1)};
    ExactTotals exact(site);
    for (std::size_t row = 0; row < site.size(); ++row) {
        const std::array<ExposureVerdict, 2>& held = *site[row];
        for (std::size_t group = 0; group < 2; ++group) {
            std::optional<std::optional<std::string>> decided =
                boundedHeadroom(held, group, totals[group]);
            if (!decided) {
                ++headrooms.decidedExactly;
                decided = exactHeadroom(held, group, exact.of(group) - exactRatio(held[group]));
            }
            headrooms.rows[row][group] = std::move(*decided);
        }
    }
    return headrooms;
}

std::optional<SiteShare> siteShareOf(SolveProblem alone, const std::vector<SiteMember>& site,
                                     std::size_t row) {
    if (row >= site.size() || !judgedWhole(site)) {
        return std::nullopt;
    }
    SiteShare share{std::move(alone), {}};
    for (std::size_t group = 0; group < kExposureGroups; ++group) {
        const ExposureVerdict& own = (*site[row])[group];
        const Rational eirp = own.eirpWritten.empty()
                                  ? exactShortest(own.eirp)
                                  : exactDecimal(own.eirpWritten).value_or(Rational(0));
        const Rational left = Rational(1) - othersSum(site, row, group);
        share.left[group] = toDouble(left);
        share.problem.weighed[group] =
            signOf(left) > 0 ? WeighedEirp{eirp / left, toDouble(eirp / left)}
                             : WeighedEirp{Rational(0), std::numeric_limits<double>::infinity()};
    }
    return share;
}

EirpHeadroom eirpHeadroom(double eirp, double threshold, std::string_view written) {
    const ExposureVerdict verdict =
        written.empty() ? judgeEirp(eirp, threshold) : judgeEirp(written, eirp, threshold);
    const std::optional<Rational> exact =
        verdict.eirpWritten.empty() ? std::nullopt : exactDecimal(verdict.eirpWritten);
    return headroomOf(verdict.shown, verdict.compliant,
                      exact ? exactCentsRoundedUp(*exact) : centsRoundedUp(eirp));
}

EirpHeadroom eirpHeadroom(const SolveProblem& problem, ExposureGroup group, double threshold) {
    const std::optional<WeighedEirp>& weighed = problem.weighed[static_cast<std::size_t>(group)];
    return headroomOf(shownThreshold(threshold), compliesWith(problem, group, threshold),
                      weighed ? exactCentsRoundedUp(weighed->exact) : centsRoundedUp(problem.eirp));
}

std::string headroomText(std::string_view group, const EirpHeadroom& headroom,
                         const RegionalSymbols& symbols) {
    std::string text(group);
    text += headroom.shown == 0.0
                ? ": no EIRP complies with a threshold shown as 0 W"
                : ": an EIRP below " + formatThreshold(headroom.shown, symbols) + " W complies";
    text += "; this one is ";
    if (!headroom.marginCents) {
        return text + "more than 10^17 W below the threshold"; // an EIRP stays below 10^15 W
    }
    if (!headroom.compliant && *headroom.marginCents == 0) {
        return text + "at the threshold";
    }
    return text + centsText(*headroom.marginCents, symbols) +
           (headroom.compliant ? " W below the threshold" : " W over it");
}

} // namespace k52
