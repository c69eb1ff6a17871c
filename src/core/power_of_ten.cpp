#include "core/power_of_ten.h"

#include <array>
#include <cstdint>

namespace core {

namespace {

// A fraction in [0, 1) with 192 bits, limb[0] the lowest: the working precision of 2^(f/2),
// far beyond the 64 bits it is rounded to. Every operation truncates, so each term of a sum is
// short by less than 2^-192.
struct Fraction {
    std::array<std::uint64_t, 3> limb{};
};

constexpr Fraction add(const Fraction& a, const Fraction& b) {
    Fraction sum;
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const UInt128 limbSum = UInt128{a.limb[i]} + b.limb[i] + carry;
        sum.limb[i] = static_cast<std::uint64_t>(limbSum);
        carry = static_cast<std::uint64_t>(limbSum >> 64);
    }
    return sum;  // the sums formed here stay below 1: no carry out
}

// The upper half of the 384-bit product.
constexpr Fraction multiply(const Fraction& a, const Fraction& b) {
    std::array<std::uint64_t, 6> product{};
    for (std::size_t i = 0; i < 3; ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < 3; ++j) {
            const UInt128 cell = UInt128{a.limb[i]} * b.limb[j] + product[i + j] + carry;
            product[i + j] = static_cast<std::uint64_t>(cell);
            carry = static_cast<std::uint64_t>(cell >> 64);
        }
        product[i + 3] = carry;
    }
    return {{product[3], product[4], product[5]}};
}

constexpr Fraction divide(const Fraction& a, std::uint64_t divisor) {
    Fraction quotient;
    UInt128 remainder = 0;
    for (std::size_t i = 3; i-- > 0;) {
        const UInt128 current = remainder << 64 | a.limb[i];
        quotient.limb[i] = static_cast<std::uint64_t>(current / divisor);
        remainder = current % divisor;
    }
    return quotient;
}

// 2^-position, for 1 <= position <= 192.
constexpr Fraction powerOfHalf(int position) {
    Fraction bit;
    const int index = 192 - position;
    bit.limb[static_cast<std::size_t>(index / 64)] = std::uint64_t{1} << (index % 64);
    return bit;
}

// ln 2 = sum over k >= 1 of 2^-k / k; the terms beyond k = 192 add less than 2^-192.
constexpr Fraction naturalLogOf2() {
    Fraction sum;
    for (int k = 1; k <= 192; ++k) sum = add(sum, divide(powerOfHalf(k), std::uint64_t(k)));
    return sum;
}

constexpr Fraction ln2 = naturalLogOf2();

// 2^x - 1 = e^y - 1 with y = x·ln 2 < 0.35, by its series, for 0 <= x < 1/2.
constexpr Fraction twoToTheMinusOne(const Fraction& x) {
    const Fraction y = multiply(x, ln2);
    Fraction term = y;
    Fraction sum = y;
    for (std::uint64_t i = 2; term.limb != Fraction{}.limb; ++i) {
        term = divide(multiply(term, y), i);
        sum = add(sum, term);
    }
    return sum;
}

// 10^k for k > 18 from its base-2 logarithm: t = k·log2(10), n = floor(t), f = t - n,
// 10^k = (2^(f/2))² · 2^n, each step rounded to 64 bits. t lies between 2^5 and 2^10, so n and
// f are exact: f is the low 63 - e bits of t's significand (e its exponent), and f/2 is exact.
constexpr Extended powerFromLogarithm(int k) {
    const Extended t = multiply(Extended::fromInteger(std::uint64_t(k)), log2Of10);
    const int fractionBits = 63 - t.exponent();
    const auto n = static_cast<int>(t.significand() >> fractionBits);
    const std::uint64_t f = t.significand() & ((std::uint64_t{1} << fractionBits) - 1);
    // f/2 = f · 2^-(fractionBits + 1) lies below 2^-1, and fractionBits is at most 58: all its
    // bits fall into the highest limb of the 192-bit fraction.
    Fraction halfF;
    halfF.limb[2] = f << (64 - fractionBits - 1);
    // 2^(f/2) = 1 + fraction; f is not 0 (no multiple of log2(10) up to 306 is that close to a
    // whole number), so 2^(f/2) is irrational and never exactly between two 64-bit values.
    const Fraction fraction = twoToTheMinusOne(halfF);
    const UInt128 top =
        UInt128{1} << 127 | (UInt128{fraction.limb[2]} << 63) | (fraction.limb[1] >> 1);
    const Extended halfPower = Extended::round(false, top, -127, true);
    const Extended square = multiply(halfPower, halfPower);
    return Extended::fromParts(false, square.significand(), square.exponent() - 63 + n);
}

constexpr std::array<Extended, largestPowerOfTen + 1> powerTable() {
    std::array<Extended, largestPowerOfTen + 1> table;
    std::uint64_t exact = 1;  // 10^18 < 2^60: every exact power is an integer of 64 bits
    for (int k = 0; k <= maxExactPowerOfTen; ++k, exact *= 10) {
        table[std::size_t(k)] = Extended::fromInteger(exact);
    }
    for (int k = maxExactPowerOfTen + 1; k <= largestPowerOfTen; ++k) {
        table[std::size_t(k)] = powerFromLogarithm(k);
    }
    return table;
}

constexpr std::array<Extended, largestPowerOfTen + 1> powers = powerTable();

}  // namespace

Extended powerOfTen(int k) { return powers[std::size_t(k)]; }

}  // namespace core
