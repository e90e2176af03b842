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
#include <unordered_map>
#include <utility>
#include <vector>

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

// The others' double sum for a transmitter and its bound: the site's less its own ratio, which
// errs by at most 3 u of itself, the subtraction by u of the difference.
BoundedSum othersOf(const std::array<ExposureVerdict, 2>& held, std::size_t group,
                    const BoundedSum& total) {
    const double own = *held[group].ratio;
    const double others = total.sum - own;
    return {others, total.error + 2.0 * kTwiceU * own + kTwiceU * std::fabs(others) + 0x1p-1000};
}

// A headroom as decided, or none (the outer optional) where a bound leaves a doubt.
using Decided = std::optional<std::optional<std::string>>;

// The headroom `cents` where the site rule finds the site compliant with the transmitter's
// verdicts at that EIRP: its ratio there, and the others' sum, within their bounds.
Decided compliantAt(const std::array<ExposureVerdict, 2>& held, std::size_t group,
                    const BoundedSum& others, std::uint64_t cents) {
    std::string written = plainCents(std::to_string(cents));
    const std::array<ExposureVerdict, 2> changed = verdictsAt(held, written);
    if (!changed[0].ratio || !changed[1].ratio) {
        return std::optional<std::string>();
    }
    const double ratio = *changed[group].ratio;
    const double sum = others.sum + ratio;
    if (!surelyBelowOne(sum, others.error + 2.0 * kTwiceU * ratio + kTwiceU * std::fabs(sum) +
                                 0x1p-1000)) {
        return std::nullopt;
    }
    return std::optional<std::string>(std::move(written));
}

// The headroom of `held` for `group` where the double sums decide it: the cents c below the
// limit (the site complies at c, not at c + 1) or the largest typed.
Decided boundedHeadroom(const std::array<ExposureVerdict, 2>& held, std::size_t group,
                        const BoundedSum& others) {
    if (!std::isfinite(others.sum) || !std::isfinite(others.error)) {
        return std::nullopt;
    }
    if (surelyAboveOne(others.sum, others.error)) {
        return std::optional<std::string>();
    }
    const double centsPerRatio = 100.0 * held[group].shown;
    if (!surelyBelowOne(others.sum, others.error) || !std::isfinite(centsPerRatio)) {
        return std::nullopt;
    }
    // c / (100 x shown) errs by the rounding of c, of 100 x shown, of the quotient and of the
    // shown threshold's double against its decimal: within 4 u of itself.
    const auto sumWith = [&](std::uint64_t cents) {
        const double ratio = static_cast<double>(cents) / centsPerRatio;
        const double sum = others.sum + ratio;
        return BoundedSum{sum, others.error + 3.0 * kTwiceU * ratio + kTwiceU * std::fabs(sum) +
                                   0x1p-1000};
    };
    const double room = std::ceil(centsPerRatio * (1.0 - others.sum)) - 1.0;
    const std::uint64_t cents = room >= static_cast<double>(kLargestCents) ? kLargestCents
                                : room > 0.0 ? static_cast<std::uint64_t>(room)
                                             : 0;
    const BoundedSum at = sumWith(cents);
    const BoundedSum above = sumWith(cents + 1);
    if (!surelyBelowOne(at.sum, at.error) ||
        (cents != kLargestCents && !surelyAboveOne(above.sum, above.error))) {
        return std::nullopt;
    }
    return compliantAt(held, group, others, cents);
}

// A double's shortest decimal in whole cents; none where it has more than two decimals or does
// not fit.
std::optional<std::uint64_t> wholeCents(double value) {
    if (value == 0.0) {
        return 0;
    }
    const ShortestDigits shortest = shortestDigits(value);
    const int shift = shortest.exponent - shortest.count + 3; // cents = digits x 10^shift
    std::uint64_t cents = shortest.digits;
    for (int i = shift; i > 0; --i) {
        if (cents > kMax / 10) {
            return std::nullopt;
        }
        cents *= 10;
    }
    return shift < 0 ? std::nullopt : std::optional<std::uint64_t>(cents);
}

// Rows whose EIRP and shown threshold are whole cents: both in cents, exactly.
struct CentsRow {
    std::uint64_t eirp = 0;
    std::uint64_t threshold = 0;
};
std::optional<CentsRow> centsRow(const ExposureVerdict& verdict) {
    const std::optional<std::uint64_t> eirp =
        verdict.eirpWritten.empty() ? wholeCents(verdict.eirp) : std::nullopt;
    const std::optional<std::uint64_t> threshold = wholeCents(verdict.shown);
    if (!eirp || !threshold) {
        return std::nullopt;
    }
    return CentsRow{*eirp, *threshold};
}

Integer integerOf(std::uint64_t value) {
    return integerFromDigits(std::to_string(value));
}

// A sum of whole cents in two 64-bit halves: 10^17 cents a row leave room for 10^20 rows.
struct WideSum {
    std::uint64_t high = 0;
    std::uint64_t low = 0;

