// The 64-bit-significand arithmetic of the Single rule, exact on every processor: a sign, a
// 64-bit significand and a wide exponent, every result rounded to nearest, ties to even. Only the
// operations the program forms: exact conversions, the sum of two exact doubles, the product and
// quotient of typed numbers, and the rounding to binary32 that a store makes.
#pragma once

#include <bit>
#include <cstdint>
#include <limits>

namespace core {

__extension__ typedef unsigned __int128 UInt128;
__extension__ typedef __int128 Int128;

class Extended {
public:
    // +0.
    constexpr Extended() = default;

    // sign · integer · 2^scale, exact; 0 gives a zero of that sign.
    static constexpr Extended fromParts(bool negative, std::uint64_t integer, int scale) {
        if (integer == 0) return zero(negative);
        const int shift = std::countl_zero(integer);
        return Extended(negative, integer << shift, scale + 63 - shift);
    }

    static constexpr Extended zero(bool negative) { return Extended(negative, 0, 0); }

    // Every integer below 2^64 has at most 64 bits: exact.
    static constexpr Extended fromInteger(std::uint64_t integer) {
        return fromParts(false, integer, 0);
    }

    // Every finite double has at most 53 bits: exact.
    static constexpr Extended fromDouble(double value) {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        const bool negative = (bits >> 63) != 0;
        const int biased = static_cast<int>((bits >> 52) & 0x7ff);
        const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
        if (biased == 0) return fromParts(negative, fraction, -1074);
        return Extended(negative, (fraction | std::uint64_t{1} << 52) << 11, biased - 1023);
    }

    constexpr bool negative() const { return negative_; }
    constexpr bool isZero() const { return significand_ == 0; }
    // The top bit is set unless the value is zero.
    constexpr std::uint64_t significand() const { return significand_; }
    // A non-zero value lies in [2^exponent, 2^(exponent + 1)) in magnitude.
    constexpr int exponent() const { return exponent_; }

    constexpr Extended operator-() const { return Extended(!negative_, significand_, exponent_); }
    constexpr Extended magnitude() const { return Extended(false, significand_, exponent_); }

    // Equal bits: +0 and -0 differ.
    friend constexpr bool operator==(const Extended&, const Extended&) = default;

    // Rounds magnitude · 2^scale to 64 bits, nearest, ties to even. `inexact` says the true value
    // lies strictly between magnitude and magnitude + 1 (in units of 2^scale); the caller then
    // supplies at least 65 bits, so that the round bit is one of them.
    static constexpr Extended round(bool negative, UInt128 magnitude, int scale,
                                    bool inexact = false) {
        if (magnitude == 0) return zero(negative);
        const int length = 128 - countLeadingZeros(magnitude);
        const int exponent = scale + length - 1;
        if (length <= 64) {
            return Extended(negative, static_cast<std::uint64_t>(magnitude) << (64 - length),
                            exponent);
        }
        const int dropped = length - 64;
        const auto kept = static_cast<std::uint64_t>(magnitude >> dropped);
        const bool roundBit = ((magnitude >> (dropped - 1)) & 1) != 0;
        const UInt128 belowRoundBit = magnitude & ((UInt128{1} << (dropped - 1)) - 1);
        const bool sticky = inexact || belowRoundBit != 0;
        if (!roundBit || (!sticky && (kept & 1) == 0)) return Extended(negative, kept, exponent);
        if (kept == ~std::uint64_t{0})
            return Extended(negative, std::uint64_t{1} << 63, exponent + 1);
        return Extended(negative, kept + 1, exponent);
    }

private:
    constexpr Extended(bool negative, std::uint64_t significand, int exponent)
        : significand_(significand), exponent_(exponent), negative_(negative) {}

    static constexpr int countLeadingZeros(UInt128 value) {
        const auto high = static_cast<std::uint64_t>(value >> 64);
        return high ? std::countl_zero(high)
                    : 64 + std::countl_zero(static_cast<std::uint64_t>(value));
    }

