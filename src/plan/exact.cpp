/*
 * Turns decimal text into exact rationals and rationals back into decimal text. Reading goes
 * through readDecimal, which gathers the digits into one integer and scales it by a power of ten;
 * decimalOf applies the limits on digits and exponent, exactOfDouble does not. Writing tries nine
 * decimals first and falls back to rounded units of the sixth, and decimalValue and decimalText
 * share both steps so that number and text agree.
 */
#include "plan/exact.h"

#include <array>
#include <cctype>
#include <charconv>
#include <string>

namespace plan {

namespace {

using boost::multiprecision::cpp_int;

// An exponent of 0 or below gives 1, so callers negate a negative scale and divide instead.
cpp_int powerOfTen(int exponent) {
    cpp_int power = 1;
    for (int i = 0; i < exponent; ++i) power *= 10;
    return power;
}

// std::isdigit is undefined for a negative char, such as a byte of UTF-8 text may be, hence the
// cast.
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The digits of a run, '_' skipped; false when the run holds anything else or no digit.
bool takeDigits(std::string_view run, std::string& digits) {
    // Tells a run with digits from an empty one or one of underscores alone, which is why "5." and
    // ".5" are both refused. After a refusal `digits` may hold part of the run.
    bool any = false;
    for (const char c : run) {
        if (c == '_') continue;
        if (!isDigit(c)) return false;
        digits += c;
        any = true;
    }
    return any;
}

// Zeros at either end do not count, even those before the point: "00120" has 2 significant digits,
// and all zeros have 0.
int significantDigits(const std::string& digits) {
    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos) return 0;
    const auto last = digits.find_last_not_of('0');
    return static_cast<int>(last - first + 1);
}

// floor(value) for the rounding below; cpp_int's division truncates toward zero.
cpp_int floorOf(const Exact& value) {
    const cpp_int n = boost::multiprecision::numerator(value);
    const cpp_int d = boost::multiprecision::denominator(value);
    cpp_int quotient = n / d;
    // For -7/2 the division gives -3, and -3 * 2 is not -7, so the floor is -4.
    if (n < 0 && quotient * d != n) quotient -= 1;
    return quotient;
}

// The rational is held in lowest terms, so a whole number has the denominator 1.
bool isWhole(const Exact& value) { return boost::multiprecision::denominator(value) == 1; }

// The decimal of units of 10^-decimals, trailing zeros dropped.
std::string scaledText(const cpp_int& units, int decimals) {
    const bool negative = units < 0;
    std::string digits = (negative ? cpp_int(-units) : units).str();
    // Pads so that at least one digit stands before the point: 5 units at 6 decimals become
    // "0000005", split into "0" and "000005".
    if (static_cast<int>(digits.size()) <= decimals) {
        digits.insert(0, static_cast<std::size_t>(decimals + 1) - digits.size(), '0');
    }
    std::string whole = digits.substr(0, digits.size() - static_cast<std::size_t>(decimals));
    std::string fraction = digits.substr(whole.size());
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    // The sign follows the units, so a small negative value rounded to 0 units is written "0", not
    // "-0".
    std::string text = negative ? "-" : "";
    text += whole;
    if (!fraction.empty()) text += "." + fraction;
    return text;
}

constexpr int exactDecimals = 9;
constexpr int roundedDecimals = 6;

// Rounding up is the floor of the negated value, negated again: 2.1 gives -floor(-2.1) = 3.
// Nearest sends a half upward, so 2.5 gives 3 and -2.5 gives -2.
cpp_int roundedUnits(const Exact& scaled, Rounding rounding) {
    switch (rounding) {
        case Rounding::down: return floorOf(scaled);
        case Rounding::up: return -floorOf(-scaled);
        case Rounding::nearest: break;
    }
    return floorOf(scaled + Exact(1, 2));
}

// decimalOf(), its limits on the digits and the exponent kept or not.
std::variant<Exact, std::string> readDecimal(std::string_view text, bool limited) {
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int exponent = 0;
    // The exponent is cut off first, so that the rest holds only digits and a point.
    if (const auto e = text.find_first_of("eE"); e != std::string_view::npos) {
        std::string exponentDigits;
        std::string_view run = text.substr(e + 1);
        const bool exponentNegative = !run.empty() && run[0] == '-';
        if (!run.empty() && (run[0] == '+' || run[0] == '-')) run.remove_prefix(1);
        if (!takeDigits(run, exponentDigits)) return std::string("a decimal such as 433.92");
        // The length is tested before std::stoi, which keeps the number within an int even with
        // the limits off.
        if (exponentDigits.size() > 4 || (limited && std::stoi(exponentDigits) > mostExponent)) {
            return "an exponent of at most " + std::to_string(mostExponent) + " either way";
        }
        exponent = std::stoi(exponentDigits) * (exponentNegative ? -1 : 1);
        text = text.substr(0, e);
    }
    std::string digits;
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    if (!takeDigits(whole, digits)) return std::string("a decimal such as 433.92");
    int decimals = 0;
    if (point != std::string_view::npos) {
        // Both parts go into one string, so the growth counts the decimals without underscores:
        // "433.92" gives "43392" and 2.
        const std::size_t before = digits.size();
        if (!takeDigits(text.substr(point + 1), digits)) {
            return std::string("a decimal such as 433.92");
        }
        decimals = static_cast<int>(digits.size() - before);
    }
    if (limited && significantDigits(digits) > mostSignificantDigits) {
        return "at most " + std::to_string(mostSignificantDigits) + " significant digits";
    }
    // cpp_int reads a leading 0 as octal.
    const auto first = digits.find_first_not_of('0');
    Exact value{cpp_int(first == std::string::npos ? std::string("0") : digits.substr(first))};
    // For "1.5e3" the digits are 15, the exponent 3 and the decimals 1, so 15 is multiplied by
    // 10^2.
    const int scale = exponent - decimals;
    if (scale >= 0) {
        value *= powerOfTen(scale);
    } else {
        value /= powerOfTen(-scale);
    }
    return negative ? Exact(-value) : value;
}

}  // namespace

std::variant<Exact, std::string> decimalOf(std::string_view text) {
    return readDecimal(text, true);
}

Exact exactOfDouble(double value) {
    // The longest shortest form of a double takes 24 characters, so 32 are enough.
    std::array<char, 32> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    // A finite double's shortest digits always read; the caller gives no other.
    const std::string_view digits(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    // The limits are off because a double may need 17 digits or an exponent such as 300. A refusal
    // here would make std::get throw.
    return error == std::errc{} ? std::get<Exact>(readDecimal(digits, false)) : Exact(0);
}

Exact decimalValue(const Exact& value, Rounding rounding) {
    // 1/8 is whole in units of 10^-9 and returned as it is; 1/3 is not, and rounded up becomes
    // 333334/10^6. This test must stay the same as in decimalText.
    if (isWhole(value * powerOfTen(exactDecimals))) return value;
    return Exact(roundedUnits(value * powerOfTen(roundedDecimals), rounding)) /
           powerOfTen(roundedDecimals);
}

std::string decimalText(const Exact& value, Rounding rounding) {
    const Exact scaled = value * powerOfTen(exactDecimals);
    // Being whole, the scaled value's numerator is the count of units of 10^-9: 433.92 gives
    // 433920000000, whose trailing zeros scaledText drops.
    if (isWhole(scaled)) return scaledText(boost::multiprecision::numerator(scaled), exactDecimals);
    return scaledText(roundedUnits(value * powerOfTen(roundedDecimals), rounding), roundedDecimals);
}

double toDouble(const Exact& value) { return value.convert_to<double>(); }

}  // namespace plan
