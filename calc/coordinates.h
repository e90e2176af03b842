// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "calc/resultformat.h"

#include <optional>
#include <string>
#include <string_view>

namespace k52 {

// Latitude and longitude in decimal degrees, north and east positive, read as the number fields
// are (',' or '.' as the decimal point); none unless within -90 to 90 and -180 to 180.
std::optional<double> readLatitude(std::string_view text);
std::optional<double> readLongitude(std::string_view text);

// "48.1374° N", "0.5° W": the magnitude with the hemisphere, in the regional decimal format;
// the equator and the prime meridian carry no hemisphere.
std::string formatLatitude(double degrees, const RegionalSymbols& symbols);
std::string formatLongitude(double degrees, const RegionalSymbols& symbols);

} // namespace k52
