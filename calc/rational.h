// SPDX-License-Identifier: Apache-2.0
#pragma once

// The exact integers and rationals the verdicts are decided on, and the few operations the core
// needs of them. On Linux they are GMP's (gmpxx): the fastest, and a Debian library. Where GMP is
// not at hand (Debian has no MinGW build of it, so the Windows build), they are
// Boost.Multiprecision's header-only cpp_int and cpp_rational: exact in the same way, slower,
// which only the rare sums and texts that a double cannot decide pay. CMake chooses
// (K52_RATIONALS) and defines K52_BOOST_RATIONALS for Boost.

#ifdef K52_BOOST_RATIONALS
#include <boost/multiprecision/cpp_int.hpp>
#else
#include <gmpxx.h>
#endif

#include <string>

namespace k52 {

#ifdef K52_BOOST_RATIONALS

using Integer = boost::multiprecision::cpp_int;
using Rational = boost::multiprecision::cpp_rational;

inline Integer exactPowerOfTen(unsigned exponent) {
    return boost::multiprecision::pow(Integer(10), exponent);
}

// Decimal digits of a positive integer, or one fewer: an estimate from its bit count.
inline int decimalSize(const Integer& positive) {
    return static_cast<int>(boost::multiprecision::msb(positive) * 30103 / 100000) + 1;
}

// The smallest integer at or above numerator / denominator; the denominator is positive.
inline Integer ceilingQuotient(const Integer& numerator, const Integer& denominator) {
    Integer quotient;
    Integer remainder;
    boost::multiprecision::divide_qr(numerator, denominator, quotient, remainder);
    return remainder > 0 ? Integer(quotient + 1) : quotient; // the quotient is truncated
}

inline Integer numeratorOf(const Rational& value) {
    return boost::multiprecision::numerator(value);
}
inline Integer denominatorOf(const Rational& value) {
    return boost::multiprecision::denominator(value);
}
inline int signOf(const Rational& value) {
    return value.sign();
}
inline double toDouble(const Rational& value) {
    return value.convert_to<double>();
}

// An integer from decimal digits only, without a sign.
inline Integer integerFromDigits(const std::string& digits) {
    return Integer(digits);
}
inline std::string decimalDigits(const Integer& value) {
    return value.str();
}

#else

using Integer = mpz_class;
using Rational = mpq_class;

inline Integer exactPowerOfTen(unsigned exponent) {
    Integer power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, exponent);
    return power;
}

// Decimal digits of a positive integer, or one more, as GMP counts them.
inline int decimalSize(const Integer& positive) {
    return static_cast<int>(mpz_sizeinbase(positive.get_mpz_t(), 10));
}

// The smallest integer at or above numerator / denominator; the denominator is positive.
inline Integer ceilingQuotient(const Integer& numerator, const Integer& denominator) {
    Integer quotient;
    mpz_cdiv_q(quotient.get_mpz_t(), numerator.get_mpz_t(), denominator.get_mpz_t());
    return quotient;
}

inline Integer numeratorOf(const Rational& value) {
    return value.get_num();
}
inline Integer denominatorOf(const Rational& value) {
    return value.get_den();
}
inline int signOf(const Rational& value) {
    return sgn(value);
}
// The double at or next to the value (GMP truncates).
inline double toDouble(const Rational& value) {
    return value.get_d();
}

// An integer from decimal digits only, without a sign.
inline Integer integerFromDigits(const std::string& digits) {
    return Integer(digits, 10);
}
inline std::string decimalDigits(const Integer& value) {
    return value.get_str();
}

#endif

} // namespace k52
