// SPDX-License-Identifier: Apache-2.0
#include "calc/ratiofigure.h"

#include "calc/shortestdigits.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace k52 {
namespace {

constexpr int kDigits = 17; // the most that the shortest decimal of a double has

constexpr std::array<std::uint64_t, 20> kPowersOfTen = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

// 10^exponent for exponent in [0, 19].
std::uint64_t powerOfTen(int exponent) {
    return kPowersOfTen[static_cast<std::size_t>(exponent)];
}

// A finite, positive double as the shortest decimal that reads back as it, scaled to exactly
// 17 digits: digits x 10^(exponent - 17), the digits in [10^16, 10^17). That is the number as
// typed (up to 15 significant digits) or a threshold as shown.
struct Decimal {
    std::uint64_t digits = 0;
    int exponent = 0;
};

// `digits` x 10^exponent (digits below 10^17, not 0) scaled to 17 digits.
Decimal scaled(std::uint64_t digits, int exponent) {
    int count = 1;
    while (count < kDigits && digits >= powerOfTen(count)) {
        ++count;
    }
    return {digits * powerOfTen(kDigits - count), exponent + count};
}

Decimal shortestDecimal(double value) {
    // A whole number of cents below 1e13 (thresholds, and most EIRPs) is the shortest decimal
    // itself: any shorter decimal lies at least a cent away, far outside its rounding interval.
    if (value < 1e13) {
        const auto cents = static_cast<std::uint64_t>(value * 100.0 + 0.5);
        if (static_cast<double>(cents) / 100.0 == value) {
            return scaled(cents, -2);
        }
    }
    const ShortestDigits shortest = shortestDigits(value);
    return {shortest.digits * powerOfTen(kDigits - shortest.count), shortest.exponent + 1};
}

// The exact quotient of two such decimals, n / d x 10^exponent with n and d of 17 digits each,
// so that n / d lies in (0.1, 10). Its figures come from long division in 64 bits: a remainder
// is below d, so ten times it stays below 10^18.
class Quotient {
public:
    Quotient(double numerator, double denominator) {
        if (numerator == 0.0) {
            return;
        }
        const Decimal n = shortestDecimal(numerator);
        const Decimal d = shortestDecimal(denominator);
        n_ = n.digits;
        d_ = d.digits;
        exponent_ = n.exponent - d.exponent;
    }

    bool isZero() const { return n_ == 0; }

    bool belowOne() const { return isZero() || exponent_ < 0 || (exponent_ == 0 && n_ < d_); }

    bool aboveHundred() const { return exponent_ > 2 || (exponent_ == 2 && n_ > d_); }

    // The power of ten e with 10^e <= quotient < 10^(e + 1); the quotient is not zero.
    int decimalExponent() const { return n_ >= d_ ? exponent_ : exponent_ - 1; }

    // The smallest k with k x 10^scale >= the quotient: the figure rounded up at that scale.
    // Callers keep k below 10^19.
    std::uint64_t ceiling(int scale) const {
        if (isZero()) {
            return 0;
        }
        const int steps = exponent_ - scale; // digits of n / d after its units
        if (steps < 0) {
            return 1; // n / d x 10^steps is below 1
        }
        std::uint64_t k = n_ / d_;
        std::uint64_t remainder = n_ % d_;
        for (int i = 0; i < steps; ++i) {
            remainder *= 10;
            k = k * 10 + remainder / d_;
            remainder %= d_;
        }
        return remainder == 0 ? k : k + 1;
    }

private:
    std::uint64_t n_ = 0;
    std::uint64_t d_ = 1;
    int exponent_ = 0;
};

struct Figure {
    std::uint64_t k = 0;
    int scale = 0; // the figure is k x 10^scale
};

// Figures here keep k below 10^19.
bool atLeastOne(const Figure& figure) {
    if (figure.k == 0 || figure.scale >= 0) {
        return figure.k != 0;
    }
    return -figure.scale < 19 && figure.k >= powerOfTen(-figure.scale);
}

// Below 1 while compliant, at least 1 otherwise. A quotient below 1 of two doubles' shortest
// decimals falls short of 1 by more than 10^-17, so a compliant figure needs 17 decimals at most.
Figure agreeWithVerdict(Figure figure, const Quotient& quotient, bool compliant) {
    if (compliant && quotient.belowOne()) {
        while (atLeastOne(figure)) {
            --figure.scale;
            figure.k = quotient.ceiling(figure.scale);
        }
        return figure;
    }
    return atLeastOne(figure) ? figure : Figure{1, 0};
}

bool isQuotient(double numerator, double denominator) {
    return std::isfinite(numerator) && numerator >= 0.0 && std::isfinite(denominator) &&
           denominator > 0.0;
}

// The figures of an exact ratio, by the same rules as Quotient's.
class ExactQuotient {
public:
    explicit ExactQuotient(const Rational& ratio) : ratio_(ratio) {}

    bool isZero() const { return signOf(ratio_) == 0; }
    bool belowOne() const { return ratio_ < 1; }
    bool aboveHundred() const { return ratio_ > 100; }

    // The power of ten e with 10^e <= ratio < 10^(e + 1); the ratio is not zero.
    int decimalExponent() const {
        int e = decimalSize(numeratorOf(ratio_)) - decimalSize(denominatorOf(ratio_));
        while (ratio_ < power(e)) {
            --e;
        }
        while (ratio_ >= power(e + 1)) {
            ++e;
        }
        return e;
    }

    // The smallest k with k x 10^scale >= the ratio.
    Integer ceiling(int scale) const {
        const Rational scaled = ratio_ / power(scale);
        return ceilingQuotient(numeratorOf(scaled), denominatorOf(scaled));
    }

