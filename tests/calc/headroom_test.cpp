// SPDX-License-Identifier: Apache-2.0
#include "calc/headroom.h"

#include "calc/exactnumber.h"
#include "calc/rational.h"
#include "calc/showresults.h"
#include "calc/siterule.h"
#include "calc/verdict.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

struct HeadroomCase {
    const char* name;
    double eirp;
    double threshold; // as the press returns it
    const char* text;
    const char* written = ""; // the EIRP as written, where a double does not hold it
    friend void PrintTo(const HeadroomCase& c, std::ostream* out) { *out << c.name; }
};

const HeadroomCase kHeadroom[] = {
    {"below", 40000.0, 45804.42,
     "General public: an EIRP below 45,804.42 W complies; this one is 5,804.42 W below the "
     "threshold"},
    {"over", 50000.0, 45804.42,
     "General public: an EIRP below 45,804.42 W complies; this one is 4,195.58 W over it"},
    {"atTheThreshold", 45804.42, 45804.42,
     "General public: an EIRP below 45,804.42 W complies; this one is at the threshold"},
    // 0.005 W of room is less than a cent: the margin is rounded down, never up.
    {"roomBelowACent", 45804.415, 45804.42,
     "General public: an EIRP below 45,804.42 W complies; this one is 0 W below the threshold"},
    // A thousandth of a watt over is stated as a whole cent over.
    {"excessBelowACent", 157.081, 157.08,
     "General public: an EIRP below 157.08 W complies; this one is 0.01 W over it"},
    {"tinyEirp", 1e-300, 0.01,
     "General public: an EIRP below 0.01 W complies; this one is 0 W below the threshold"},
    // The threshold as shown (15 significant digits) is what the margin is taken from.
    {"shownThreshold", 1.5, 12345678901234.56,
     "General public: an EIRP below 12,345,678,901,234.6 W complies; this one is "
     "12,345,678,901,233.1 W below the "
     "threshold"},
    {"zeroThreshold", 10.0, 0.0,
     "General public: no EIRP complies with a threshold shown as 0 W; this one is 10 W over it"},
    // Cents of 10^18 W do not fit 64 bits: the margin is stated as a bound.
    {"hugeThreshold", 10.0, 1e18,
     "General public: an EIRP below 1,000,000,000,000,000,000 W complies; this one is more than "
     "10^17 W below the "
     "threshold"},
    // Both read as the double 157.08; on their digits one is below the threshold, by less than
    // a cent, and the other over it, by less than a cent, stated as a whole one.
    {"writtenJustBelow", 157.08, 157.08,
     "General public: an EIRP below 157.08 W complies; this one is 0 W below the threshold",
     "157.07999999999999999"},
    {"writtenJustOver", 157.08, 157.08,
     "General public: an EIRP below 157.08 W complies; this one is 0.01 W over it",
     "157.08000000000000001"},
};

class Headroom : public ::testing::TestWithParam<HeadroomCase> {};

TEST_P(Headroom, StatesTheMarginRoundedToTheSafeSide) {
    const HeadroomCase& c = GetParam();
    EXPECT_EQ(k52::headroomText("General public", k52::eirpHeadroom(c.eirp, c.threshold, c.written),
                                k52::RegionalSymbols{}),
              c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, Headroom, ::testing::ValuesIn(kHeadroom),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Headroom, MarginInTheRegionalFormat) {
    const k52::RegionalSymbols german{",", ".", {3}, "-"};
    EXPECT_EQ(k52::headroomText("Occupational", k52::eirpHeadroom(1000.5, 229022.1), german),
              "Occupational: an EIRP below 229.022,1 W complies; this one is 228.021,6 W below the "
              "threshold");
}

} // namespace

