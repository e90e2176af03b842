// SPDX-License-Identifier: Apache-2.0
// Formatting a threshold: for any double and any regional setting, the text read back (group
// separators removed) is the value rounded to 15 significant digits and then to two decimals,
// halves away from zero, and its digit groups have the regional sizes.
#include "calc/resultformat.h"
#include "fuzz/regionalsets.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The input is a selector byte for the regional setting followed by the value as text (any
// form strtod reads, hexadecimal included); a text that does not read gives its raw bytes.
double valueOf(std::string_view rest) {
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    const std::string text(rest);
    char* end = nullptr;
    const double value = strtod_l(text.c_str(), &end, c_locale);
    if (end != text.c_str()) {
        return value;
    }
    unsigned char bits[sizeof(double)] = {};
    std::memcpy(bits, rest.data(), std::min(rest.size(), sizeof bits));
    double raw = 0.0;
    std::memcpy(&raw, bits, sizeof raw);
    return raw;
}

// A non-negative decimal: digits with the decimal point after `pointAt` of them.
struct Decimal {
    std::string digits;
    long pointAt = 0;
};

// Rounds away from zero at `keep` digits (counted from the first); the dropped digits decide
// only by their first one, because the expansion is exact.
void roundAt(Decimal& x, long keep) {
    if (keep < 0) {
        x = {"0", 1};
        return;
    }
    if (keep >= static_cast<long>(x.digits.size())) {
        return;
    }
    const bool up = x.digits[static_cast<std::size_t>(keep)] >= '5';
    x.digits.resize(static_cast<std::size_t>(keep));
    if (!up) {
        return;
    }
    long i = keep - 1;
    for (; i >= 0 && x.digits[static_cast<std::size_t>(i)] == '9'; --i) {
        x.digits[static_cast<std::size_t>(i)] = '0';
    }
    if (i < 0) {
        x.digits.insert(0, "1");
        ++x.pointAt;
    } else {
        ++x.digits[static_cast<std::size_t>(i)];
    }
}

// "-123.45" style text of the expected result, with no grouping and no trailing zeros.
std::string expectedText(double value) {
    // glibc prints the exact binary value when asked for enough digits (at most 767 matter).
    char buffer[900];
    std::snprintf(buffer, sizeof buffer, "%.799e", std::fabs(value));
    const std::string_view text(buffer);
    const std::size_t e = text.find('e');
    Decimal x;
    x.digits = std::string(text.substr(0, 1)) + std::string(text.substr(2, e - 2));
    x.pointAt = std::strtol(buffer + e + 1, nullptr, 10) + 1;
    if (value != 0.0) {
        roundAt(x, 15);
    }
    roundAt(x, x.pointAt + 2);

    // Pad so that the point falls inside the digits, then split.
    if (x.pointAt <= 0) {
        x.digits.insert(0, static_cast<std::size_t>(1 - x.pointAt), '0');
        x.pointAt = 1;
    }
    if (x.pointAt > static_cast<long>(x.digits.size())) {
        x.digits.append(static_cast<std::size_t>(x.pointAt) - x.digits.size(), '0');
    }
    std::string integer = x.digits.substr(0, static_cast<std::size_t>(x.pointAt));
    std::string fraction = x.digits.substr(static_cast<std::size_t>(x.pointAt));
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size() - 1));
    fraction.erase(fraction.find_last_not_of('0') + 1);

    std::string out = std::signbit(value) && (integer != "0" || !fraction.empty()) ? "-" : "";
    out += integer;
    if (!fraction.empty()) {
        out += "." + fraction;
    }
    return out;
}

bool allDigits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// Reads a formatted text back into the form of expectedText, checking the grouping on the way.
std::string readBack(std::string_view text, const k52::RegionalSymbols& symbols) {
    std::string out;
    if (text.starts_with(symbols.minusSign)) {
        out = "-";
        text.remove_prefix(symbols.minusSign.size());
    }
    std::string_view integer = text;
    std::string_view fraction;
    if (const std::size_t point = text.find(symbols.decimalSeparator);
        point != std::string_view::npos) {
        integer = text.substr(0, point);
        fraction = text.substr(point + symbols.decimalSeparator.size());
        if (!allDigits(fraction) || fraction.size() > 2) {
            std::abort();
        }
    }
    std::vector<std::string_view> groups; // right to left
    for (;;) {
        const std::size_t at = integer.rfind(symbols.groupSeparator);
        if (at == std::string_view::npos) {
            groups.push_back(integer);
            break;
        }
        groups.push_back(integer.substr(at + symbols.groupSeparator.size()));
        integer = integer.substr(0, at);
    }
    std::string digits;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (!allDigits(groups[i])) {
            std::abort();
        }
        const int size = symbols.groupSizes[std::min(i, symbols.groupSizes.size() - 1)];
        const bool last = i + 1 == groups.size();
        if (last ? groups[i].size() > static_cast<std::size_t>(size)
                 : groups[i].size() != static_cast<std::size_t>(size)) {
            std::abort();
        }
        digits.insert(0, groups[i]);
    }
    out += digits;
    if (!fraction.empty()) {
        out += ".";
        out += fraction;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const k52::RegionalSymbols& symbols = fuzzing::regionalSet(data[0]);
    const double value = valueOf({reinterpret_cast<const char*>(data) + 1, size - 1});
    const std::string text = k52::formatThreshold(value, symbols);

    if (std::isnan(value)) {
        if (text != symbols.notANumber) {
            std::abort();
        }
    } else if (std::isinf(value)) {
        if (text != (value < 0 ? symbols.minusSign : "") + symbols.infinity) {
            std::abort();
        }
    } else if (readBack(text, symbols) != expectedText(value)) {
        std::abort();
    }
    return 0;
}
