// SPDX-License-Identifier: Apache-2.0
#include "calc/numberreading.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <string>
#include <system_error>

namespace k52 {
namespace {

bool isAsciiSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// UTF-8 encodings of the non-ASCII characters that count as white space.
constexpr std::array<std::string_view, 19> kUnicodeSpaces = {
    "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003",
    "\u2004", "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200A",
    "\u2028", "\u2029", "\u202F", "\u205F", "\u3000"};

bool isAscii(char c) {
    return static_cast<unsigned char>(c) < 0x80;
}

enum class End { front, back };
enum class Spaces { ascii, unicode };

// The length of the white-space character at that end of the text; 0 where there is none.
std::size_t spaceLength(std::string_view text, End end, Spaces spaces) {
    if (text.empty()) {
        return 0;
    }
    const char c = end == End::front ? text.front() : text.back();
    if (isAscii(c)) {
        return isAsciiSpace(c) ? 1 : 0;
    }
    if (spaces == Spaces::ascii) {
        return 0;
    }
    for (std::string_view space : kUnicodeSpaces) {
        if (end == End::front ? text.starts_with(space) : text.ends_with(space)) {
            return space.size();
        }
    }
    return 0;
}

std::string_view trim(std::string_view text, Spaces spaces) {
    while (std::size_t n = spaceLength(text, End::front, spaces)) {
        text.remove_prefix(n);
    }
    while (std::size_t n = spaceLength(text, End::back, spaces)) {
        text.remove_suffix(n);
    }
    return text;
}

// The power of ten of the first significant digit of a checked number text such as
// "0.0012e-5" (point "."); the exponent saturates so that no text can overflow the count.
long long decimalOrder(std::string_view number) {
    const std::size_t exponentAt = number.find_first_of("eE");
    const std::string_view mantissa = number.substr(0, exponentAt);
    long long exponent = 0;
    if (exponentAt != std::string_view::npos) {
        std::string_view digits = number.substr(exponentAt + 1);
        const bool negativeExponent = digits.front() == '-';
        if (digits.front() == '-' || digits.front() == '+') {
            digits.remove_prefix(1);
        }
        for (char c : digits) {
            exponent = std::min(exponent * 10 + (c - '0'), 1'000'000'000LL);
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
    }
    long long leadingZeros = 0;
    for (char c : mantissa) {
        if (c == '0') {
            ++leadingZeros;
        } else if (c != '.') {
            break;
        }
    }
    const std::size_t point = mantissa.find('.');
    const auto integerDigits =
        static_cast<long long>(point == std::string_view::npos ? mantissa.size() : point);
    return integerDigits - 1 - leadingZeros + exponent;
}

} // namespace

std::string_view trimWhiteSpace(std::string_view text) {
    return trim(text, Spaces::unicode);
}

std::string_view trimNumberSpace(std::string_view text) {
    return trim(text, Spaces::ascii);
}

std::optional<double> readFieldValue(std::string_view text) {
    text = trimNumberSpace(text);
    std::size_t begin = 0;
    const std::size_t end = text.size();

    bool negative = false;
    if (begin < end && (text[begin] == '+' || text[begin] == '-')) {
        negative = text[begin] == '-';
        ++begin;
    }

    // Check the syntax ourselves: the standard reader would also take "inf", "nan" and hex.
    std::size_t i = begin;
    std::size_t mantissaDigits = 0;
    bool seenPoint = false;
    bool commaPoint = false;
    std::size_t pointAt = 0;
    for (; i < end; ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            ++mantissaDigits;
        } else if ((c == '.' || c == ',') && !seenPoint) {
            seenPoint = true;
            commaPoint = c == ',';
            pointAt = i;
        } else {
            break;
        }
    }
    if (mantissaDigits == 0) {
        return std::nullopt;
    }
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < end && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        std::size_t exponentDigits = 0;
        for (; i < end && isDigit(text[i]); ++i) {
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return std::nullopt;
        }
    }
    if (i != end) {
        return std::nullopt;
    }

    // The standard reader wants '.' for the point; copy only when the text has a ',', onto the
    // stack when it is short, as numbers are.
    std::array<char, 64> shortCopy;
    std::string longCopy;
    std::string_view number = text.substr(begin, end - begin);
    if (commaPoint) {
        char* copy = shortCopy.data();
        if (number.size() > shortCopy.size()) {
            longCopy.assign(number);
            copy = longCopy.data();
        } else {
            std::copy(number.begin(), number.end(), copy);
        }
        copy[pointAt - begin] = '.';
        number = std::string_view(copy, number.size());
    }
    double value = 0.0;
    const char* last = number.data() + number.size();
    const auto [ptr, ec] = std::from_chars(number.data(), last, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Out of range is an overflow, which is refused, or an underflow, which reads as zero;
        // the decimal order of the first significant digit tells which.
        return decimalOrder(number) < 0 ? std::optional<double>(negative ? -0.0 : 0.0)
                                        : std::nullopt;
    }
    if (ec != std::errc() || ptr != last) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

} // namespace k52
