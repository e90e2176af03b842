// SPDX-License-Identifier: Apache-2.0
// Formatting a threshold by its whole cents: for any value and any regional setting,
// formatThreshold (which prints a value already rounded to cents below 1e13 as its cents) gives
// the text of the general digit-by-digit path.
//
// Input: a selector byte for the regional setting, then up to eight bytes. When the selector's
// high bit is clear they are a count of cents (below 1e15, with the next bit as the sign) turned
// into the double that rounding to cents gives; else they are the double's bits as they are.
#include "calc/resultformat.h"
#include "fuzz/regionalsets.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t selector = data[0];
    const k52::RegionalSymbols& symbols = fuzzing::regionalSet(selector & 0x3F);
    std::uint64_t bits = 0;
    std::memcpy(&bits, data + 1, std::min(size - 1, sizeof bits));
    double value = 0.0;
    if ((selector & 0x80) == 0) {
        const double cents = static_cast<double>(bits % 1'000'000'000'000'000);
        value = (selector & 0x40) != 0 ? -cents / 100.0 : cents / 100.0;
    } else {
        std::memcpy(&value, &bits, sizeof value);
    }
    if (k52::formatThreshold(value, symbols) != k52::formatThresholdDigitByDigit(value, symbols)) {
        std::abort();
    }
    return 0;
}
