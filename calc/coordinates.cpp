// SPDX-License-Identifier: Apache-2.0
#include "calc/coordinates.h"

#include "calc/numberreading.h"
#include "calc/pressrecord.h"

#include <cmath>

namespace k52 {
namespace {

// Passes on a refusal by readFieldValue and applies one bound to both signs through the magnitude.
// The limit itself is accepted: with 90, the texts 90 and -90 are read and 90.5 is refused.
std::optional<double> readWithin(std::string_view text, double limit) {
    const std::optional<double> degrees = readFieldValue(text);
    if (!degrees || std::fabs(*degrees) > limit) {
        return std::nullopt;
    }
    // -0 reads as the equator or the meridian, not as a southern or western zero.
    return *degrees + 0.0;
}

// The number is formatted without its sign, because the letter carries it: -0.5 with E and W gives
// 0.5° W. Zero takes neither branch, so its text ends at the degree sign.
std::string withHemisphere(double degrees, const RegionalSymbols& symbols, const char* positive,
                           const char* negative) {
    std::string text = formatExactValue(std::fabs(degrees), symbols) + "°";
    if (degrees > 0.0) {
        text += std::string(" ") + positive;
    } else if (degrees < 0.0) {
        text += std::string(" ") + negative;
    }
    return text;
}

} // namespace

std::optional<double> readLatitude(std::string_view text) {
    return readWithin(text, 90.0);
}

std::optional<double> readLongitude(std::string_view text) {
    return readWithin(text, 180.0);
}

std::string formatLatitude(double degrees, const RegionalSymbols& symbols) {
    return withHemisphere(degrees, symbols, "N", "S");
}

std::string formatLongitude(double degrees, const RegionalSymbols& symbols) {
    return withHemisphere(degrees, symbols, "E", "W");
}

} // namespace k52
