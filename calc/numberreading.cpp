// SPDX-License-Identifier: Apache-2.0
#include "calc/numberreading.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cstddef>
#include <cstdint>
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

// Integers up to 2^53 and powers of ten up to 10^22 are exact doubles.
constexpr std::uint64_t kExactIntegerLimit = std::uint64_t{1} << 53;
constexpr std::array<double, 23> kExactPowersOfTen = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// Below 10^19 < 2^64: so many decimal digits never overflow the gathered digits.
constexpr std::size_t kDigitsThatFit = 19;
// Where doubles are computed in a wider format, the quotient would be rounded twice.
constexpr bool kDivisionRoundsOnce = FLT_EVAL_METHOD == 0;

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

// The value of a checked number text without its sign (`pointAt`: where its point is, if any),
// for the texts whose digits do not give it exactly; kept apart so that the common path needs
// none of its buffers.
FieldNumber readWithStandardReader(std::string_view number, std::size_t pointAt, bool negative,
                                   char point) {
    // The standard reader wants '.' for the point; copy only when the text has a ',', onto the
    // stack when it is short, as numbers are.
    std::array<char, 64> shortCopy;
    std::string longCopy;
    if (point == ',') {
        char* copy = shortCopy.data();
        if (number.size() > shortCopy.size()) {
            longCopy.assign(number);
            copy = longCopy.data();
        } else {
            std::copy(number.begin(), number.end(), copy);
        }
        copy[pointAt] = '.';
        number = std::string_view(copy, number.size());
    }
    double value = 0.0;
    const char* last = number.data() + number.size();
    const auto [ptr, ec] = std::from_chars(number.data(), last, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Out of range is an overflow, which is refused, or an underflow, which reads as zero;
        // the decimal order of the first significant digit tells which.
        return decimalOrder(number) < 0 ? FieldNumber{negative ? -0.0 : 0.0, point} : FieldNumber{};
    }
    if (ec != std::errc() || ptr != last) {
        return {};
    }
    return {negative ? -value : value, point};
}

} // namespace

std::string_view trimWhiteSpace(std::string_view text) {
    return trim(text, Spaces::unicode);
}

std::string_view trimNumberSpace(std::string_view text) {
    // Most texts have nothing to trim; white space is never above ' '.
    if (text.empty() || (text.front() > ' ' && text.back() > ' ')) {
        return text;
    }
    return trim(text, Spaces::ascii);
}

std::optional<double> readFieldValue(std::string_view text) {
    return readFieldNumber(text).value;
}

FieldNumber readFieldNumber(std::string_view text) {
    text = trimNumberSpace(text);
    std::size_t begin = 0;
    const std::size_t end = text.size();

    bool negative = false;
    if (begin < end && (text[begin] == '+' || text[begin] == '-')) {
        negative = text[begin] == '-';
        ++begin;
    }

    // Check the syntax ourselves: the standard reader would also take "inf", "nan" and hex.
    // The digits are gathered on the way for the exact quotient below; 19 of them always fit.
    std::uint64_t digits = 0;
    std::size_t i = begin;
    for (; i < end && isDigit(text[i]); ++i) {
        digits = digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
    }
    const std::size_t pointAt = i;
    const bool seenPoint = i < end && (text[i] == '.' || text[i] == ',');
    if (seenPoint) {
        for (++i; i < end && isDigit(text[i]); ++i) {
            digits = digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
        }
    }
    const std::size_t mantissaDigits = i - begin - (seenPoint ? 1 : 0);
    if (mantissaDigits == 0) {
        return {};
    }
    const char point = seenPoint ? text[pointAt] : '\0';
    if (i == end && mantissaDigits <= kDigitsThatFit && digits <= kExactIntegerLimit) {
        // Most numbers in files and fields have few digits: both the digits and the power of ten
        // are exact doubles, so one division rounds the decimal value correctly, as
        // from_chars would.
        const std::size_t fractionDigits = seenPoint ? end - pointAt - 1 : 0;
        if (fractionDigits < kExactPowersOfTen.size() && kDivisionRoundsOnce) {
            const double value = static_cast<double>(digits) / kExactPowersOfTen[fractionDigits];
            return {negative ? -value : value, point};
        }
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
            return {};
        }
    }
    if (i != end) {
        return {};
    }

    return readWithStandardReader(text.substr(begin), pointAt - begin, negative, point);
}

} // namespace k52
