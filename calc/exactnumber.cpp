// SPDX-License-Identifier: Apache-2.0
#include "calc/exactnumber.h"

#include "calc/numberreading.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace k52 {
namespace {

// Takes number texts apart into digits and a power of ten, and turns them into exact rationals or
// plain positional text without passing through a double. writtenDecimal is the parser that
// exactDecimal and positionalDigits build on, and its refusal becomes none in the one and an empty
// string in the other. exactShortest goes through text as well: it prints the double and has
// exactDecimal read the result. doubleHoldsDecimal works apart from them, scanning the text itself
// without checking its form.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Far outside what a double holds: such a power of ten is never worked out digit by digit.
constexpr long long kPowerBound = 100'000;

} // namespace

std::optional<WrittenDecimal> writtenDecimal(std::string_view text) {
    text = trimNumberSpace(text);
    WrittenDecimal written;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        written.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::size_t digitCount = 0;
    long long fractionDigits = 0;
    bool seenPoint = false;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            ++digitCount;
            fractionDigits += seenPoint ? 1 : 0;
            // Leading zeros are not stored but still count as digits and as fraction digits, so
            // "0.05" gives "5" with power -2, and "0" is accepted with no stored digits.
            if (c != '0' || !written.digits.empty()) {
                written.digits.push_back(c);
            }
        } else if ((c == '.' || c == ',') && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (digitCount == 0) {
        return std::nullopt;
    }
    long long exponent = 0;
    if (i < text.size()) {
        if (text[i] != 'e' && text[i] != 'E') {
            return std::nullopt;
        }
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        if (i == text.size()) {
            return std::nullopt;
        }
        for (; i < text.size(); ++i) {
            if (!isDigit(text[i])) {
                return std::nullopt;
            }
            // The clamp stops a long exponent from overflowing: it stays at 1,000,000 however many
            // digits follow, and those digits are still checked.
            exponent = std::min(exponent * 10 + (text[i] - '0'), kPowerBound * 10);
        }
        exponent = negativeExponent ? -exponent : exponent;
    }
    // "12.50" has the digits 1250 and power -2 here; the loop below makes that 125 and -1.
    written.power = exponent - fractionDigits;
    // Trailing zeros move into the power, so that the digits are the significant ones.
    while (!written.digits.empty() && written.digits.back() == '0') {
        written.digits.pop_back();
        ++written.power;
    }
    return written;
}

bool doubleHoldsDecimal(std::string_view text, double value) {
    std::size_t first = std::string_view::npos;
    std::size_t last = 0;
    std::size_t significant = 0;
    for (std::size_t i = 0; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (isDigit(text[i])) {
            ++significant;
            if (text[i] != '0') {
                if (first == std::string_view::npos) {
                    first = significant;
                }
                last = significant;
            }
        }
    }
    if (first == std::string_view::npos) {
        return value == 0.0; // all zeros
    }
    const double magnitude = std::fabs(value);
    // The span from the first to the last nonzero digit is what counts, so "1,200.50" spans five
    // digits, its final zero left out.
    return last - first < 15 && magnitude >= 1e-290 && magnitude <= 1e290;
}

std::optional<Rational> exactDecimal(std::string_view text) {
    const std::optional<WrittenDecimal> written = writtenDecimal(text);
    if (!written) {
        return std::nullopt;
    }
    if (written->digits.empty()) {
        return Rational(0);
    }
    const auto size = static_cast<long long>(written->digits.size());
    // The magnitude is below 10^(size + power). Both bounds must come before exactPowerOfTen,
    // since they keep a huge written exponent from being worked out as an integer.
    if (size + written->power <= -400) {
        return Rational(0);
    }
    if (size + written->power > 400) {
        return std::nullopt;
    }
    Rational value(integerFromDigits(written->digits));
    if (written->power >= 0) {
        value *= exactPowerOfTen(static_cast<unsigned>(written->power));
    } else {
        value /= exactPowerOfTen(static_cast<unsigned>(-written->power));
    }
    return written->negative ? Rational(-value) : value;
}

Rational exactShortest(double value) {
    char text[32];
    // The shortest form of a double takes at most 24 characters, so the buffer suffices. 0.1
    // becomes exactly 1/10, not the binary fraction stored.
    const char* const end = std::to_chars(text, text + sizeof text, value).ptr;
    return exactDecimal(std::string_view(text, static_cast<std::size_t>(end - text)))
        .value_or(Rational(0));
}

std::string positionalDigits(std::string_view text) {
    const std::optional<WrittenDecimal> written = writtenDecimal(text);
    if (!written) {
        return {};
    }
    std::string digits = written->digits.empty() ? std::string("0") : written->digits;
    // Zero drops its power and its sign, so "-0.00" is written "0".
    const long long power = written->digits.empty() ? 0 : written->power;
    std::string positional = written->negative && !written->digits.empty() ? "-" : "";
    if (power >= 0) {
        return positional + digits + std::string(static_cast<std::size_t>(power), '0');
    }
    const auto fraction = static_cast<std::size_t>(-power);
    if (digits.size() <= fraction) {
        // Digits "5" with power -2 need one zero of padding: "0.05".
        return positional + "0." + std::string(fraction - digits.size(), '0') + digits;
    }
    // More digits than fraction places, so at least one stands before the point: "12345" with
    // power -2 is "123.45".
    return positional + digits.substr(0, digits.size() - fraction) + "." +
           digits.substr(digits.size() - fraction);
}

} // namespace k52
