#include "textio/number_text.h"

#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace textio {

// Fills one NumberText piece by piece, in place; the only code that touches its buffer. The
// length is kept here and stored once, as every character store could alias a stored length.
class NumberTextWriter {
public:
    explicit NumberTextWriter(NumberText& text) : text_(text) {}

    void put(char c) { text_.chars_[size_++] = c; }

    void put(const char* chars, std::size_t count) {
        std::memcpy(text_.chars_ + size_, chars, count);
        size_ += count;
    }

    // The trailing blank, and the length stored.
    void finish() {
        put(' ');
        text_.size_ = static_cast<std::uint8_t>(size_);
    }

private:
    NumberText& text_;
    std::size_t size_ = 0;
};

namespace {

__extension__ typedef unsigned __int128 UInt128;

constexpr std::uint64_t tenToThe16 = 10'000'000'000'000'000;

// A finite magnitude held exactly: significand · 2^exponent. From a Single the significand is
// below 2^24 and the exponent from -149 to 104; a whole number below 2^32 has exponent 0.
struct ExactMagnitude {
    std::uint64_t significand;
    int exponent;
};

ExactMagnitude magnitudeOf(Single value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t fraction = bits & 0x7F'FFFF;
    const auto biasedExponent = static_cast<int>(bits >> 23 & 0xFF);
    // Subnormals (and zero) have no hidden bit and share the exponent of the smallest normals.
    if (biasedExponent == 0) return {fraction, -149};
    return {fraction | 0x80'0000, biasedExponent - 150};
}

// The magnitude as an integer when it is a whole number below 10^16; its digits are then shown
// exactly. Needs a nonzero significand.
std::optional<std::uint64_t> wholeBelowTenToThe16(ExactMagnitude a) {
    if (a.exponent >= 0) {
        // m · 2^e < 10^16 exactly when m ≤ (10^16 - 1) / 2^e; 2^54 alone is beyond 10^16.
        if (a.exponent >= 54 || a.significand > (tenToThe16 - 1) >> a.exponent) {
            return std::nullopt;
        }
        return a.significand << a.exponent;
    }
    // Whole exactly when every bit below the binary point is zero.
    if (std::countr_zero(a.significand) < -a.exponent) return std::nullopt;
    return a.significand >> -a.exponent;
}

// 192 bits, least significant word first: room for m · 5^s with m < 2^24 and s ≤ 60.
struct Wide {
    std::array<std::uint64_t, 3> words{};
};

// x · factor for a factor below 2^32; the callers' products stay below 2^192.
constexpr Wide times(const Wide& x, std::uint64_t factor) {
    Wide product;
    UInt128 carry = 0;
    for (std::size_t i = 0; i < product.words.size(); ++i) {
        const UInt128 partial = UInt128{x.words[i]} * factor + carry;
        product.words[i] = static_cast<std::uint64_t>(partial);
        carry = partial >> 64;
    }
    return product;
}

// 5^0 … 5^60: scaling 2^-149 up to 16 digits takes 10^60, and scaling the largest Single down
// takes 10^23 (5^23 < 2^54 lies in the first word).
constexpr int largestPowerOfFive = 60;
constexpr auto powersOfFive = [] {
    std::array<Wide, largestPowerOfFive + 1> powers{};
    powers[0].words[0] = 1;
    for (std::size_t s = 1; s < powers.size(); ++s) powers[s] = times(powers[s - 1], 5);
    return powers;
}();

// a / 10^t as its whole part and the rest measured against one half.
struct Quotient {
    std::uint64_t whole;
    int restAgainstHalf;  // -1 below a half (a zero rest included), 0 exactly a half, +1 above
};

// t ≥ 1: a / 10^t = m · 2^(e-t) / 5^t. Then a ≥ 10^16 > 2^53, so e ≥ 30, and
// t ≤ log10(a) - 15 < 0.302 · (e + 24) - 15 keeps e - t positive: the numerator is an integer,
// at most a < 2^128. The division is exact integer arithmetic, and as 5^t is odd the rest is
// never exactly a half.
Quotient scaleDown(ExactMagnitude a, int t) {
    assert(t >= 1 && t <= 23 && a.exponent > t);
    const UInt128 numerator = UInt128{a.significand} << (a.exponent - t);
    const std::uint64_t divisor = powersOfFive[static_cast<std::size_t>(t)].words[0];
    const auto rest = static_cast<std::uint64_t>(numerator % divisor);
    return {static_cast<std::uint64_t>(numerator / divisor), 2 * rest < divisor ? -1 : 1};
}

// The low `shift` bits of x dropped, 1 ≤ shift ≤ 127, and told against half of 2^shift.
// The whole part must be below 2^64.
Quotient shiftedRight(const Wide& x, int shift) {
    assert(shift >= 1 && shift <= 127);
    const UInt128 low = UInt128{x.words[1]} << 64 | x.words[0];
    const UInt128 high = UInt128{x.words[2]} << (128 - shift);
    const UInt128 half = UInt128{1} << (shift - 1);
    const UInt128 rest = low & (2 * half - 1);
    return {static_cast<std::uint64_t>(low >> shift | high),
            rest < half ? -1 : (rest == half ? 0 : 1)};
}

// t ≤ 0: a · 10^s = m · 5^s · 2^(e+s) with s = -t. The product m · 5^s is exact in 192 bits
// (below 2^24 · 5^60 < 2^164) and the power of two is a shift, exact as well; the bits it drops
// are the rest. The quotient lies from 10^15 up to 10^17 (the guess of t is right or one short),
// which bounds the shift by 114 and the whole part by 2^57.
Quotient scaleUp(ExactMagnitude a, int t) {
    assert(t <= 0 && -t <= largestPowerOfFive);
    const int s = -t;
    const Wide product = times(powersOfFive[static_cast<std::size_t>(s)], a.significand);
    const int shift = a.exponent + s;
    // A whole quotient is below 10^17, so the product lies in its first word.
    if (shift >= 0) return {product.words[0] << shift, -1};
    return shiftedRight(product, -shift);
}

// a / 10^t, exactly.
Quotient scaled(ExactMagnitude a, int t) { return t >= 1 ? scaleDown(a, t) : scaleUp(a, t); }

std::uint64_t roundHalfEven(Quotient q) {
    const bool up = q.restAgainstHalf > 0 || (q.restAgainstHalf == 0 && (q.whole & 1) != 0);
    return q.whole + (up ? 1 : 0);
}

// The first guess at floor(log10 a), from b = floor(log2 a): as a < 2^(b+1), floor(log10 a) is
// floor(b · log10 2) or one more. (b · 78913) >> 18 is floor(b · log10 2) for every b from -149
// to 127, the range of a Single (each binade's first value is among the tests).
int decimalExponentGuess(ExactMagnitude a) {
    const int b = static_cast<int>(std::bit_width(a.significand)) - 1 + a.exponent;
    return (b * 78913) >> 18;
}

// a ≈ digits · 10^t with 10^15 ≤ digits < 10^16.
struct SixteenDigits {
    std::uint64_t digits;
    int t;
};

// Rounds the exact value once to 16 significant digits, an exact half to the even digit. Every
// step is integer arithmetic on m and e that loses nothing (products that fit, a shift whose
// dropped bits are kept as the rest, a division with its remainder), so the digits are exactly
// those of a / 10^t rounded once, over the whole range of a Single, subnormals included:
// 1. Guess t from the binary exponent.
// 2. Divide exactly by 10^t; a whole part from 10^16 up means the guess was one short.
// 3. Round the whole part by the rest.
SixteenDigits roundToSixteenDigits(ExactMagnitude a) {
    assert(a.significand < (std::uint64_t{1} << 24));
    int t = decimalExponentGuess(a) - 15;
    Quotient q = scaled(a, t);
    if (q.whole >= tenToThe16) q = scaled(a, ++t);
    const std::uint64_t digits = roundHalfEven(q);
    // No Single lies within half a unit in the 16th digit below a power of ten (the nearest is
    // about 1.8·10^-10 away, relatively), so rounding never carries into a 17th digit.
    assert(digits < tenToThe16);
    return {digits, t};
}

constexpr auto digitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

void writeTwoDigits(std::uint32_t n, char* out) { std::memcpy(out, &digitPairs[2 * n], 2); }

// Halving the digit count at each level keeps the chain of divisions short.
void writeFourDigits(std::uint32_t n, char* out) {
    writeTwoDigits(n / 100, out);
    writeTwoDigits(n % 100, out + 2);
}

// The eight digits of n < 10^8, leading zeros included.
void writeEightDigits(std::uint32_t n, char* out) {
    writeFourDigits(n / 10'000, out);
    writeFourDigits(n % 10'000, out + 4);
}

// The sixteen digits of n < 10^16, leading zeros included.
void writeSixteenDigits(std::uint64_t n, char* out) {
    writeEightDigits(static_cast<std::uint32_t>(n / 100'000'000), out);
    writeEightDigits(static_cast<std::uint32_t>(n % 100'000'000), out + 8);
}

// The digits of a whole number from 1 up, without leading zeros.
void writeWholeForm(NumberTextWriter& writer, std::uint64_t whole) {
    char digits[16];
    writeSixteenDigits(whole, digits);
    std::size_t first = 0;
    while (digits[first] == '0') ++first;
    writer.put(digits + first, 16 - first);
}

// "E", the exponent's sign always, and three digits.
void writeExponent(NumberTextWriter& writer, int exponent) {
    writer.put('E');
    writer.put(exponent < 0 ? '-' : '+');
    const auto magnitude = static_cast<std::uint32_t>(std::abs(exponent));
    writer.put(static_cast<char>('0' + magnitude / 100));
    char lastTwo[2];
    writeTwoDigits(magnitude % 100, lastTwo);
    writer.put(lastTwo, 2);
}

// The point form (1 ≤ a < 10^16: 16 + t digits before the point; 0.1 ≤ a < 1: none) or the
// exponent form (one digit before the point, exponent t + 15), then the zeros that end the
// digits after the point removed, and the point with them when no digit is left.
void writeRoundedForm(NumberTextWriter& writer, SixteenDigits rounded) {
    char digits[16];
    writeSixteenDigits(rounded.digits, digits);
    const bool exponentForm = rounded.t >= 1 || rounded.t <= -17;
    const auto beforePoint = static_cast<std::size_t>(exponentForm ? 1 : 16 + rounded.t);
    writer.put(digits, beforePoint);
    std::size_t end = 16;
    while (end > beforePoint && digits[end - 1] == '0') --end;
    if (end > beforePoint) {
        writer.put('.');
        writer.put(digits + beforePoint, end - beforePoint);
    }
    if (exponentForm) writeExponent(writer, rounded.t + 15);
}

// The sign position, the body and the trailing blank, written into `text`.
void formatMagnitude(bool negative, ExactMagnitude a, NumberText& text) {
    NumberTextWriter writer(text);
    writer.put(negative ? '-' : ' ');
    if (a.significand == 0) {
        writer.put('0');
    } else if (const auto whole = wholeBelowTenToThe16(a)) {
        writeWholeForm(writer, *whole);
    } else {
        writeRoundedForm(writer, roundToSixteenDigits(a));
    }
    writer.finish();
}

}  // namespace

// Both build the text where the caller receives it, so that it is never copied.
std::optional<NumberText> formatNumber(Single value) {
    std::optional<NumberText> text;
    if (!std::isfinite(value)) return text;
    // Negative zero is not below zero and keeps the blank.
    formatMagnitude(value < 0, magnitudeOf(value), text.emplace());
    return text;
}

NumberText formatNumber(std::uint32_t wholeNumber) {
    NumberText text;
    formatMagnitude(false, {wholeNumber, 0}, text);
    return text;
}

}  // namespace textio
