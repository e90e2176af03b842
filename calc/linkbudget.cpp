// SPDX-License-Identifier: Apache-2.0
#include "calc/linkbudget.h"

#include "calc/pressrecord.h"
#include "calc/verdict.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace k52 {

namespace {

// Turns a transmitter's budget, either power, carriers, losses and gain or a plain ERP, into an
// EIRP in watts, and writes the same sum out as text. computeEirp checks the entries first and
// evaluates EirpOf only when no message was raised, so the arithmetic relies on checked figures.
// budgetFormula prints the EIRP it is handed and does not work it out again, so it needs the
// result for that same budget. writtenDecimals yields the digit count that agreesWithWritten takes
// as its tolerance. Nothing is kept between calls.
double powerInWatts(double power, PowerUnit unit) {
    switch (unit) {
    case PowerUnit::W:
        return power;
    case PowerUnit::mW:
        return power / 1000.0;
    case PowerUnit::dBm:
        // 0 dBm is 1 mW, so taking off 30 gives dBW: 40 dBm becomes 10^1 = 10 W.
        return std::pow(10.0, (power - 30.0) / 10.0);
    case PowerUnit::dBW:
        return std::pow(10.0, power / 10.0);
    }
    return power;
}

double gainInDbi(double gain, GainUnit unit) {
    return unit == GainUnit::dBd ? gain + kDipoleGainDb : gain;
}

// Decides whether a minus sign is an error: -10 dBm is a valid 0.1 mW, while -10 mW is not a
// power.
bool isLinear(PowerUnit unit) {
    return unit == PowerUnit::W || unit == PowerUnit::mW;
}

// Each entry gets at most one message, and the checks run in the order of BudgetEntry, which the
// outcome's list promises.
void checkTransmitter(const PowerBudget& b, std::vector<BudgetMessage>& messages) {
    if (!std::isfinite(b.power)) {
        messages.push_back({BudgetEntry::power, "Invalid transmitter power"});
    } else if (isLinear(b.powerUnit) && b.power < 0.0) {
        messages.push_back({BudgetEntry::power, "Transmitter power must not be negative"});
    }
    // The negated comparison also catches NaN. Infinity needs its own test, as it is above 1 and
    // equals its own floor.
    if (!(b.carriers >= 1.0) || !std::isfinite(b.carriers)) {
        messages.push_back({BudgetEntry::carriers, "Number of carriers must be 1 or more"});
    } else if (b.carriers != std::floor(b.carriers)) {
        messages.push_back({BudgetEntry::carriers, "Number of carriers must be a whole number"});
    }
    if (!std::isfinite(b.lossDb)) {
        messages.push_back({BudgetEntry::loss, "Invalid losses"});
    } else if (b.lossDb < 0.0) {
        messages.push_back({BudgetEntry::loss, "Losses must not be negative (0 dB or more)"});
    }
    if (!std::isfinite(b.gain)) {
        // Compared in dBi whatever the unit: 58 dBi passes, but 58 dBd is 60.15 dBi and is
        // refused. There is no lower limit, so negative gains pass.
        messages.push_back({BudgetEntry::gain, "Invalid antenna gain"});
    } else if (gainInDbi(b.gain, b.gainUnit) > kGainLimitDbi) {
        messages.push_back({BudgetEntry::gain, b.gainUnit == GainUnit::dBd
                                                   ? "Antenna gain must not be above 60 dBi "
                                                     "(57.85 dBd)"
                                                   : "Antenna gain must not be above 60 dBi"});
    }
}

// One overload per alternative of EirpBudget; std::visit does not compile if an alternative has
// none.
struct EirpOf {
    double operator()(const PowerBudget& b) const {
        // 10 W, one carrier, 13 dBi and 3 dB of losses give 10 × 10^(10 / 10) = 100 W.
        return powerInWatts(b.power, b.powerUnit) * b.carriers *
               std::pow(10.0, (gainInDbi(b.gain, b.gainUnit) - b.lossDb) / 10.0);
    }
    double operator()(const ErpBudget& b) const {
        return b.erpW * std::pow(10.0, kDipoleGainDb / 10.0);
    }
};

} // namespace

BudgetOutcome computeEirp(const EirpBudget& budget) {
    BudgetOutcome outcome;
    if (const auto* transmitter = std::get_if<PowerBudget>(&budget)) {
        checkTransmitter(*transmitter, outcome.messages);
    } else if (const double erp = std::get<ErpBudget>(budget).erpW; !std::isfinite(erp)) {
        outcome.messages.push_back({BudgetEntry::erp, "Invalid ERP value"});
    } else if (erp < 0.0) {
        outcome.messages.push_back({BudgetEntry::erp, "ERP must not be negative"});
    }
    if (!outcome.messages.empty()) {
        return outcome;
    }
    const double eirp = std::visit(EirpOf{}, budget);
    // Finite entries can still overflow: 4000 dBm gives infinity, and with 5000 dB of losses
    // infinity times 0 gives NaN. Written as a negation, the test refuses both.
    if (!(eirp < kEirpLimit)) {
        outcome.messages.push_back(
            {BudgetEntry::eirp,
             "The EIRP would be 1e15 W or more: check the power, the gain and the units"});
        return outcome;
    }
    outcome.eirpW = eirp;
    return outcome;
}

