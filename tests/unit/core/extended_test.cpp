// The 64-bit-significand arithmetic: cases with known bits on every processor, and on x86-64 the
// x87 unit as the hardware truth, compared bit for bit on millions of random and built operands
// (sums on, next to and near midpoints between Singles, subnormal sums, sums at the overflow
// threshold, products and quotients, and the typed numbers whose power of ten is exact).
#include "core/extended.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/single.h"
#include "number_text/number_syntax.h"
#include "sweep/sweep_arithmetic.h"
#include "unit/core/extended_testing.h"

namespace core {

using number_text::ParsedNumber;
using number_text::parseNumberText;
namespace {

std::uint32_t bitsOf(Single value) { return std::bit_cast<std::uint32_t>(value); }

Single storedMixingProduct(Single lo, Single n, Single ifFrequency, Single m) {
    return sweep::mixingProduct(lo, n, ifFrequency, m);
}

const Single smallest = std::numeric_limits<Single>::denorm_min();

struct MixingCase {
    const char* name;
    Single lo, n, ifFrequency, m;
    Single expected;  // compared bit for bit
};

// 3·(1 + 2^-23) is the midpoint between 3 + 2^-22 and 3 + 2^-21 (the even one). A nudge of 2^-60
// below it stays in 64 bits, so the store rounds down; 2^-70 is lost to 64 bits, the sum lands on
// the midpoint and the tie goes to even; a double would lose 2^-60 as well.
const MixingCase mixingCases[] = {
    {"on a midpoint, tie to even", 1 + 0x1p-23f, 3, 0, 1, 3 + 0x1p-21f},
    {"2^-60 below a midpoint", 1 + 0x1p-23f, 3, 0x1p-60f, -1, 3 + 0x1p-22f},
    {"2^-60 above a midpoint", 1 + 0x1p-23f, 3, 0x1p-60f, 1, 3 + 0x1p-21f},
    {"2^-70 below a midpoint: lost to 64 bits", 1 + 0x1p-23f, 3, 0x1p-70f, -1, 3 + 0x1p-21f},
    {"+0 + +0", 0, 1, 0, 1, 0.0f},
    {"-0 + -0", -0.0f, 1, 0, -1, -0.0f},
    {"+0 + -0", 0, 1, -0.0f, 1, 0.0f},
    {"a - a", 7, -1, 7, 1, 0.0f},
    {"a subnormal sum", 0x1p-140f, 1, 0x1p-145f, 1, 0x1p-140f + 0x1p-145f},
    {"half the smallest subnormal: tie to zero", 0x1p-75f, 0x1p-75f, 0, 0, 0.0f},
    {"just above half the smallest subnormal", 0x1p-75f, 0x1p-75f, 0x1p-100f, 0x1p-100f, smallest},
    {"minus half the smallest subnormal", 0x1p-75f, -0x1p-75f, 0, 1, -0.0f},
    {"a subnormal midpoint and 2^-40 of an ulp below", 0x1p-75f, 0x1p-75f * 3, 0x1p-95f, -0x1p-95f,
     smallest},
    {"the smallest normal from a carry", 0x1p-126f - smallest, 1, 0x1p-75f, 0x1p-75f, 0x1p-126f},
    {"just below the overflow threshold", FLT_MAX, 1, 0x1p103f - 0x1p80f, 1, FLT_MAX},
    {"the overflow threshold", FLT_MAX, 1, 0x1p103f, 1, INFINITY},
    {"minus the overflow threshold", -FLT_MAX, 1, 0x1p103f, -1, -INFINITY},
    {"2^79 below the threshold", FLT_MAX, 1, 0x1p103f, 1 - 0x1p-24f, FLT_MAX},
    {"a product of 2^256", FLT_MAX, FLT_MAX, 0, 0, INFINITY},
};

TEST(MixingProduct, BuiltCasesGiveTheirSingle) {
    for (const MixingCase& c : mixingCases) {
        EXPECT_EQ(bitsOf(storedMixingProduct(c.lo, c.n, c.ifFrequency, c.m)), bitsOf(c.expected))
            << c.name;
    }
}

TEST(MixingProduct, AnOverflowingStoreIsError6AtItsSite) {
    try {
        storeSingle(sweep::mixingProduct(FLT_MAX, 1, 0x1p103f, 1), Site::rfFrequencyStore);
        ADD_FAILURE() << "the threshold was stored";
    } catch (const FatalError& error) {
        EXPECT_EQ(errorNumberValue(error.errorNumber), 6);
        EXPECT_EQ(error.site, Site::rfFrequencyStore);
    }
}

// Values at the edges of the significand: a carry out of 64 bits, and quotients that need the
// bits beyond the first 64 to round.
TEST(ExtendedArithmetic, RoundingCarriesAndQuotients) {
    const Extended allOnes = Extended::fromInteger(~std::uint64_t{0});
    const Extended two = Extended::fromInteger(2);
    EXPECT_EQ(multiply(allOnes, two), Extended::fromParts(false, ~std::uint64_t{0}, 1));
    // (2^64 - 1)·(2^64 - 1) = 2^128 - 2^65 + 1: the 1 lies far below the last place.
    EXPECT_EQ(multiply(allOnes, allOnes), Extended::fromParts(false, ~std::uint64_t{1}, 64));
    // 2^64 - 1 + 1/2 ties to the even 2^64; 2^64 - 2 + 1/2 ties back to itself.
    EXPECT_EQ(Extended::round(false, (UInt128{~std::uint64_t{0}} << 1) | 1, -1),
              Extended::fromParts(false, 1, 64));
    EXPECT_EQ(Extended::round(false, (UInt128{~std::uint64_t{1}} << 1) | 1, -1),
              Extended::fromParts(false, ~std::uint64_t{1}, 0));
    // 1/3 = 0.0101...: the 65th bit is 1 and more follow, so it rounds up.
    EXPECT_EQ(divide(Extended::fromInteger(1), Extended::fromInteger(3)),
              Extended::fromParts(false, 0xaaaa'aaaa'aaaa'aaab, -65));
    EXPECT_EQ(divide(Extended::fromInteger(2), Extended::fromInteger(3)),
              Extended::fromParts(false, 0xaaaa'aaaa'aaaa'aaab, -64));
    EXPECT_EQ(divide(-Extended::fromInteger(10), Extended::fromInteger(4)),
              -Extended::fromParts(false, 5, -1));
    EXPECT_EQ(divide(-Extended::zero(false), Extended::fromInteger(3)), Extended::zero(true));
}

#if defined(__x86_64__)

// The x87 unit, with its 64-bit significand and precision control at extended (as on every
// x86-64 system), evaluates long double arithmetic exactly as the Single rule asks.
static_assert(std::numeric_limits<long double>::digits == 64);

Extended fromHardware(long double value) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value, sizeof value);
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signAndExponent, bytes + 8, 2);
    const bool negative = (signAndExponent >> 15) != 0;
    if (significand == 0) return Extended::zero(negative);
    return Extended::fromParts(negative, significand, (signAndExponent & 0x7fff) - 16383 - 63);
}

long double toHardware(Extended value) {
    const long double magnitude =
        std::ldexp(static_cast<long double>(value.significand()), value.exponent() - 63);
    return value.negative() ? -magnitude : magnitude;
}

std::string describe(Single lo, Single n, Single ifFrequency, Single m) {
    char text[160];
    std::snprintf(text, sizeof text, "%a * %a + %a * %a", double(lo), double(n),
                  double(ifFrequency), double(m));
    return text;
}

// The 64-bit sum, its Single, and the Single of the short way the sweep takes, against the
// hardware. Returns false on the first mismatch so that a broken build reports one case, not
// millions.
bool sameAsHardware(Single lo, Single n, Single ifFrequency, Single m) {
    const long double hardware =
        static_cast<long double>(lo) * n + static_cast<long double>(ifFrequency) * m;
    const Extended sum = exactSum(double(lo) * n, double(ifFrequency) * m);
    if (sum != fromHardware(hardware)) {
        ADD_FAILURE() << describe(lo, n, ifFrequency, m) << ": " << testing::PrintToString(sum)
                      << " against " << testing::PrintToString(fromHardware(hardware));
        return false;
    }
    const Single stored = static_cast<Single>(hardware);
    for (const Single single : {roundToSingle(sum), sweep::mixingProduct(lo, n, ifFrequency, m)}) {
        if (bitsOf(single) != bitsOf(stored)) {
            ADD_FAILURE() << describe(lo, n, ifFrequency, m) << " stores as " << single << ", not "
                          << stored;
            return false;
        }
    }
    return true;
}

// A random Single: any significand, an exponent from `lowest` to `highest`, either sign.
Single randomSingle(std::mt19937_64& random, int lowest, int highest) {
    const auto significand = static_cast<float>((random() >> 40) | (1u << 23));
    const int exponent = std::uniform_int_distribution<int>(lowest, highest)(random);
    const float value = std::ldexp(significand, exponent - 23);
    return random() & 1 ? -value : value;
}

// The distance from a Single to the midpoint above it: half its unit in the last place,
// subnormals included, 2^103 for the largest.
double halfUlp(Single value) { return std::ldexp(1.0, std::max(std::ilogb(value), -126) - 24); }

// Splits 2^e (e from -150 to 103) into two Singles' exponents, so that a product of two Singles
// can place an offset anywhere, below the subnormals included.
std::pair<int, int> splitExponent(int e) { return {e / 2, e - e / 2}; }

// The sum a + h·(1 + s·2^-j)·(1 + t·2^-i) for the Single a and h = ±half its ulp: on the midpoint
// above or below a, and off it by every combination of 2^-j, 2^-i and 2^-(i+j) of h, that is
// from 2^-1 to 2^-46 of h, in both directions. The offsets below 2^-39 of h are the ones a
// 64-bit significand rounds onto the midpoint or keeps, and a double loses.
TEST(AgainstHardware, MixingProductsOnAndNearMidpoints) {
    std::mt19937_64 random(20261222);
    std::vector<Single> anchors = {
        1 + 0x1p-23f,         FLT_MAX,  -FLT_MAX, 0x1p127f, 0x1p-126f, smallest,
        0x1p-126f - smallest, 16777215, 3};
    while (anchors.size() < 160) anchors.push_back(randomSingle(random, -149, 127));
    for (int i = 0; i < 40; ++i) anchors.push_back(randomSingle(random, -149, -126));  // subnormal
    for (const Single anchor : anchors) {
        const Single half = halfUlp(anchor);
        const auto [ifExponent, mExponent] = splitExponent(std::ilogb(half));
        for (int j = 0; j <= 23; ++j) {
            for (int i = 0; i <= 23; ++i) {
                for (const int direction : {1, -1}) {
                    for (const int s : {1, -1}) {
                        for (const int t : {1, -1}) {
                            const Single ifFrequency =
                                std::ldexp(1 + s * std::ldexp(j ? 1.0f : 0.0f, -j), ifExponent);
                            const Single m =
                                direction *
                                std::ldexp(1 + t * std::ldexp(i ? 1.0f : 0.0f, -i), mExponent);
                            for (const Single n : {1.0f, -1.0f}) {
                                if (!sameAsHardware(anchor, n, ifFrequency, m * n)) return;
                            }
                        }
                    }
                }
            }
        }
    }
}

// Random products of full 24-bit significands over every binade, with sums that cancel, that
// lie far apart (one product only sticky), that overflow, and that fall among the subnormals.
TEST(AgainstHardware, RandomMixingProducts) {
    std::mt19937_64 random(4711);
    const struct {
        const char* name;
        int lowest, highest;
    } ranges[] = {{"every binade", -149, 127},
                  {"close binades", 0, 24},
                  {"around the subnormals", -90, -50},
                  {"around the overflow threshold", 60, 70}};
    for (const auto& range : ranges) {
        SCOPED_TRACE(range.name);
        for (int k = 0; k < 250'000; ++k) {
            const Single lo = randomSingle(random, range.lowest, range.highest);
            const Single n = randomSingle(random, range.lowest, range.highest);
            Single ifFrequency = randomSingle(random, range.lowest, range.highest);
            Single m = randomSingle(random, range.lowest, range.highest);
            // Every fourth: -N·LO to within a few bits, so that the sum cancels.
            if (k % 4 == 0) {
                ifFrequency = -lo * (1 + std::ldexp(float(random() % 8), -20));
                m = n;
            }
            if (!sameAsHardware(lo, n, ifFrequency, m)) return;
        }
    }
}

// Products and quotients of random 64-bit significands, each rounded once; and the rounding to
// a Single of random values from below half the smallest subnormal to beyond the threshold.
TEST(AgainstHardware, ProductsQuotientsAndStores) {
    std::mt19937_64 random(1999);
    const auto randomExtended = [&](int lowest, int highest) {
        const int exponent = std::uniform_int_distribution<int>(lowest, highest)(random);
        std::uint64_t significand = random();
        if (random() % 4 == 0) significand &= ~std::uint64_t{0} << (random() % 64);  // short
        if (random() % 8 == 0) {  // a midpoint between normal Singles
            significand = (significand >> 40 << 40) | std::uint64_t{1} << 39;
        }
        return Extended::fromParts(random() & 1, significand | std::uint64_t{1} << 63,
                                   exponent - 63);
    };
    for (int k = 0; k < 400'000; ++k) {
        const Extended a = randomExtended(-300, 300);
        const Extended b = randomExtended(-300, 300);
        const Extended product = multiply(a, b);
        const Extended quotient = divide(a, b);
        const long double hardwareProduct = toHardware(a) * toHardware(b);
        const long double hardwareQuotient = toHardware(a) / toHardware(b);
        ASSERT_EQ(product, fromHardware(hardwareProduct))
            << testing::PrintToString(a) << " * " << testing::PrintToString(b);
        ASSERT_EQ(quotient, fromHardware(hardwareQuotient))
            << testing::PrintToString(a) << " / " << testing::PrintToString(b);

        const Extended stored = randomExtended(-155, 130);
        ASSERT_EQ(bitsOf(roundToSingle(stored)), bitsOf(static_cast<Single>(toHardware(stored))))
            << testing::PrintToString(stored);
    }
}

// M × 10^A or M ÷ 10^-A for every digit count from 1 to 18, every adjusted exponent from -18 to
// 18, with the point anywhere in the digits, both signs, against the same product or quotient on
// the hardware; then the Single it is stored as.
TEST(AgainstHardware, TypedNumbersWithExactPowers) {
    std::mt19937_64 random(310);
    long double powers[19];
    powers[0] = 1;
    for (int k = 1; k <= 18; ++k) powers[k] = powers[k - 1] * 10;  // exact: 10^18 < 2^64
    for (int digits = 1; digits <= 18; ++digits) {
        for (int adjusted = -18; adjusted <= 18; ++adjusted) {
            for (int sample = 0; sample < 120; ++sample) {
                std::string text = random() & 1 ? "-" : "";
                std::uint64_t mantissa = 0;
                std::string digitText;
                for (int d = 0; d < digits; ++d) {
                    const int digit = static_cast<int>(random() % 10);
                    digitText += char('0' + digit);
                    mantissa = mantissa * 10 + static_cast<std::uint64_t>(digit);
                }
                const int fractionDigits = static_cast<int>(random() % (digits + 1));
                const std::size_t point =
                    digitText.size() - static_cast<std::size_t>(fractionDigits);
                text.append(digitText, 0, point).append(".").append(digitText, point);
                text.append("E").append(std::to_string(adjusted + fractionDigits));

                const long double magnitude =
                    adjusted >= 0 ? static_cast<long double>(mantissa) * powers[adjusted]
                                  : static_cast<long double>(mantissa) / powers[-adjusted];
                const long double hardware = text[0] == '-' ? -magnitude : magnitude;
                const ParsedNumber parsed = parseNumberText(text);
                ASSERT_TRUE(parsed.valid) << text;
                ASSERT_EQ(parsed.value, fromHardware(hardware))
                    << text << ": " << testing::PrintToString(parsed.value);
                ASSERT_EQ(bitsOf(roundToSingle(parsed.value)),
                          bitsOf(static_cast<Single>(hardware)))
                    << text;
            }
        }
    }
}

#endif  // __x86_64__

}  // namespace
}  // namespace core
