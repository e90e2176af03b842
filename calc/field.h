// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <array>
#include <cstddef>

namespace k52 {

// The eight numeric input fields, in the order the flow reads them (the reading order), named
// after the window's boxes.
enum class Field : std::size_t {
    freq,      // f, precise frequency, MHz (read under range 2 only)
    a_txt,     // a, size of the exclusion area around the antenna, m
    Asl_txt,   // A_sl, maximum side-lobe amplitude relative to the maximum, dB (negative)
    d_txt,     // d, distance from the antenna to the adjacent building, m
    h_txt,     // h, height of the antenna's centre of radiation, m
    h2_txt,    // h', height of the adjacent building or structure, m
    Alpha_txt, // alpha, beam tilt, degrees
    Obw_txt,   // theta, vertical half-power beamwidth, degrees
};

namespace detail {
// Whether `index` is a field's. The switch names every field, so that -Werror=switch stops the
// build until a new one is listed here, and the count below follows.
constexpr bool isFieldIndex(std::size_t index) {
    switch (static_cast<Field>(index)) {
    case Field::freq:
    case Field::a_txt:
    case Field::Asl_txt:
    case Field::d_txt:
    case Field::h_txt:
    case Field::h2_txt:
    case Field::Alpha_txt:
    case Field::Obw_txt:
        return true;
    }
    return false;
}

constexpr std::size_t fieldCount() {
    std::size_t count = 0;
    while (isFieldIndex(count)) {
        ++count;
    }
    return count;
}
} // namespace detail

inline constexpr std::size_t kFieldCount = detail::fieldCount();

// Every field, in the reading order; counted, so that a new field is never left out.
inline constexpr std::array<Field, kFieldCount> kAllFields = [] {
    std::array<Field, kFieldCount> all{};
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        all[i] = static_cast<Field>(i);
    }
    return all;
}();

} // namespace k52
