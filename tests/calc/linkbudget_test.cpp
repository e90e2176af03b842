// SPDX-License-Identifier: Apache-2.0
#include "calc/linkbudget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

using k52::ErpBudget;
using k52::GainUnit;
using k52::PowerBudget;
using k52::PowerUnit;

// Puts the EIRP functions through tables of cases, one named test per row. One table holds budgets
// that computeEirp turns into a value and another holds budgets it refuses, so its outcome is
// checked both as a value without messages and as messages without a value. The tables for
// budgetFormula and agreesWithWritten carry their own EIRP figures, so those tests do not depend
// on computeEirp. Row names become test names, which googletest requires to be unique within a
// table and made of letters, digits or underscores.
struct EirpCase {
    const char* name;
    k52::EirpBudget budget;
    double eirp; // worked out in 40-digit decimal arithmetic (Python's decimal module)
    // googletest finds this by argument-dependent lookup; without it a failing row would be shown
    // as raw bytes.
    friend void PrintTo(const EirpCase& c, std::ostream* out) { *out << c.name; }
};

// Two rows sit on edges: a gain of exactly 60 dBi is still accepted (60.01 is refused in
// kRefusals), and zero power is a valid budget with an EIRP of 0 W, not a refusal. negativeDbm is
// 10^((−10 − 30) / 10) = 10^−4 W.
const EirpCase kEirps[] = {
    // 20 W × 2 × 10^((17 − 3) / 10)
    {"watts", PowerBudget{20, PowerUnit::W, 2, 3, 17, GainUnit::dBi}, 1004.7545726038320444},
    // 0.5 W × 10^(15 / 10)
    {"milliwatts", PowerBudget{500, PowerUnit::mW, 1, 0, 15, GainUnit::dBi}, 15.811388300841896660},
    // 4 × 10^((43 − 30 + 18 − 2.5) / 10)
    {"dBm", PowerBudget{43, PowerUnit::dBm, 4, 2.5, 18, GainUnit::dBi}, 2831.7831375365516432},
    // 10^((13 + 15 + 2.15 − 1) / 10): a gain in dBd is 2.15 dB more in dBi
    {"dBWAndDbd", PowerBudget{13, PowerUnit::dBW, 1, 1, 15, GainUnit::dBd}, 822.24264994707114199},
    {"negativeDbm", PowerBudget{-10, PowerUnit::dBm, 1, 0, 0, GainUnit::dBi}, 0.0001},
    {"gainOf60Dbi", PowerBudget{1, PowerUnit::W, 1, 0, 60, GainUnit::dBi}, 1e6},
    {"zeroWatts", PowerBudget{0, PowerUnit::W, 1, 0, 10, GainUnit::dBi}, 0.0},
    // 100 W × 10^(2.15 / 10)
    {"erp", ErpBudget{100}, 164.05897731995392752},
};

class Eirp : public ::testing::TestWithParam<EirpCase> {};

TEST_P(Eirp, FromTheBudget) {
    const EirpCase& c = GetParam();
    const k52::BudgetOutcome outcome = k52::computeEirp(c.budget);
    // The message after << is evaluated only when the assertion fails, so front() is not called on
    // an empty list.
    ASSERT_TRUE(outcome.messages.empty()) << outcome.messages.front().text;
    ASSERT_TRUE(outcome.eirpW.has_value());
    // The tolerance is relative: about 1e-11 W for the 1004.75 W row, a few dozen rounding steps
    // of a double. For zeroWatts it is 0, so that result must be exactly zero.
    EXPECT_NEAR(*outcome.eirpW, c.eirp, c.eirp * 1e-14);
}

INSTANTIATE_TEST_SUITE_P(Cases, Eirp, ::testing::ValuesIn(kEirps),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    k52::EirpBudget budget;
    // The exact texts, in the order in which computeEirp must report them.
    std::vector<std::string> messages;
    friend void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }
};

