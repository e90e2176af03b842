// SPDX-License-Identifier: Apache-2.0
#include "calc/headroom.h"

#include "calc/exactnumber.h"
#include "calc/shortestdigits.h"
#include "calc/siterule.h"

#include <algorithm>
#include <array>
#include <charconv>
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
std::string plainCents(const Integer& cents) {
    std::string digits = decimalDigits(cents);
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

// Whether the site complies for `group` with the transmitter `row` at `written` watts, by the
// site rule itself.
bool siteCompliesWith(const std::vector<SiteMember>& site, std::size_t row, std::size_t group,
                      const std::string& written) {
    double eirp = 0.0;
    std::from_chars(written.data(), written.data() + written.size(), eirp);
    const std::array<ExposureVerdict, 2>& held = *site[row];
    const std::array<ExposureVerdict, 2> changed = {judgeEirp(written, eirp, held[0].shown),
                                                    judgeEirp(written, eirp, held[1].shown)};
    const auto member = [&](std::size_t i) -> const std::array<ExposureVerdict, 2>& {
        return i == row ? changed : *site[i];
    };
    SiteSums sums;
    for (std::size_t i = 0; i < site.size(); ++i) {
        addTransmitter(sums, ExposureRatios{*member(i)[0].ratio, *member(i)[1].ratio});
    }
    const std::optional<SiteVerdicts> verdicts = judgeSite(sums, [&](ExactSiteSums& exact) {
        for (std::size_t i = 0; i < site.size(); ++i) {
            addExactTransmitter(exact, member(i)[0], member(i)[1]);
        }
    });
    return verdicts &&
           (group == 0 ? verdicts->generalPublicCompliant : verdicts->occupationalCompliant);
}

} // namespace

std::array<std::optional<std::string>, 2> siteEirpHeadroom(const std::vector<SiteMember>& site,
                                                           std::size_t row) {
    std::array<std::optional<std::string>, 2> headroom;
    if (row >= site.size() || !judgedWhole(site)) {
        return headroom;
    }
    // One cent below kEirpLimit, the least EIRP the window refuses.
    static_assert(kEirpLimit == 1e15);
    static const Integer kLargestCents = integerFromDigits(std::string(17, '9'));
    for (std::size_t group = 0; group < 2; ++group) {
        // The site complies exactly while the EIRP stays below this many cents.
        const Rational limit = Rational(100) * exactShortest((*site[row])[group].shown) *
                               (Rational(1) - othersSum(site, row, group));
        if (signOf(limit) <= 0) {
            continue;
        }
        const Integer cents = std::min(
            Integer(ceilingQuotient(numeratorOf(limit), denominatorOf(limit)) - 1), kLargestCents);
        std::string written = plainCents(cents);
        if (siteCompliesWith(site, row, group, written)) {
            headroom[group] = std::move(written);
        }
    }
    return headroom;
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