    static Rational power(int e) {
        const Integer p = exactPowerOfTen(static_cast<unsigned>(e < 0 ? -e : e));
        return e < 0 ? Rational(Integer(1), p) : Rational(p);
    }

private:
    Rational ratio_;
};

struct ExactFigure {
    Integer k;
    int scale = 0;
    bool atLeastOne() const { return k * ExactQuotient::power(scale) >= 1; }
};

ExactFigure agreeWithVerdict(ExactFigure figure, const ExactQuotient& quotient, bool compliant) {
    if (compliant && quotient.belowOne()) {
        while (figure.atLeastOne()) {
            --figure.scale;
            figure.k = quotient.ceiling(figure.scale);
        }
        return figure;
    }
    return figure.atLeastOne() ? figure : ExactFigure{1, 0};
}

// The ratio's figure: four significant digits rounded up, made to agree with the verdict, without
// trailing zeros after the point.
template <typename FigureType, typename QuotientType>
FigureType ratioDigits(const QuotientType& quotient, bool compliant) {
    FigureType figure;
    if (!quotient.isZero()) {
        const int scale = quotient.decimalExponent() - 3;
        figure = {quotient.ceiling(scale), scale};
    }
    figure = agreeWithVerdict(figure, quotient, compliant);
    while (figure.k != 0 && figure.k % 10 == 0 && figure.scale < 0) {
        figure.k /= 10;
        ++figure.scale;
    }
    return figure;
}

// k x 10^-decimals with exactly that many decimals, '.' as the point: "0.0031", "12.50".
std::string placePoint(std::string digits, int decimals) {
    const auto fraction = static_cast<std::size_t>(decimals);
    if (digits.size() <= fraction) {
        digits.insert(0, fraction + 1 - digits.size(), '0');
    }
    if (fraction > 0) {
        digits.insert(digits.size() - fraction, 1, '.');
    }
    return digits;
}

} // namespace

std::optional<std::string> percentFigure(const Rational& ratio, bool compliant,
                                         const RegionalSymbols& symbols) {
    const ExactQuotient quotient(ratio);
    if (signOf(ratio) < 0 || quotient.aboveHundred()) {
        return std::nullopt;
    }
    const ExactFigure figure = agreeWithVerdict({quotient.ceiling(-3), -3}, quotient, compliant);
    const int decimals = std::max(1, -(figure.scale + 2));
    const Integer units = figure.k * numeratorOf(ExactQuotient::power(figure.scale + 2 + decimals));
    return regionalFigure(placePoint(decimalDigits(units), decimals), symbols);
}

std::string ratioFigure(const Rational& ratio, bool compliant, char decimalSeparator) {
    if (signOf(ratio) < 0) {
        return {};
    }
    const ExactFigure figure = ratioDigits<ExactFigure>(ExactQuotient(ratio), compliant);
    std::string text = decimalDigits(figure.k);
    if (figure.scale >= 0) {
        return text.append(static_cast<std::size_t>(figure.scale), '0');
    }
    text = placePoint(std::move(text), -figure.scale);
    std::replace(text.begin(), text.end(), '.', decimalSeparator);
    return text;
}

std::string regionalFigure(std::string_view plain, const RegionalSymbols& symbols) {
    const std::size_t point = plain.find('.');
    std::string text = groupIntegerDigits(plain.substr(0, point), symbols);
    if (point != std::string_view::npos) {
        text += symbols.decimalSeparator;
        text += plain.substr(point + 1);
    }
    return text;
}

std::optional<std::string> percentFigure(double numerator, double denominator, bool compliant,
                                         const RegionalSymbols& symbols) {
    if (!isQuotient(numerator, denominator)) {
        return std::nullopt;
    }
    const Quotient quotient(numerator, denominator);
    if (quotient.aboveHundred()) {
        return std::nullopt;
    }
    // One decimal of a percentage is the ratio's third.
    const Figure figure = agreeWithVerdict({quotient.ceiling(-3), -3}, quotient, compliant);
    const int decimals = std::max(1, -(figure.scale + 2));
    const std::uint64_t units = figure.k * powerOfTen(figure.scale + 2 + decimals);
    const std::uint64_t unit = powerOfTen(decimals);
    const std::string fraction = std::to_string(units % unit);
    return groupIntegerDigits(std::to_string(units / unit), symbols) + symbols.decimalSeparator +
           std::string(static_cast<std::size_t>(decimals) - fraction.size(), '0') + fraction;
}

std::string ratioFigure(double numerator, double denominator, bool compliant,
                        char decimalSeparator) {
    if (!isQuotient(numerator, denominator)) {
        return {};
    }
    const Figure figure = ratioDigits<Figure>(Quotient(numerator, denominator), compliant);
    std::array<char, 20> digits;
    char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), figure.k).ptr;
    const auto count = static_cast<int>(end - digits.data());
    if (figure.scale >= 0) {
        std::string text(digits.data(), end);
        text.append(static_cast<std::size_t>(figure.scale), '0');
        return text;
    }
    // Sized once and written in place: the string's own appends cost more than the figure.
    if (const int integerDigits = count + figure.scale; integerDigits > 0) {
        std::string text(static_cast<std::size_t>(count + 1), decimalSeparator);
        std::copy(digits.data(), digits.data() + integerDigits, text.data());
        std::copy(digits.data() + integerDigits, end, text.data() + integerDigits + 1);
        return text;
    } else {
        // "0", the separator, the zeros after it, then the digits.
        std::string text(static_cast<std::size_t>(2 - integerDigits + count), '0');
        text[1] = decimalSeparator;
        std::copy(digits.data(), end, text.data() + 2 - integerDigits);
        return text;
    }
}

} // namespace k52