    void add(std::uint64_t value) {
        low += value;
        high += low < value ? 1 : 0;
    }
    Integer exact() const {
        static const Integer kHalf = integerFromDigits("18446744073709551616"); // 2^64
        return Integer(integerOf(high) * kHalf + integerOf(low));
    }
};

// The site's exact sums, added up the first time a row needs them, and what is left of 1 per
// threshold. Rows in whole cents are added up in integers per threshold, the others as ratios;
// then the ratios pairwise, so that the denominators of many thresholds grow once rather than
// at every term.
class ExactTotals {
public:
    explicit ExactTotals(const std::vector<SiteMember>& site) : site_(site) {}

    const Rational& of(std::size_t group) {
        std::optional<Rational>& sum = sums_[group];
        if (!sum) {
            std::unordered_map<std::uint64_t, WideSum> eirpCentsPerThreshold;
            std::vector<Rational> terms;
            for (const SiteMember& m : site_) {
                if (const std::optional<CentsRow> cents = centsRow((*m)[group])) {
                    eirpCentsPerThreshold[cents->threshold].add(cents->eirp);
                } else {
                    terms.push_back(exactRatio((*m)[group]));
                }
            }
            for (const auto& [threshold, eirp] : eirpCentsPerThreshold) {
                terms.push_back(Rational(eirp.exact()) / Rational(integerOf(threshold)));
            }
            for (std::size_t size = terms.size(); size > 1; size = (size + 1) / 2) {
                for (std::size_t i = 0; i < size / 2; ++i) {
                    terms[i] = terms[2 * i] + terms[2 * i + 1];
                }
                if (size % 2 != 0) {
                    terms[size / 2] = terms[size - 1];
                }
            }
            sum = terms.empty() ? Rational(0) : terms.front();
        }
        return *sum;
    }

    // ceil(thresholdCents x (1 - the exact sum)), once per threshold, held within +-kRoomBound:
    // beyond it every row's headroom is the largest EIRP typed, or none.
    std::int64_t roomOf(std::size_t group, std::uint64_t thresholdCents) {
        auto [at, added] = rooms_[group].try_emplace(thresholdCents, 0);
        if (added) {
            const Rational room = Rational(integerOf(thresholdCents)) * (Rational(1) - of(group));
            const Integer ceiling = ceilingQuotient(numeratorOf(room), denominatorOf(room));
            static const Integer kBound = integerOf(kRoomBound);
            at->second = ceiling > kBound    ? kRoomBound
                         : ceiling < -kBound ? -kRoomBound
                                             : std::stoll(decimalDigits(ceiling));
        }
        return at->second;
    }

    static constexpr std::int64_t kRoomBound = 4 * static_cast<std::int64_t>(kLargestCents);

private:
    const std::vector<SiteMember>& site_;
    std::array<std::optional<Rational>, 2> sums_;
    std::array<std::unordered_map<std::uint64_t, std::int64_t>, 2> rooms_;
};

// The headroom of a transmitter whose EIRP and shown threshold are whole cents, exactly. Its
// limit is 100 x its EIRP plus 100 x its threshold times what the whole site leaves of 1, so the
// cents below it are its EIRP's cents plus ceil(that second part) less 1, the ceiling worked out
// once per threshold: a site of one threshold whose sums meet 1 exactly needs one exact sum.
Decided wholeCentsHeadroom(const std::array<ExposureVerdict, 2>& held, std::size_t group,
                           const BoundedSum& others, ExactTotals& exact) {
    const std::optional<CentsRow> row = centsRow(held[group]);
    if (!row || !std::isfinite(others.sum) || !std::isfinite(others.error)) {
        return std::nullopt;
    }
    const std::int64_t cents =
        static_cast<std::int64_t>(row->eirp) + exact.roomOf(group, row->threshold) - 1;
    if (cents < 0) {
        return std::optional<std::string>();
    }
    const std::uint64_t headroom = std::min(static_cast<std::uint64_t>(cents), kLargestCents);
    std::string written = plainCents(std::to_string(headroom));
    const std::array<ExposureVerdict, 2> changed = verdictsAt(held, written);
    if (!changed[0].ratio || !changed[1].ratio) {
        return std::optional<std::string>();
    }
    // Below the limit exactly, so the site complies where the verdict there weighs these cents
    // against the same threshold.
    const std::optional<CentsRow> at = centsRow(changed[group]);
    if (changed[group].shown == held[group].shown && at && at->eirp == headroom) {
        return std::optional<std::string>(std::move(written));
    }
    return compliantAt(held, group, others, headroom);
}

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
            const BoundedSum others = othersOf(held, group, totals[group]);
            Decided decided = boundedHeadroom(held, group, others);
            if (!decided) {
                decided = wholeCentsHeadroom(held, group, others, exact);
                headrooms.decidedPerThreshold += decided ? 1 : 0;
            }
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