std::string_view unitText(PowerUnit unit) {
    switch (unit) {
    case PowerUnit::W:
        return "W";
    case PowerUnit::mW:
        return "mW";
    case PowerUnit::dBm:
        return "dBm";
    case PowerUnit::dBW:
        return "dBW";
    }
    return {};
}

std::string_view unitText(GainUnit unit) {
    return unit == GainUnit::dBd ? "dBd" : "dBi";
}

// The match is exact, including case, so "mw" finds nothing. A new unit has to join this list as
// well as unitText.
std::optional<PowerUnit> powerUnitNamed(std::string_view text) {
    for (const PowerUnit unit : {PowerUnit::W, PowerUnit::mW, PowerUnit::dBm, PowerUnit::dBW}) {
        if (text == unitText(unit)) {
            return unit;
        }
    }
    return std::nullopt;
}

std::optional<GainUnit> gainUnitNamed(std::string_view text) {
    for (const GainUnit unit : {GainUnit::dBi, GainUnit::dBd}) {
        if (text == unitText(unit)) {
            return unit;
        }
    }
    return std::nullopt;
}

std::string budgetFormula(const EirpBudget& budget, double eirpW, const RegionalSymbols& symbols) {
    const auto number = [&symbols](double value) { return formatReadNumber(value, symbols); };
    const auto quantity = [&number](double value, std::string_view unit) {
        return number(value) + " " + std::string(unit);
    };
    std::string text = "EIRP = ";
    if (const auto* b = std::get_if<PowerBudget>(&budget)) {
        // A gain in dBd keeps its own figure and shows the conversion as a separate term, as in
        // "15 dBd + 2.15".
        const std::string gain = b->gainUnit == GainUnit::dBd
                                     ? quantity(b->gain, "dBd") + " + " + number(kDipoleGainDb)
                                     : quantity(b->gain, "dBi");
        const std::string decibels = gain + " \u2212 " + quantity(b->lossDb, "dB");
        const std::string carriers = number(b->carriers);
        switch (b->powerUnit) {
        case PowerUnit::W:
        case PowerUnit::mW:
            text += quantity(b->power, unitText(b->powerUnit)) +
                    (b->powerUnit == PowerUnit::mW ? " / " + number(1000.0) : "") + " \u00D7 " +
                    carriers + " \u00D7 10^((" + decibels + ") / 10)";
            break;
        case PowerUnit::dBm:
        case PowerUnit::dBW:
            // A decibel power belongs inside the exponent, where it adds to the gain: "2 × 10^((43
            // dBm − 30 + 17 dBi − 3 dB) / 10) W".
            text += carriers + " \u00D7 10^((" + quantity(b->power, unitText(b->powerUnit)) +
                    (b->powerUnit == PowerUnit::dBm ? " \u2212 30" : "") + " + " + decibels +
                    ") / 10) W";
            break;
        }
    } else {
        text += quantity(std::get<ErpBudget>(budget).erpW, "W") + " \u00D7 10^(" +
                number(kDipoleGainDb) + " / 10)";
    }
    return text + " = " + quantity(eirpW, "W");
}

bool agreesWithWritten(double budgetEirpW, double writtenEirpW, int decimals) {
    // In long double, so that the half unit and the difference carry no rounding of their own
    // that could tip a figure written with its last digit rounded.
    const long double halfUnit = 0.5L * std::pow(10.0L, static_cast<long double>(-decimals));
    // With 2 decimals the half unit is 0.005: 1004.7546 agrees with 1004.75 (0.0046 off) but not
    // with 1004.76 (0.0054 off). With -3 it is 500. NaN never agrees.
    return std::fabs(static_cast<long double>(budgetEirpW) -
                     static_cast<long double>(writtenEirpW)) <= halfUnit;
}

int writtenDecimals(std::string_view text, char point) {
    int decimals = 0;
    // The exponent is split off first, so that its digits are not counted as decimals.
    const std::size_t exponentAt = text.find_first_of("eE");
    const std::string_view mantissa = text.substr(0, exponentAt);
    if (const std::size_t at = mantissa.find(point); at != std::string_view::npos) {
        for (const char c : mantissa.substr(at + 1)) {
            decimals += c >= '0' && c <= '9' ? 1 : 0;
        }
    }
    if (exponentAt != std::string_view::npos) {
        std::string_view exponent = text.substr(exponentAt + 1);
        // std::from_chars accepts a minus sign but no plus; left in, "1e+3" would read as exponent
        // 0.
        if (!exponent.empty() && exponent.front() == '+') {
            exponent.remove_prefix(1);
        }
        // Stays 0 when no number follows the "e", so the mantissa's count then stands.
        int value = 0;
        std::from_chars(exponent.data(), exponent.data() + exponent.size(), value);
        // "2.50e1" is 25.0, so 2 digits less 1 leaves 1.
        decimals -= value;
    }
    return decimals;
}

} // namespace k52
