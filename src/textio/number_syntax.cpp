#include "textio/number_syntax.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace textio {

namespace {

constexpr char blank = ' ';
constexpr char quotationMark = '"';
constexpr char comma = ',';

// Up to 10^18 the power of ten is formed exactly: 5^18 < 2^42 fits the 64-bit significand.
constexpr int maxExactPowerOfTen = 18;

// Exponent digits may be many (leading zeros included); their value saturates here, far beyond
// any exponent that can be accepted, so a longer text is still judged invalid without overflow.
constexpr int exponentCeiling = 1'000'000;

// log2(10), rounded to the 64-bit significand by the compiler.
constexpr Extended log2Of10 = 3.32192809488736234787031942948939017586483139302458L;

constexpr ParsedNumber notANumber{0.0L, false};

// Reads the item text left to right. Past the end it shows NUL, which continues no number.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    char peek() const { return position_ < text_.size() ? text_[position_] : '\0'; }
    void advance() { ++position_; }

    bool accept(char character) {
        if (peek() != character) return false;
        advance();
        return true;
    }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

bool isDecimalDigit(char character) { return character >= '0' && character <= '9'; }

bool isExponentLetter(char character) {
    return character == 'E' || character == 'e' || character == 'D' || character == 'd';
}

// The digits of the mantissa, integer and fraction digits alike, leading and trailing zeros
// included. At most 18 of them, so the integer they write is below 10^18 < 2^63.
struct Mantissa {
    std::uint64_t integer = 0;
    int digitCount = 0;
    int fractionDigits = 0;
};

// Appends the digit run at the scanner; false when the mantissa grows beyond 18 digits.
bool takeMantissaDigits(Scanner& scanner, Mantissa& mantissa, bool fraction) {
    while (isDecimalDigit(scanner.peek())) {
        if (++mantissa.digitCount > maxNumberDigits) return false;
        mantissa.integer = mantissa.integer * 10 + static_cast<unsigned>(scanner.peek() - '0');
        if (fraction) ++mantissa.fractionDigits;
        scanner.advance();
    }
    return true;
}

// The exponent after its letter: optional sign, then at least one digit. False without a digit.
bool takeExponent(Scanner& scanner, int& exponent) {
    const bool negative = scanner.accept('-');
    if (!negative) scanner.accept('+');
    if (!isDecimalDigit(scanner.peek())) return false;
    int magnitude = 0;
    while (isDecimalDigit(scanner.peek())) {
        const int digit = scanner.peek() - '0';
        magnitude = magnitude >= exponentCeiling ? exponentCeiling : magnitude * 10 + digit;
        scanner.advance();
    }
    exponent = negative ? -magnitude : magnitude;
    return true;
}

// 10^k in extended precision. Up to k = 18 exactly; beyond that from the base-2 logarithm,
// t = k·log2(10), n = floor(t), f = t - n, 10^k = (2^(f/2))² · 2^n, each step rounded to the
// 64-bit significand. That power is not always the nearest to 10^k, and the value of a number
// with such an exponent is defined by it.
Extended powerOfTen(int k) {
    if (k <= maxExactPowerOfTen) {
        Extended power = 1.0L;
        for (int i = 0; i < k; ++i) power *= 10.0L;  // every partial product is exact
        return power;
    }
    const Extended t = static_cast<Extended>(k) * log2Of10;
    const Extended n = std::floor(t);
    const Extended halfPower = std::exp2((t - n) / 2.0L);
    return std::ldexp(halfPower * halfPower, static_cast<int>(n));
}

// M × 10^A, or M ÷ 10^(-A) for a negative A: with an exact power this is one rounding of the
// exact result, since M itself is exact in the 64-bit significand.
Extended scaleByPowerOfTen(std::uint64_t integer, int adjustedExponent) {
    const auto magnitude = static_cast<Extended>(integer);
    if (adjustedExponent >= 0) return magnitude * powerOfTen(adjustedExponent);
    return magnitude / powerOfTen(-adjustedExponent);
}

ParsedNumber parseDecimal(Scanner& scanner) {
    const bool negative = scanner.accept('-');
    if (!negative) scanner.accept('+');

    Mantissa mantissa;
    if (!takeMantissaDigits(scanner, mantissa, false)) return notANumber;
    if (scanner.accept('.') && !takeMantissaDigits(scanner, mantissa, true)) return notANumber;
    if (mantissa.digitCount == 0) return notANumber;

    int exponent = 0;
    const bool hasExponent = isExponentLetter(scanner.peek());
    if (hasExponent) {
        scanner.advance();
        if (!takeExponent(scanner, exponent)) return notANumber;
    }
    const int adjustedExponent = exponent - mantissa.fractionDigits;
    if (hasExponent && std::abs(adjustedExponent) > maxDecimalExponent) return notANumber;

    // Rounding to nearest is symmetric, so scaling the magnitude and then applying the sign is
    // the same as scaling M; it also gives "-0" its negative zero.
    const Extended magnitude = scaleByPowerOfTen(mantissa.integer, adjustedExponent);
    return {negative ? -magnitude : magnitude, true};
}

// The value of a radix digit, or a value no base reaches for any other character.
unsigned radixDigitValue(char character) {
    if (isDecimalDigit(character)) return static_cast<unsigned>(character - '0');
    if (character >= 'A' && character <= 'F') return static_cast<unsigned>(character - 'A' + 10);
    if (character >= 'a' && character <= 'f') return static_cast<unsigned>(character - 'a' + 10);
    return 16;
}

// The base selected after "&". Any other character selects base 8 and stays to be read as the
// first digit.
unsigned takeRadixBase(Scanner& scanner) {
    switch (scanner.peek()) {
        case 'H':
        case 'h': scanner.advance(); return 16;
        case 'O':
        case 'o':
        case 'Q':
        case 'q': scanner.advance(); return 8;
        case 'B':
        case 'b': scanner.advance(); return 2;
        default: return 8;
    }
}

// Called with the scanner after "&". The digits form an unsigned 16-bit value, read as
// two's complement.
ParsedNumber parseRadix(Scanner& scanner) {
    constexpr std::uint32_t largestBits = 0xFFFF;
    const unsigned base = takeRadixBase(scanner);
    std::uint32_t bits = 0;
    int digitCount = 0;
    for (unsigned digit; (digit = radixDigitValue(scanner.peek())) < base; scanner.advance()) {
        bits = bits * base + digit;  // bits was at most 0xFFFF: no wrap
        if (bits > largestBits) return notANumber;
        ++digitCount;
    }
    if (digitCount == 0) return notANumber;
    const auto value = static_cast<std::int16_t>(bits);  // modulo 2^16 since C++20
    return {static_cast<Extended>(value), true};
}

std::string_view skipBlanks(std::string_view line) {
    const std::size_t first = line.find_first_not_of(blank);
    return first == std::string_view::npos ? std::string_view{} : line.substr(first);
}

}  // namespace

ParsedNumber parseNumberText(std::string_view text) {
    Scanner scanner(text);
    if (scanner.accept('&')) return parseRadix(scanner);
    return parseDecimal(scanner);
}

Extended takeNumberItem(std::string_view line) { return parseNumberText(skipBlanks(line)).value; }

std::string takeTextItem(std::string_view line) {
    const std::string_view item = skipBlanks(line);
    if (!item.empty() && item.front() == quotationMark) {
        const std::string_view quoted = item.substr(1);
        return std::string(quoted.substr(0, quoted.find(quotationMark)));
    }
    return std::string(item.substr(0, item.find(comma)));
}

Single roundEnteredNumber(Extended value, Site site) { return storeSingle(value, site); }

}  // namespace textio
