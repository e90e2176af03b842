// SPDX-License-Identifier: Apache-2.0
#pragma once

// The EIRP worked out from a transmitter's data sheet or licence: output power, carriers,
// feeder and connector losses and antenna gain, or an ERP. The window's budget dialog, the site
// file and k52-screen all go through computeEirp, so that they agree to the last bit.

#include "calc/resultformat.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace k52 {

enum class PowerUnit { W, mW, dBm, dBW };
enum class GainUnit { dBi, dBd };

// A half-wave dipole's gain over an isotropic antenna: dBi = dBd + 2.15, EIRP = ERP × 10^0.215.
inline constexpr double kDipoleGainDb = 2.15;
// No real antenna comes near; a larger figure is a slip of the unit or the digits.
inline constexpr double kGainLimitDbi = 60.0;

struct PowerBudget {
    double power = 0.0; // per carrier, in powerUnit
    PowerUnit powerUnit = PowerUnit::W;
    double carriers = 1.0; // a whole number from 1 up
    double lossDb = 0.0;   // feeder and connector losses, 0 or more
    double gain = 0.0;     // in gainUnit
    GainUnit gainUnit = GainUnit::dBi;

    friend bool operator==(const PowerBudget&, const PowerBudget&) = default;
};

struct ErpBudget {
    double erpW = 0.0; // ERP against a half-wave dipole, W

    friend bool operator==(const ErpBudget&, const ErpBudget&) = default;
};

using EirpBudget = std::variant<PowerBudget, ErpBudget>;

// The entry of a budget that a message is about; eirp for the whole budget's limit.
enum class BudgetEntry { power, carriers, loss, gain, erp, eirp };

struct BudgetMessage {
    BudgetEntry entry;
    std::string text;
};

struct BudgetOutcome {
    std::optional<double> eirpW;         // with no messages only
    std::vector<BudgetMessage> messages; // in the order of BudgetEntry
};

// EIRP = P × n × 10^((G − L) / 10), P in W and G in dBi; or ERP × 10^(2.15 / 10). Every entry is
// checked (a negative power, loss or ERP, a carrier count that is not a whole number from 1 up,
// a gain above 60 dBi, a figure that is not finite); the EIRP only when all read, and refused
// when it comes to kEirpLimit (1e15 W) or more.
BudgetOutcome computeEirp(const EirpBudget& budget);

std::string_view unitText(PowerUnit unit);
std::string_view unitText(GainUnit unit);
std::optional<PowerUnit> powerUnitNamed(std::string_view text);
std::optional<GainUnit> gainUnitNamed(std::string_view text);

// The budget's formula with its values and the EIRP, in the regional format: "EIRP = 20 W × 2 ×
// 10^((17 dBi − 3 dB) / 10) = 1,004.7546 W" (the EIRP with every digit it reads back with).
std::string budgetFormula(const EirpBudget& budget, double eirpW, const RegionalSymbols& symbols);

// Whether an EIRP worked out from a budget agrees with one written with `decimals` digits after
// the decimal point (negative for an exponent beyond them: "12e3" has -3): within half a unit of
// the last digit written, as the written figure is a rounding of it.
bool agreesWithWritten(double budgetEirpW, double writtenEirpW, int decimals);

// The digits a number text gives after its decimal point (',' or '.', `point`), less its
// exponent: 2 for "120.25", 0 for "120", -3 for "12e3", 4 for "1.5e-3".
int writtenDecimals(std::string_view text, char point);

} // namespace k52