namespace {

// A transmitter of a test site: its EIRP as written and its two thresholds as shown.
struct Member {
    const char* eirp;
    double generalPublic;
    double occupational;
};

k52::SiteMember judged(const Member& m) {
    const double eirp = std::stod(m.eirp);
    return std::array<k52::ExposureVerdict, 2>{k52::judgeEirp(m.eirp, eirp, m.generalPublic),
                                               k52::judgeEirp(m.eirp, eirp, m.occupational)};
}

// The expected headrooms are worked out with Python's fractions: the cent below
// shown x (1 - the others' exact sum), or none where that is not above 0.
struct SiteHeadroomCase {
    const char* name;
    std::vector<Member> site; // the first is the transmitter whose headroom is taken
    std::optional<std::string> generalPublic;
    std::optional<std::string> occupational;
    friend void PrintTo(const SiteHeadroomCase& c, std::ostream* out) { *out << c.name; }
};

const SiteHeadroomCase kSiteHeadroom[] = {
    // The others take 2/3 and 1/15: the room is exactly 100 W and 1 400 W, which the site at
    // that EIRP would reach (a sum of 1 does not pass). The double 300 x (1 - 2/3) is
    // 100.00000000000001, whose cent below would be 100 W.
    {"roomOfWholeCents", {{"1", 300.0, 1500.0}, {"2", 3.0, 30.0}}, "99.99", "1399.99"},
    // Digits beyond a double's leave 10^-17 W more than a whole 100 W, so 100 W complies.
    {"digitsAsWritten",
     {{"1", 300.0, 1500.0}, {"1.9999999999999999999", 3.0, 30.0}},
     "100",
     "1400"},
    {"othersReachOne", {{"1", 300.0, 1500.0}, {"3", 3.0, 30.0}}, std::nullopt, "1349.99"},
    {"roomBelowACent", {{"1", 10.0, 30.0}, {"2.9999", 3.0, 30.0}}, "0", "27"},
    {"threeTransmitters",
     {{"5000", 45804.42, 91608.84}, {"1000", 7000.01, 14000.02}, {"333.33", 1234.56, 2469.12}},
     "26893.79",
     "72698.21"},
    // No more than the largest EIRP that can be typed.
    {"largestTypedEirp", {{"1", 1e18, 1e18}}, "999999999999999.99", "999999999999999.99"},
};

class SiteHeadroom : public ::testing::TestWithParam<SiteHeadroomCase> {};

TEST_P(SiteHeadroom, IsTheLargestEirpInCentsWithWhichTheSiteComplies) {
    const SiteHeadroomCase& c = GetParam();
    std::vector<k52::SiteMember> site;
    for (const Member& m : c.site) {
        site.push_back(judged(m));
    }
    const auto headroom = k52::siteEirpHeadrooms(site).rows[0];
    EXPECT_EQ(headroom[0], c.generalPublic);
    EXPECT_EQ(headroom[1], c.occupational);
}

INSTANTIATE_TEST_SUITE_P(Cases, SiteHeadroom, ::testing::ValuesIn(kSiteHeadroom),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SiteHeadroomWithheld, IsNoneWhileATransmitterHasNoRatios) {
    const std::vector<k52::SiteMember> site = {judged({"1", 300.0, 1500.0}), std::nullopt};
    const auto headroom = k52::siteEirpHeadrooms(site).rows[0];
    EXPECT_EQ(headroom[0], std::nullopt);
    EXPECT_EQ(headroom[1], std::nullopt);
    // A threshold shown as 0 leaves no ratio either.
    const std::vector<k52::SiteMember> zero = {judged({"1", 300.0, 1500.0}),
                                               judged({"1", 0.0, 1500.0})};
    EXPECT_EQ(k52::siteEirpHeadrooms(zero).rows[0][1], std::nullopt);
}

// The site rule's verdicts; withheld while a transmitter has no ratios.
std::optional<k52::SiteVerdicts> siteVerdicts(const std::vector<k52::SiteMember>& site) {
    k52::SiteSums sums;
    for (const k52::SiteMember& m : site) {
        k52::addTransmitter(sums, m ? k52::exposureRatios((*m)[0], (*m)[1]) : std::nullopt);
    }
    return k52::judgeSite(sums, [&](k52::ExactSiteSums& exact) {
        for (const k52::SiteMember& m : site) {
            k52::addExactTransmitter(exact, (*m)[0], (*m)[1]);
        }
    });
}

// The headroom worked out the plain way, one row at a time: the others' exact sum added up
// again, the cents below the limit, and the whole site judged again at that EIRP.
std::optional<std::string> plainHeadroom(const std::vector<k52::SiteMember>& site, std::size_t row,
                                         std::size_t group) {
    if (std::any_of(site.begin(), site.end(), [](const k52::SiteMember& m) {
            return !m || !(*m)[0].ratio || !(*m)[1].ratio;
        })) {
        return std::nullopt;
    }
    k52::Rational others = 0;
    for (std::size_t i = 0; i < site.size(); ++i) {
        others += i == row ? k52::Rational(0) : k52::exactRatio((*site[i])[group]);
    }
    const k52::Rational limit =
        k52::Rational(100) * k52::exactShortest((*site[row])[group].shown) * (1 - others);
    if (k52::signOf(limit) <= 0) {
        return std::nullopt;
    }
    const k52::Integer cents = std::min(
        k52::Integer(k52::ceilingQuotient(k52::numeratorOf(limit), k52::denominatorOf(limit)) - 1),
        k52::integerFromDigits(std::string(17, '9')));
    std::string digits = k52::decimalDigits(cents);
    digits.insert(0, digits.size() < 3 ? 3 - digits.size() : 0, '0');
    std::string written =
        digits.substr(0, digits.size() - 2) + "." + digits.substr(digits.size() - 2);
    written.erase(written.find_last_not_of('0') + 1);
    written.erase(written.find_last_not_of('.') + 1);
    std::vector<k52::SiteMember> changed = site;
    const double eirp = std::stod(written);
    for (std::size_t g = 0; g < 2; ++g) {
        (*changed[row])[g] = k52::judgeEirp(written, eirp, (*site[row])[g].shown);
    }
    const std::optional<k52::SiteVerdicts> verdicts = siteVerdicts(changed);
    return verdicts &&
                   (group == 0 ? verdicts->generalPublicCompliant : verdicts->occupationalCompliant)
               ? std::optional<std::string>(written)
               : std::nullopt;
}

// `value` (not negative) in plain decimals, cut after `places` of them.
std::string decimalText(const k52::Rational& value, unsigned places) {
    const k52::Rational scaled = value * k52::Rational(k52::exactPowerOfTen(places));
    std::string digits = k52::decimalDigits(k52::Integer(
        k52::ceilingQuotient(k52::numeratorOf(scaled) + 1, k52::denominatorOf(scaled)) - 1));
    digits.insert(0, digits.size() <= places ? places + 1 - digits.size() : 0, '0');
    return digits.substr(0, digits.size() - places) + "." + digits.substr(digits.size() - places);
}

// Random sites: thresholds in cents from 1 cent to 10^7 W and a few round ones, EIRPs in cents
// or with 17 decimals, sums for the general public around 1; some transmitters at the largest
// EIRP that can be typed against thresholds of 10^18 W, a few without ratios; and in most, the
// last EIRP chosen so that the general public's sum is 1 exactly, or just below or above it.
std::vector<k52::SiteMember> randomSite(std::mt19937_64& random) {
    const auto pick = [&](std::uint64_t low, std::uint64_t high) {
        return std::uniform_int_distribution<std::uint64_t>(low, high)(random);
    };
    const auto threshold = [&] {
        constexpr double kRound[] = {1.0, 2.0, 4.0, 5.0, 8.0, 10.0, 20.0, 25.0, 100.0, 1e18};
        return pick(0, 3) == 0 ? kRound[pick(0, 9)]
                               : static_cast<double>(pick(1, 1'000'000'000)) / 100.0;
    };
    const auto member = [&](const std::string& eirp, double generalPublic, double occupational) {
        const double watts = std::stod(eirp);
        return k52::SiteMember(std::array{k52::judgeEirp(eirp, watts, generalPublic),
                                          k52::judgeEirp(eirp, watts, occupational)});
    };
    std::vector<k52::SiteMember> site;
    const std::uint64_t size = pick(1, 40);
    for (std::uint64_t i = 0; i < size; ++i) {
        const double generalPublic = threshold();
        const double occupational = pick(0, 1) == 0 ? 5.0 * generalPublic : threshold();
        // Up to twice the site's share of the general public's threshold.
        const std::string eirp = decimalText(
            k52::Rational(
                pick(0, static_cast<std::uint64_t>(std::min(200.0 * generalPublic / size, 1e16))),
                100),
            2);
        switch (pick(0, 29)) {
        case 0:
            site.push_back(member("999999999999999.99", 1e18, 1e18));
            break;
        case 1:
        case 2:
        case 3:
        case 4:
            site.push_back(
                member(eirp + std::to_string(pick(100'000'000'000'000, 999'999'999'999'999)),
                       generalPublic, occupational));
            break;
        default:
            site.push_back(member(eirp, generalPublic, occupational));
        }
    }
    if (pick(0, 40) == 0) {
        site[pick(0, size - 1)] = std::nullopt;
    } else if (pick(0, 3) != 0) {
        // The last EIRP the rest of the general public's 1, give or take a little.
        k52::Rational rest = 1;
        for (std::uint64_t i = 0; i + 1 < size; ++i) {
            rest -= k52::exactRatio((*site[i])[0]);
        }
        const double shown = (*site.back())[0].shown;
        const k52::Rational offsets[] = {0, k52::Rational(1, 1000000000),
                                         k52::Rational(-1, 1000000000), k52::Rational(1, 100)};
        const k52::Rational eirp = k52::exactShortest(shown) * rest + offsets[pick(0, 3)];
        if (k52::signOf(eirp) >= 0 && eirp < k52::Rational(1'000'000'000'000'000)) {
            site.back() =
                member(decimalText(eirp, pick(0, 1) == 0 ? 2 : 30), shown, (*site.back())[1].shown);
        }
    }
    return site;
}

TEST(SiteHeadroomAtOnce, IsThePlainWaysOnRandomSites) {
    std::mt19937_64 random(52);
    for (int n = 0; n < 400; ++n) {
        const std::vector<k52::SiteMember> site = randomSite(random);
        const k52::SiteHeadrooms headrooms = k52::siteEirpHeadrooms(site);
        ASSERT_EQ(headrooms.rows.size(), site.size());
        for (std::size_t row = 0; row < site.size(); ++row) {
            for (std::size_t group = 0; group < 2; ++group) {
                EXPECT_EQ(headrooms.rows[row][group], plainHeadroom(site, row, group))
                    << "site " << n << ", row " << row << ", group " << group;
            }
        }
    }
}

// A large site well below 1 with a different threshold for every transmitter, whose exact sums
// would grow a denominator of thousands of digits: the double sums decide every row.
TEST(SiteHeadroomAtOnce, NeedsNoExactSumsOnALargeSiteFarFromOne) {
    std::mt19937_64 random(10000);
    std::vector<k52::SiteMember> site;
    for (int i = 0; i < 10000; ++i) {
        const double shown =
            static_cast<double>(std::uniform_int_distribution<int>(100'000, 10'000'000)(random)) /
            100.0;
        const std::string eirp =
            "0." + std::to_string(std::uniform_int_distribution<int>(100'000, 999'999)(random));
        site.push_back(std::array{k52::judgeEirp(eirp, std::stod(eirp), shown),
                                  k52::judgeEirp(eirp, std::stod(eirp), 5.0 * shown)});
    }
    const k52::SiteHeadrooms headrooms = k52::siteEirpHeadrooms(site);
    EXPECT_EQ(headrooms.decidedPerThreshold, 0U);
    EXPECT_EQ(headrooms.decidedExactly, 0U);
    EXPECT_EQ(std::count_if(headrooms.rows.begin(), headrooms.rows.end(),
                            [](const k52::SiteHeadroom& h) { return h[0] && h[1]; }),
              10000);
}

// A site of one threshold in whole cents meets 1 exactly at every row's limit, which no double
// bound decides: 10 000 transmitters of 0.01 W against 1 000 W and 5 000 W take 0.1 and 0.02, so
// each leaves 1 000 x 0.90001 = 900.01 W and 5 000 x 0.980002 = 4 900.01 W, whose cents below are
// 900 and 4 900 W. Decided from one exact sum per threshold, none row by row.
TEST(SiteHeadroomAtOnce, DecidesSumsThatMeetOneOncePerThreshold) {
    const std::vector<k52::SiteMember> site(
        10000,
        std::array{k52::judgeEirp("0.01", 0.01, 1000.0), k52::judgeEirp("0.01", 0.01, 5000.0)});
    const k52::SiteHeadrooms headrooms = k52::siteEirpHeadrooms(site);
    EXPECT_EQ(headrooms.decidedExactly, 0U);
    EXPECT_EQ(headrooms.decidedPerThreshold, 20000U);
    EXPECT_EQ(headrooms.rows[0], (k52::SiteHeadroom{"900", "4900"}));
    EXPECT_EQ(headrooms.rows[9999], (k52::SiteHeadroom{"900", "4900"}));
}

} // namespace

namespace {

using k52::Field;

// h = 20 m, h' = 30 m, d = 5 m typed; every other field disabled.
k52::FieldStates heightFields() {
    k52::FieldStates fields;
    for (k52::FieldState& state : fields) {
        state.enabled = false;
    }
    fields[static_cast<std::size_t>(Field::h_txt)] = {"20", true};
    fields[static_cast<std::size_t>(Field::h2_txt)] = {"30", true};
    fields[static_cast<std::size_t>(Field::d_txt)] = {"5", true};
    return fields;
}

// A transmitter of a site charted at its share of the site's limit: at every height on a dense
// grid its compliant set says what the site rule says of the site with the transmitter's press
// at that height, the others held. The press (1, 3, 1) with h' = 30 m and d = 5 m gives
// 5,003.73 W for the general public at h = 16.11 m; the other transmitter takes exactly 8/9, so
// with 555.97 W the site's sum there is exactly 1, which does not pass, though in doubles
// 555.97 / (1 - 8/9) is 5003.729999999998, below 5003.73.
TEST(SiteShare, SetsAgreeWithTheSiteRuleOnADenseGrid) {
    const k52::choice selection{1, 3, 1};
    const k52::FieldStates fields = heightFields();
    const std::string eirp = "555.97";
    const auto memberAt = [&](const k52::FieldStates& typed) -> k52::SiteMember {
        const k52::PressOutcome outcome = k52::evaluatePress(selection, typed);
        if (!outcome.results) {
            return std::nullopt;
        }
        return std::array<k52::ExposureVerdict, 2>{
            k52::judgeEirp(eirp, 555.97, outcome.results->generalPublic),
            k52::judgeEirp(eirp, 555.97, outcome.results->occupational)};
    };
    const k52::SiteMember other = judged({"8", 9.0, 45.0});
    k52::PressDetails details;
    ASSERT_TRUE(k52::evaluatePress(selection, fields, &details).results);
    const std::optional<k52::SiteShare> share = k52::siteShareOf(
        k52::solveProblemOf(selection, details, 555.97), {memberAt(fields), other}, 0);
    ASSERT_TRUE(share);
    const auto sets = k52::compliantSets(share->problem, Field::h_txt);
    const auto inSet = [](const k52::CompliantSet& set, std::int64_t step) {
        return std::any_of(
            set.intervals.begin(), set.intervals.end(),
            [step](const k52::StepInterval& i) { return step >= i.low && step <= i.high; });
    };
    EXPECT_FALSE(inSet(sets[0], 1611));
    for (std::int64_t step = 0; step <= 6000; ++step) {
        k52::FieldStates typed = fields;
        typed[static_cast<std::size_t>(Field::h_txt)].text = k52::stepText(sets[0].range, step);
        const std::optional<k52::SiteVerdicts> verdicts = siteVerdicts({memberAt(typed), other});
        EXPECT_EQ(inSet(sets[0], step), verdicts && verdicts->generalPublicCompliant) << step;
        EXPECT_EQ(inSet(sets[1], step), verdicts && verdicts->occupationalCompliant) << step;
    }
}

// Where the others take all of the limit, no value of the transmitter's makes the site comply.
TEST(SiteShare, NothingCompliesWhereTheOthersReachOne) {
    const k52::choice selection{1, 3, 1};
    const k52::FieldStates fields = heightFields();
    k52::PressDetails details;
    const k52::PressOutcome outcome = k52::evaluatePress(selection, fields, &details);
    ASSERT_TRUE(outcome.results);
    const std::vector<k52::SiteMember> site = {
        std::array<k52::ExposureVerdict, 2>{k52::judgeEirp(1.0, outcome.results->generalPublic),
                                            k52::judgeEirp(1.0, outcome.results->occupational)},
        judged({"3", 3.0, 30.0})};
    const auto sets = k52::compliantSets(
        k52::siteShareOf(k52::solveProblemOf(selection, details, 1.0), site, 0)->problem,
        Field::h_txt);
    EXPECT_TRUE(sets[0].intervals.empty());
    EXPECT_FALSE(sets[1].intervals.empty());
    EXPECT_EQ(
        k52::siteShareOf(k52::solveProblemOf(selection, details, 1.0), {site[0], std::nullopt}, 0),
        std::nullopt);
}

} // namespace
