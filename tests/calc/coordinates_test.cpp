// SPDX-License-Identifier: Apache-2.0
#include "calc/coordinates.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

// Runs tables of coordinates through the k52 functions in both directions, text to degrees and
// degrees to text. Each row feeds one input to the latitude and the longitude function alike, so a
// row also shows where the two differ. For reading, nullopt stands for a refusal. The last test
// chains both directions for a case that a comparison of numbers could not settle.
struct CoordinateReading {
    const char* name;
    const char* text;
    std::optional<double> latitude;
    std::optional<double> longitude;
};

// gtest finds this overload through the argument's type and prints the row's name in a failure
// instead of its raw bytes.
void PrintTo(const CoordinateReading& row, std::ostream* out) {
    *out << row.name;
}

class CoordinateReadings : public ::testing::TestWithParam<CoordinateReading> {};

TEST_P(CoordinateReadings, WithinTheirRangesOnly) {
    const CoordinateReading& row = GetParam();
    // Compares optionals exactly: both empty, or both holding the same double, with no tolerance.
    EXPECT_EQ(k52::readLatitude(row.text), row.latitude);
    EXPECT_EQ(k52::readLongitude(row.text), row.longitude);
}

// Both limits are inclusive: 90 passes for either axis, 90.000001 only as a longitude, -180 still
// as a longitude and -180.5 as neither.
INSTANTIATE_TEST_SUITE_P(
    Coordinates, CoordinateReadings,
    ::testing::Values(CoordinateReading{"Point", "48.1374", 48.1374, 48.1374},
                      CoordinateReading{"Comma", "-33,8688", -33.8688, -33.8688},
                      CoordinateReading{"SpacesAround", " 151.2093 ", std::nullopt, 151.2093},
                      CoordinateReading{"NorthPole", "90", 90.0, 90.0},
                      CoordinateReading{"SouthPole", "-90", -90.0, -90.0},
                      CoordinateReading{"JustPastThePole", "90.000001", std::nullopt, 90.000001},
                      CoordinateReading{"DateLineEast", "180", std::nullopt, 180.0},
                      CoordinateReading{"DateLineWest", "-180", std::nullopt, -180.0},
                      CoordinateReading{"PastTheDateLine", "-180.5", std::nullopt, std::nullopt},
                      CoordinateReading{"Empty", "", std::nullopt, std::nullopt},
                      CoordinateReading{"Hemisphere", "48.1 N", std::nullopt, std::nullopt},
                      CoordinateReading{"TwoPoints", "48.1.2", std::nullopt, std::nullopt},
                      CoordinateReading{"Words", "nan", std::nullopt, std::nullopt},
                      CoordinateReading{"Huge", "1e400", std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct CoordinateText {
    const char* name;
    double degrees;
    const k52::RegionalSymbols symbols;
    const char* latitude;
    const char* longitude;
};

void PrintTo(const CoordinateText& row, std::ostream* out) {
    *out << row.name;
}

class CoordinateTexts : public ::testing::TestWithParam<CoordinateText> {};

TEST_P(CoordinateTexts, MagnitudeWithHemisphere) {
    const CoordinateText& row = GetParam();
    EXPECT_EQ(k52::formatLatitude(row.degrees, row.symbols), row.latitude);
    EXPECT_EQ(k52::formatLongitude(row.degrees, row.symbols), row.longitude);
}

// The hemisphere letter replaces the sign, so -0.5 becomes "0,5° S" although the row supplies a
// minus sign. Group size 1 would put a mark between all the digits of 151 if degrees were grouped.
INSTANTIATE_TEST_SUITE_P(
    Coordinates, CoordinateTexts,
    ::testing::Values(CoordinateText{"NorthEast", 48.1374, {}, "48.1374° N", "48.1374° E"},
                      CoordinateText{"SouthWest", -33.8688, {}, "33.8688° S", "33.8688° W"},
                      CoordinateText{"German", -0.5, {",", ".", {3}, "\u2212"}, "0,5° S", "0,5° W"},
                      CoordinateText{"Zero", 0.0, {}, "0°", "0°"},
                      CoordinateText{
                          "NoGrouping", 151.2093, {".", ",", {1}}, "151.2093° N", "151.2093° E"}),
    [](const auto& info) { return std::string(info.param.name); });

// A typed "-0" is the equator, not a southern zero.
TEST(Coordinates, NegativeZeroIsNoHemisphere) {
    // -0.0 compares equal to 0.0, so only the formatted text can reveal a sign that survived
    // reading.
    const std::optional<double> latitude = k52::readLatitude("-0");
    ASSERT_TRUE(latitude);
    EXPECT_EQ(k52::formatLatitude(*latitude, {}), "0°");
}

} // namespace