// eirpOverflows multiplies 1e300 by 1e300, which is infinity in a double, and must end in the same
// message as a finite result over the limit. The dBd limit in the message is 60 − 2.15 = 57.85.
// The last row has four bad entries at once: checking must not stop at the first, and the order is
// power, carriers, losses, gain.
const RefusalCase kRefusals[] = {
    {"negativeLoss",
     PowerBudget{20, PowerUnit::W, 1, -3, 17, GainUnit::dBi},
     {"Losses must not be negative (0 dB or more)"}},
    {"noCarriers",
     PowerBudget{20, PowerUnit::W, 0, 3, 17, GainUnit::dBi},
     {"Number of carriers must be 1 or more"}},
    {"partCarrier",
     PowerBudget{20, PowerUnit::W, 1.5, 3, 17, GainUnit::dBi},
     {"Number of carriers must be a whole number"}},
    {"gainAbove60Dbi",
     PowerBudget{20, PowerUnit::W, 1, 3, 60.01, GainUnit::dBi},
     {"Antenna gain must not be above 60 dBi"}},
    // 58 dBd is 60.15 dBi
    {"gainAbove60DbiInDbd",
     PowerBudget{20, PowerUnit::W, 1, 3, 58, GainUnit::dBd},
     {"Antenna gain must not be above 60 dBi (57.85 dBd)"}},
    {"negativeWatts",
     PowerBudget{-1, PowerUnit::W, 1, 0, 0, GainUnit::dBi},
     {"Transmitter power must not be negative"}},
    {"negativeMilliwatts",
     PowerBudget{-1, PowerUnit::mW, 1, 0, 0, GainUnit::dBi},
     {"Transmitter power must not be negative"}},
    // 10^((150 − 30) / 10) W = 1e12 W, × 1 000 from 30 dBi: 1e15 W is refused
    {"eirpOf1e15",
     PowerBudget{150, PowerUnit::dBm, 1, 0, 30, GainUnit::dBi},
     {"The EIRP would be 1e15 W or more: check the power, the gain and the units"}},
    {"eirpOverflows",
     PowerBudget{1e300, PowerUnit::W, 1e300, 0, 0, GainUnit::dBi},
     {"The EIRP would be 1e15 W or more: check the power, the gain and the units"}},
    {"negativeErp", ErpBudget{-5}, {"ERP must not be negative"}},
    {"everyEntryInOrder",
     PowerBudget{-1, PowerUnit::W, 0, -1, 61, GainUnit::dBi},
     {"Transmitter power must not be negative", "Number of carriers must be 1 or more",
      "Losses must not be negative (0 dB or more)", "Antenna gain must not be above 60 dBi"}},
};

class EirpRefused : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(EirpRefused, NamesEveryProblemAndGivesNoEirp) {
    const RefusalCase& c = GetParam();
    const k52::BudgetOutcome outcome = k52::computeEirp(c.budget);
    EXPECT_FALSE(outcome.eirpW.has_value());
    std::vector<std::string> texts;
    for (const k52::BudgetMessage& message : outcome.messages) {
        texts.push_back(message.text);
    }
    // Comparing whole vectors checks the number, order and wording of the messages together; a
    // missing or additional message fails too.
    EXPECT_EQ(texts, c.messages);
}

INSTANTIATE_TEST_SUITE_P(Cases, EirpRefused, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EirpLimit, JustBelow1e15WattsIsAnEirp) {
    // 999.9 TW at 0 dB
    const k52::BudgetOutcome outcome =
        k52::computeEirp(PowerBudget{9.999e14, PowerUnit::W, 1, 0, 0, GainUnit::dBi});
    ASSERT_TRUE(outcome.eirpW.has_value());
    // Exact equality is fair here: one carrier and 10^0 both multiply by exactly 1, so no rounding
    // enters. The eirpOf1e15 row holds the other side of the limit.
    EXPECT_EQ(*outcome.eirpW, 9.999e14);
}

struct FormulaCase {
    const char* name;
    k52::EirpBudget budget;
    // Handed to budgetFormula as the result to print. It need not match the budget: the watts row
    // passes 1004.5 although its budget gives about 1004.75, which shows that the text uses the
    // value passed in.
    double eirp;
    k52::RegionalSymbols symbols;
    const char* formula;
    friend void PrintTo(const FormulaCase& c, std::ostream* out) { *out << c.name; }
};

const k52::RegionalSymbols kEnglish{".", ",", {3}, "-"};
// The two separators are swapped against kEnglish, so 1234.5 is written 1.234,5. The constants
// inside a formula follow suit: 1.000 for the milliwatt divisor and 2,15 for the dBd offset.
const k52::RegionalSymbols kGerman{",", ".", {3}, "-"};

