// SPDX-License-Identifier: Apache-2.0
#pragma once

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
inline constexpr std::size_t kFieldCount = 8;

} // namespace k52
