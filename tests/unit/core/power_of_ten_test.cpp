// The powers of ten against an exact reference: every power from the logarithm is retraced step
// by step, t = k·log2(10), n, f, 2^(f/2) and its square, each rounded to 64 bits, with 2^(f/2)
// taken from a 256-bit fixed-point product of the square roots 2^(2^-i), each found by bisection
// on squares.
#include "core/power_of_ten.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "unit/core/big_unsigned.h"

namespace core {
namespace {

using testing_support::BigUnsigned;

constexpr int fractionBits = 256;

BigUnsigned one() { return BigUnsigned(1).shiftedLeft(fractionBits); }
BigUnsigned powerOfTwo(int exponent) { return BigUnsigned(1).shiftedLeft(exponent); }

// Fixed-point product, truncated.
BigUnsigned times(const BigUnsigned& a, const BigUnsigned& b) {
    return (a * b).shiftedRight(fractionBits);
}

// The largest y with y·y <= x (fixed point), bit by bit from the top: truncated like the rest.
BigUnsigned squareRoot(const BigUnsigned& x) {
    BigUnsigned root;
    for (int bit = x.bitLength() / 2 + fractionBits / 2 + 1; bit >= 0; --bit) {
        const BigUnsigned candidate = root + powerOfTwo(bit);
        if (compare(times(candidate, candidate), x) <= 0) root = candidate;
    }
    return root;
}

// 2^(2^-i) for i = 1 to 70, each the square root of the one before; each is short of the truth by
// less than 2^-250 or so (one truncation of its own, half the error of the one before).
const std::vector<BigUnsigned>& rootsOfTwo() {
    static const std::vector<BigUnsigned> roots = [] {
        std::vector<BigUnsigned> r{one().shiftedLeft(1)};
        for (int i = 1; i <= 70; ++i) r.push_back(squareRoot(r.back()));
        return r;
    }();
    return roots;
}

struct Rounded {
    std::uint64_t significand;
    int dropped;  // the value is significand · 2^dropped times the unit of the input
};

// The 64 top bits of an exact integer, to nearest, ties to even.
Rounded roundTo64Bits(const BigUnsigned& exact) {
    const int dropped = std::max(exact.bitLength() - 64, 0);
    BigUnsigned kept = exact.shiftedRight(dropped);
    if (dropped > 0) {
        const BigUnsigned rest = exact - kept.shiftedLeft(dropped);
        const int versusHalf = compare(rest, powerOfTwo(dropped - 1));
        if (versusHalf > 0 || (versusHalf == 0 && (kept.low64() & 1))) kept = kept + 1;
    }
    if (kept.bitLength() > 64) return {std::uint64_t{1} << 63, dropped + 1};
    return {kept.low64(), dropped};
}

constexpr std::uint64_t log2Of10Significand = 0xd49a'784b'cd1b'8afe;  // · 2^-62

// log2(10) = 3 + log2(1.25), the fraction's bits one at a time: square, and a result of 2 or more
// is the bit 1 and is halved. 100 bits decide the rounding to 64; the error doubles per squaring,
// still far below 2^-100 at the end.
TEST(PowerOfTen, Log2Of10IsRoundedToNearest) {
    BigUnsigned y = BigUnsigned(5).shiftedLeft(fractionBits - 2);
    BigUnsigned bits = 3;
    for (int i = 1; i <= 100; ++i) {
        y = times(y, y);
        const bool bit = compare(y, one().shiftedLeft(1)) >= 0;
        if (bit) y = y.shiftedRight(1);
        bits = bits.shiftedLeft(1) + (bit ? 1 : 0);
    }
    const Rounded rounded = roundTo64Bits(bits);  // bits · 2^-100
    EXPECT_EQ(rounded.significand, log2Of10Significand);
    EXPECT_EQ(rounded.dropped - 100, -62);
    EXPECT_EQ(log2Of10, Extended::fromParts(false, log2Of10Significand, -62));
}

TEST(PowerOfTen, UpTo18TheExactPower) {
    std::uint64_t exact = 1;
    for (int k = 0; k <= maxExactPowerOfTen; ++k, exact *= 10) {
        EXPECT_EQ(powerOfTen(k), Extended::fromInteger(exact)) << "10^" << k;
    }
}

TEST(PowerOfTen, BeyondEveryStepFromTheLogarithmRoundedTo64Bits) {
    const std::vector<BigUnsigned>& roots = rootsOfTwo();
    // The reference for 2^(f/2) is short by less than 2^-240 of the value (under 70 factors,
    // each within 2^-250), so a 64-bit rounding decided by more than that is certain.
    const BigUnsigned margin = powerOfTwo(fractionBits - 240);
    for (int k = maxExactPowerOfTen + 1; k <= largestPowerOfTen; ++k) {
        SCOPED_TRACE(testing::Message() << "10^" << k);
        // t = k · log2(10) rounded to 64 bits: tSignificand · 2^(tDropped - 62).
        const Rounded t = roundTo64Bits(BigUnsigned(log2Of10Significand) * std::uint64_t(k));
        const int tFractionBits = 62 - t.dropped;
        const int n = static_cast<int>(t.significand >> tFractionBits);
        const std::uint64_t f = t.significand & ((std::uint64_t{1} << tFractionBits) - 1);
        ASSERT_NE(f, 0u);
        // f/2 = f · 2^-(tFractionBits + 1): bit p of f stands for 2^(2^-(tFractionBits + 1 - p)).
        BigUnsigned halfPower = one();
        for (int p = 0; p < tFractionBits; ++p) {
            if ((f >> p) & 1)
                halfPower = times(halfPower, roots[std::size_t(tFractionBits + 1 - p)]);
        }
        // 2^(f/2) lies in [1, 2): keep 63 fraction bits, the rest decides.
        const int dropped = fractionBits - 63;
        BigUnsigned kept = halfPower.shiftedRight(dropped);
        const BigUnsigned rest = halfPower - kept.shiftedLeft(dropped);
        const BigUnsigned half = powerOfTwo(dropped - 1);
        const bool above = compare(rest, half) > 0;
        const BigUnsigned distance = above ? rest - half : half - rest;
        ASSERT_GT(compare(distance, margin), 0) << "2^(f/2) too close to a midpoint to decide";
        if (above) kept = kept + 1;
        const std::uint64_t h = kept.low64();
        ASSERT_EQ(kept.bitLength(), 64);

        // h·h rounded to 64 bits, h being h · 2^-63; then 2^n.
        const Rounded square = roundTo64Bits(BigUnsigned(h) * h);
        const Extended expected =
            Extended::fromParts(false, square.significand, square.dropped - 126 + n);
        EXPECT_EQ(powerOfTen(k), expected);
    }
}

}  // namespace
}  // namespace core
