// SPDX-License-Identifier: Apache-2.0
// Reading a field text: never crashes, never reads outside the text, and accepts exactly the
// texts that a separate, deliberately plain reader accepts, with the same value. The regional
// reader agrees with it on texts without a comma, and reads every shown threshold back as the
// value it shows.
#include "calc/groupednumber.h"
#include "calc/numberreading.h"
#include "calc/resultformat.h"
#include "fuzz/regionalsets.h"

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <optional>
#include <string>
#include <string_view>

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isSign(char c) {
    return c == '+' || c == '-';
}
bool isExponentMark(char c) {
    return c == 'e' || c == 'E';
}

enum class State {
    lead,
    sign,
    integer,
    bare_point,
    fraction,
    mark,
    exponent_sign,
    exponent,
    trail,
    refused
};

State next(State s, char c) {
    switch (s) {
    case State::lead:
        return isSpace(c)   ? State::lead
               : isSign(c)  ? State::sign
               : isDigit(c) ? State::integer
               : c == '.'   ? State::bare_point
                            : State::refused;
    case State::sign:
        return isDigit(c) ? State::integer : c == '.' ? State::bare_point : State::refused;
    case State::integer:
        return isDigit(c)          ? State::integer
               : c == '.'          ? State::fraction
               : isExponentMark(c) ? State::mark
               : isSpace(c)        ? State::trail
                                   : State::refused;
    case State::bare_point:
        return isDigit(c) ? State::fraction : State::refused;
    case State::fraction:
        return isDigit(c)          ? State::fraction
               : isExponentMark(c) ? State::mark
               : isSpace(c)        ? State::trail
                                   : State::refused;
    case State::mark:
        return isSign(c) ? State::exponent_sign : isDigit(c) ? State::exponent : State::refused;
    case State::exponent_sign:
        return isDigit(c) ? State::exponent : State::refused;
    case State::exponent:
        return isDigit(c) ? State::exponent : isSpace(c) ? State::trail : State::refused;
    case State::trail:
        return isSpace(c) ? State::trail : State::refused;
    case State::refused:
        break;
    }
    return State::refused;
}

std::optional<double> referenceRead(std::string_view text) {
    std::string number(text);
    for (char& c : number) {
        if (c == ',') {
            c = '.';
        }
    }
    State s = State::lead;
    for (char c : number) {
        s = next(s, c);
    }
    if (s != State::integer && s != State::fraction && s != State::exponent && s != State::trail) {
        return std::nullopt;
    }
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    errno = 0;
    char* end = nullptr;
    const double value = strtod_l(number.c_str(), &end, c_locale);
    if (errno == ERANGE && std::isinf(value)) {
        return std::nullopt; // too large for a double
    }
    while (*end != '\0' && isSpace(*end)) {
        ++end;
    }
    if (end != number.c_str() + number.size()) {
        std::abort(); // the state machine and strtod disagree on the syntax
    }
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::optional<double> got = k52::readFieldValue(text);
    const std::optional<double> want = referenceRead(text);
    if (got.has_value() != want.has_value()) {
        std::abort();
    }
    // Compared bit for bit, so that -0 and 0 differ.
    if (got && std::memcmp(&*got, &*want, sizeof(double)) != 0) {
        std::abort();
    }

    // The side-lobe field's sign check sees the minus sign exactly where the reader does.
    if (got && std::signbit(*got) != k52::trimNumberSpace(text).starts_with('-')) {
        std::abort();
    }

    // With '.' for the decimal separator and ',' for the group one, a text without a comma is
    // read as the neutral reader reads it, in a region and in a file.
    if (text.find(',') == std::string_view::npos) {
        const std::optional<double> regional =
            k52::readRegionalNumber(text, fuzzing::regionalSets()[0]);
        const k52::FileNumber inFile = k52::readFileNumber(text, '.', std::nullopt);
        if (regional.has_value() != got.has_value() ||
            (inFile.kind == k52::FileNumber::Kind::value) != got.has_value()) {
            std::abort();
        }
        if (got && (std::memcmp(&*regional, &*got, sizeof(double)) != 0 ||
                    std::memcmp(&inFile.value, &*got, sizeof(double)) != 0)) {
            std::abort();
        }
    }

    // A threshold as a result box shows it reads back as the value shown, in every region (or,
    // within 15 digits of the largest double, fails to read in both).
    if (got && std::isfinite(*got)) {
        static const k52::RegionalSymbols plain{".", "", {}, "-"};
        const double threshold = k52::roundToCents(*got);
        const std::optional<double> shown =
            k52::readFieldValue(k52::formatThreshold(threshold, plain));
        for (const k52::RegionalSymbols& region : fuzzing::regionalSets()) {
            const std::optional<double> back =
                k52::readRegionalNumber(k52::formatThreshold(threshold, region), region);
            if (back.has_value() != shown.has_value() || (back && *back != *shown)) {
                std::abort();
            }
        }
    }

    const std::string_view trimmed = k52::trimWhiteSpace(text);
    if (trimmed.data() < text.data() ||
        trimmed.data() + trimmed.size() > text.data() + text.size()) {
        std::abort();
    }
    if (k52::trimWhiteSpace(trimmed) != trimmed) {
        std::abort();
    }
    return 0;
}
