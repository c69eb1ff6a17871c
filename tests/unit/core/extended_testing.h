// What the tests of 64-bit-significand values share: a readable form for failure messages, and
// exact checks of a value against a decimal M × 10^A, made with plain big integers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ostream>

#include "core/extended.h"
#include "unit/core/big_unsigned.h"

namespace core {

inline void PrintTo(const Extended& value, std::ostream* out) {
    char text[64];
    std::snprintf(text, sizeof text, "%s0x%016llx * 2^%d", value.negative() ? "-" : "",
                  static_cast<unsigned long long>(value.significand()), value.exponent() - 63);
    *out << text;
}

}  // namespace core

namespace testing_support {

// An exact decimal m × 10^a, |a| up to a few hundred, and a non-zero value v = sig · 2^s, both
// brought to integers: m·10^max(a,0)·2^max(-s,0) against sig·10^max(-a,0)·2^max(s,0).
struct ExactPair {
    BigUnsigned decimal;
    BigUnsigned binary;
};

inline BigUnsigned powerOfTen(int k) {
    BigUnsigned power = 1;
    for (int i = 0; i < k; ++i) power = power * 10;
    return power;
}

inline ExactPair scaledPair(std::uint64_t m, int a, std::uint64_t sig, int s) {
    BigUnsigned decimal = BigUnsigned(m) * powerOfTen(a > 0 ? a : 0);
    BigUnsigned binary = BigUnsigned(sig) * powerOfTen(a < 0 ? -a : 0);
    if (s > 0) binary = binary.shiftedLeft(s);
    if (s < 0) decimal = decimal.shiftedLeft(-s);
    return {decimal, binary};
}

// Whether `value` is m × 10^a rounded to nearest with a 64-bit significand, ties to even. The
// rounding interval around v reaches half a unit up, and half a unit down, or a quarter when v is
// a power of two (the grid below is finer). Measured in quarter units: v = 4·sig, the ends
// 4·sig + 2 and 4·sig - 2 (or - 1).
inline bool isNearestTo(const core::Extended& value, std::uint64_t m, int a) {
    if (value.isZero()) return m == 0;
    const std::uint64_t sig = value.significand();
    const int quarterUnit = value.exponent() - 63 - 2;
    const bool powerOfTwo = sig == std::uint64_t{1} << 63;
    const BigUnsigned quarters = BigUnsigned(sig).shiftedLeft(2);
    const ExactPair above = scaledPair(m, a, 1, quarterUnit);
    const BigUnsigned upperEnd = (quarters + 2) * above.binary;
    const BigUnsigned lowerEnd = (quarters - (powerOfTwo ? 1 : 2)) * above.binary;
    const bool even = (sig & 1) == 0;
    const int versusUpper = compare(above.decimal, upperEnd);
    const int versusLower = compare(above.decimal, lowerEnd);
    return (versusUpper < 0 || (versusUpper == 0 && even)) &&
           (versusLower > 0 || (versusLower == 0 && even));
}

// Whether |value - m × 10^a| <= 2^-bits · m × 10^a.
inline bool isWithinRelative(const core::Extended& value, std::uint64_t m, int a, int bits) {
    const ExactPair pair = scaledPair(m, a, value.significand(), value.exponent() - 63);
    const bool decimalAbove = compare(pair.decimal, pair.binary) >= 0;
    const BigUnsigned difference =
        decimalAbove ? pair.decimal - pair.binary : pair.binary - pair.decimal;
    return compare(difference.shiftedLeft(bits), pair.decimal) <= 0;
}

}  // namespace testing_support
