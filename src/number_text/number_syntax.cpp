#include "number_text/number_syntax.h"

#include <cstdint>
#include <cstdlib>
#include <optional>

#include "core/power_of_ten.h"

namespace number_text {

using core::ErrorNumber;
using core::Extended;
using core::largestPowerOfTen;
using core::powerOfTen;
using core::Single;
using core::Site;

namespace {

constexpr char blank = ' ';
constexpr char quotationMark = '"';
constexpr char comma = ',';

// Exponent digits may be many (leading zeros included); their value saturates here, far beyond
// any exponent that can be accepted, so a longer text is still judged invalid without overflow.
constexpr int exponentCeiling = 1'000'000;

static_assert(maxDecimalExponent <= largestPowerOfTen, "every accepted exponent has its power");

constexpr ParsedNumber notANumber{Extended::zero(false), false};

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

// M × 10^A, or M ÷ 10^(-A) for a negative A, rounded once to 64 bits. M itself is exact in 64
// bits, and so is the power up to 10^18; beyond that the power is the one formed from the base-2
// logarithm, which is not always the nearest to 10^k, and the value of a number with such an
// exponent is defined by it.
Extended scaleByPowerOfTen(std::uint64_t integer, int adjustedExponent) {
    const Extended magnitude = Extended::fromInteger(integer);
    if (adjustedExponent >= 0) return multiply(magnitude, powerOfTen(adjustedExponent));
    return divide(magnitude, powerOfTen(-adjustedExponent));
}

std::optional<TypedDecimal> readDecimal(Scanner& scanner) {
    const bool negative = scanner.accept('-');
    if (!negative) scanner.accept('+');

    Mantissa mantissa;
    if (!takeMantissaDigits(scanner, mantissa, false)) return std::nullopt;
    if (scanner.accept('.') && !takeMantissaDigits(scanner, mantissa, true)) return std::nullopt;
    if (mantissa.digitCount == 0) return std::nullopt;

    int exponent = 0;
    const bool hasExponent = isExponentLetter(scanner.peek());
    if (hasExponent) {
        scanner.advance();
        if (!takeExponent(scanner, exponent)) return std::nullopt;
    }
    const int adjustedExponent = exponent - mantissa.fractionDigits;
    if (hasExponent && std::abs(adjustedExponent) > maxDecimalExponent) return std::nullopt;
    return TypedDecimal{negative, mantissa.integer, adjustedExponent};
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
std::optional<TypedDecimal> readRadix(Scanner& scanner) {
    constexpr std::uint32_t largestBits = 0xFFFF;
    const unsigned base = takeRadixBase(scanner);
    std::uint32_t bits = 0;
    int digitCount = 0;
    for (unsigned digit; (digit = radixDigitValue(scanner.peek())) < base; scanner.advance()) {
        bits = bits * base + digit;  // bits was at most 0xFFFF: no wrap
        if (bits > largestBits) return std::nullopt;
        ++digitCount;
    }
    if (digitCount == 0) return std::nullopt;
    const auto value = static_cast<std::int16_t>(bits);  // modulo 2^16 since C++20
    return TypedDecimal{value < 0, static_cast<std::uint64_t>(std::abs(value)), 0};
}

std::optional<TypedDecimal> readNumber(std::string_view text) {
    Scanner scanner(text);
    if (scanner.accept('&')) return readRadix(scanner);
    return readDecimal(scanner);
}

std::string_view skipBlanks(std::string_view line) {
    const std::size_t first = line.find_first_not_of(blank);
    return first == std::string_view::npos ? std::string_view{} : line.substr(first);
}

}  // namespace

// Rounding to nearest is symmetric, so scaling the magnitude and then applying the sign is the
// same as scaling the signed digits; it also gives "-0" its negative zero.
Extended decimalValue(const TypedDecimal& decimal) {
    const Extended magnitude = scaleByPowerOfTen(decimal.digits, decimal.exponent);
    return decimal.negative ? -magnitude : magnitude;
}

TypedDecimal takeDecimalItem(std::string_view line) {
    return readNumber(skipBlanks(line)).value_or(TypedDecimal{});
}

ParsedNumber parseNumberText(std::string_view text) {
    const std::optional<TypedDecimal> decimal = readNumber(text);
    if (!decimal) return notANumber;
    return {decimalValue(*decimal), true};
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

}  // namespace number_text