    std::uint64_t significand_ = 0;
    int exponent_ = 0;
    bool negative_ = false;
};

// The product, rounded once.
constexpr Extended multiply(Extended a, Extended b) {
    const bool negative = a.negative() != b.negative();
    const UInt128 product = UInt128{a.significand()} * b.significand();
    return Extended::round(negative, product, a.exponent() + b.exponent() - 126);
}

// The quotient, rounded once; b is not zero. The significand quotient lies in (2^63, 2^65) after
// shifting the dividend up by 64; two more bits from the remainder make at least 66, and what
// remains after them decides only whether the result is inexact.
constexpr Extended divide(Extended a, Extended b) {
    const bool negative = a.negative() != b.negative();
    if (a.isZero()) return Extended::zero(negative);
    const UInt128 dividend = UInt128{a.significand()} << 64;
    const UInt128 quotient = dividend / b.significand();
    const UInt128 remainder = (dividend % b.significand()) << 2;
    const UInt128 twoMoreBits = remainder / b.significand();
    const bool inexact = remainder % b.significand() != 0;
    return Extended::round(negative, quotient << 2 | twoMoreBits, a.exponent() - b.exponent() - 66,
                           inexact);
}

namespace detail {

// A finite non-zero double as integer · 2^scale, the integer below 2^53.
struct DoubleParts {
    std::int64_t integer;  // with the sign
    int scale;
};

constexpr DoubleParts partsOf(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t integer = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased != 0) integer |= std::uint64_t{1} << 52;
    const auto magnitude = static_cast<std::int64_t>(integer);
    return {(bits >> 63) ? -magnitude : magnitude, (biased ? biased : 1) - 1075};
}

// s + e rounded to 64 bits, where s = fl(s + e) and e != 0 is the error of that double sum, so
// |e| <= ulp(s) / 2. With s = S · 2^q and e = E · 2^r (the integers below 2^53, so r < q - 52),
// the value is (|S| · 2^64 + E' · 2^(64 - q + r)) · 2^(q - 64), E' signed against s. The first
// term has at least 117 bits; where the second is not whole, its floor is added and the fraction
// left only makes the sum inexact.
constexpr Extended roundSumWithError(double s, double e) {
    const DoubleParts high = partsOf(s);
    const DoubleParts low = partsOf(e);
    const bool negative = high.integer < 0;
    const std::int64_t lowTowardHigh = negative ? -low.integer : low.integer;
    const auto highMagnitude = static_cast<std::uint64_t>(negative ? -high.integer : high.integer);
    const int gap = high.scale - low.scale;
    Int128 magnitude = static_cast<Int128>(UInt128{highMagnitude} << 64);
    bool inexact = false;
    if (gap <= 64) {
        magnitude += static_cast<Int128>(lowTowardHigh) * (Int128{1} << (64 - gap));
    } else if (const int down = gap - 64; down < 63) {
        magnitude += lowTowardHigh >> down;  // the floor: C++20 shifts signed values arithmetically
        inexact = (lowTowardHigh & ((std::int64_t{1} << down) - 1)) != 0;
    } else {
        magnitude += lowTowardHigh < 0 ? -1 : 0;
        inexact = true;
    }
    return Extended::round(negative, static_cast<UInt128>(magnitude), high.scale - 64, inexact);
}

}  // namespace detail

// The error e of the double sum s = fl(a + b), so that a + b = s + e exactly (Knuth's two-sum,
// exact when rounding to nearest and nothing overflows). It forms no product, so nothing can be
// contracted into a fused multiply-add.
constexpr double twoSumError(double a, double b, double s) {
    const double bVirtual = s - a;
    return (a - (s - bVirtual)) + (b - bVirtual);
}

// a + b rounded once to 64 bits, for doubles whose sum cannot overflow. Where the error is 0 the
// sum is the double itself, which 64 bits hold.
constexpr Extended exactSum(double a, double b) {
    const double s = a + b;
    const double e = twoSumError(a, b, s);
    if (e == 0) return Extended::fromDouble(s);
    return detail::roundSumWithError(s, e);
}

// The nearest binary32 value, ties to even, subnormals included; a magnitude of 2^128 - 2^103 or
// more, which rounds beyond the largest finite binary32, gives an infinity of its sign.
//
// The value is first rounded to a double's 53 bits by rounding to odd (truncate, and set the last
// bit when anything was dropped), then converted, which rounds to nearest even once. Rounding to
// odd with at least two bits more than the target keeps every midpoint of the target on the same
// side, since a midpoint of binary32 (25 bits, or fewer among the subnormals) is an even 53-bit
// value: so the two roundings together are the one rounding to nearest, the overflow threshold
// and the subnormal grid included. Magnitudes beyond the double range cannot be finite Singles,
// and those below it are far below half the smallest subnormal.
constexpr float roundToSingle(Extended value) {
    constexpr int largestDoubleExponent = 1023;
    constexpr int smallestDoubleExponent = -1022;
    const std::uint64_t sign = std::uint64_t{value.negative()} << 63;
    const int exponent = value.exponent();
    if (value.isZero() || exponent < smallestDoubleExponent) {
        return static_cast<float>(std::bit_cast<double>(sign));
    }
    if (exponent > largestDoubleExponent) {
        return value.negative() ? -std::numeric_limits<float>::infinity()
                                : std::numeric_limits<float>::infinity();
    }
    const std::uint64_t significand = value.significand();
    const std::uint64_t toOdd = (significand >> 11) | ((significand & 0x7ff) != 0);
    const std::uint64_t fraction = toOdd & ((std::uint64_t{1} << 52) - 1);
    const auto biased = static_cast<std::uint64_t>(exponent + largestDoubleExponent);
    return static_cast<float>(std::bit_cast<double>(sign | biased << 52 | fraction));
}

// roundToSingle(exactSum(a, b)), short where the double sum is exact: then it is its own 64-bit
// rounding, and converting it to binary32 (to nearest even, subnormals and overflow included) is
// the one rounding left. Only the sums a double cannot hold take the 64-bit path.
constexpr float roundSumToSingle(double a, double b) {
    const double s = a + b;
    if (twoSumError(a, b, s) == 0) return static_cast<float>(s);
    return roundToSingle(exactSum(a, b));
}

}  // namespace core