// The shape of the formula depends on the unit. Power in W or mW stands as a factor in front,
// while dBm and dBW move into the exponent and the W follows the bracket. Subtraction is written
// with U+2212, but the sign of a negative value comes from the symbols, hence the plain hyphen in
// "-3 dBW".
const FormulaCase kFormulas[] = {
    {"watts", PowerBudget{20, PowerUnit::W, 2, 3, 17, GainUnit::dBi}, 1004.5, kEnglish,
     "EIRP = 20 W \u00D7 2 \u00D7 10^((17 dBi \u2212 3 dB) / 10) = 1,004.5 W"},
    {"milliwatts", PowerBudget{500, PowerUnit::mW, 1, 0.5, 15, GainUnit::dBi}, 14.1, kGerman,
     "EIRP = 500 mW / 1.000 \u00D7 1 \u00D7 10^((15 dBi \u2212 0,5 dB) / 10) = 14,1 W"},
    {"dBmAndDbd", PowerBudget{43, PowerUnit::dBm, 4, 2.5, 15.5, GainUnit::dBd}, 2000, kEnglish,
     "EIRP = 4 \u00D7 10^((43 dBm \u2212 30 + 15.5 dBd + 2.15 \u2212 2.5 dB) / 10) W = 2,000 W"},
    {"dBW", PowerBudget{-3, PowerUnit::dBW, 1, 0, 0, GainUnit::dBi}, 0.5, kEnglish,
     "EIRP = 1 \u00D7 10^((-3 dBW + 0 dBi \u2212 0 dB) / 10) W = 0.5 W"},
    {"erp", ErpBudget{1234.5}, 2025.25, kGerman,
     "EIRP = 1.234,5 W \u00D7 10^(2,15 / 10) = 2.025,25 W"},
};

class BudgetFormula : public ::testing::TestWithParam<FormulaCase> {};

TEST_P(BudgetFormula, ShowsTheValuesInTheRegionalFormat) {
    const FormulaCase& c = GetParam();
    EXPECT_EQ(k52::budgetFormula(c.budget, c.eirp, c.symbols), c.formula);
}

INSTANTIATE_TEST_SUITE_P(Cases, BudgetFormula, ::testing::ValuesIn(kFormulas),
                         [](const auto& info) { return std::string(info.param.name); });

struct WrittenCase {
    const char* name;
    const char* text;
    char point;
    // Digits after the point less the exponent: "1.5e-3" gives 1 + 3 = 4 and "1.0e3" gives 1 − 3 =
    // −2, meaning that the last digit written stands for hundreds.
    int decimals;
    double budget;
    double written;
    bool agrees;
    friend void PrintTo(const WrittenCase& c, std::ostream* out) { *out << c.name; }
};

// In the agreeing rows the budget lies within half a unit of the last digit written. 1004.8 is
// 0.045 from the budget, under 0.05, while 1004.6 is 0.15 away. For "1.0e3" the unit is 100, so
// 1060 is 60 away, over 50, and does not agree.
const WrittenCase kWritten[] = {
    {"roundsToTheWrittenTenth", "1004.8", '.', 1, 1004.7545726038320, 1004.8, true},
    {"aTenthOff", "1004.6", '.', 1, 1004.7545726038320, 1004.6, false},
    {"wholeWatts", "1005", '.', 0, 1004.7545726038320, 1005, true},
    {"wholeWattsOff", "1004", '.', 0, 1004.7545726038320, 1004, false},
    {"moreDigitsWrittenThanAgree", "1004.75", '.', 2, 1004.7545726038320, 1004.75, true},
    {"hundredthOff", "1004.76", '.', 2, 1004.7545726038320, 1004.76, false},
    {"commaPoint", "1004,8", ',', 1, 1004.7545726038320, 1004.8, true},
    {"exponentThousands", "1e3", '.', -3, 1004.7545726038320, 1000, true},
    {"exponentTwoDigits", "1.0e3", '.', -2, 1060, 1000, false},
    {"smallExponent", "1.5e-3", '.', 4, 0.00154, 0.0015, true},
    {"plusExponent", "12E+3", '.', -3, 12400, 12000, true},
};

class WrittenEirp : public ::testing::TestWithParam<WrittenCase> {};

TEST_P(WrittenEirp, AgreesWithinTheLastDigitWritten) {
    const WrittenCase& c = GetParam();
    EXPECT_EQ(k52::writtenDecimals(c.text, c.point), c.decimals);
    // Takes the decimals from the table rather than from writtenDecimals, so a wrong count there
    // does not also upset this check.
    EXPECT_EQ(k52::agreesWithWritten(c.budget, c.written, c.decimals), c.agrees);
}

INSTANTIATE_TEST_SUITE_P(Cases, WrittenEirp, ::testing::ValuesIn(kWritten),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
