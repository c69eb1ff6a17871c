#include "number_text/number_text.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstring>

namespace number_text {

using core::Single;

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

// 10^16 = 2^16 · 5^16 with 5^16 < 2^53: exact in a double, as every Single is.
constexpr double tenToThe16 = 1e16;

// The value rounded once to 16 significant digits d1 … d16, about d1.d2…d16 · 10^exponent.
struct SixteenDigits {
    char digits[16];
    int exponent;
};

// std::to_chars with a precision rounds the exact binary value once, an exact half to the even
// digit, whatever the shortest round-trip text would be; a Single widens to a double exactly.
// Its scientific text is "d.ddddddddddddddde±XX" (at least two exponent digits).
SixteenDigits roundToSixteenDigits(Single magnitude) {
    char text[32];
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, static_cast<double>(magnitude),
                      std::chars_format::scientific, 15);
    assert(error == std::errc{} && end - text >= 21 && text[1] == '.' && text[17] == 'e');
    SixteenDigits rounded{};
    rounded.digits[0] = text[0];
    std::memcpy(rounded.digits + 1, text + 2, 15);
    // The exponent's sign at 18, its digits from 19 on.
    (void)std::from_chars(text + 19, end, rounded.exponent);
    if (text[18] == '-') rounded.exponent = -rounded.exponent;
    return rounded;
}

// The digits of a whole number, without leading zeros ("0" for zero).
void writeWholeForm(NumberTextWriter& writer, std::uint64_t whole) {
    char digits[20];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, whole);
    assert(error == std::errc{});
    writer.put(digits, static_cast<std::size_t>(end - digits));
}

// "E", the exponent's sign always, and three digits.
void writeExponent(NumberTextWriter& writer, int exponent) {
    writer.put('E');
    writer.put(exponent < 0 ? '-' : '+');
    const auto magnitude = static_cast<unsigned>(std::abs(exponent));
    writer.put(static_cast<char>('0' + magnitude / 100));
    writer.put(static_cast<char>('0' + magnitude / 10 % 10));
    writer.put(static_cast<char>('0' + magnitude % 10));
}

// The point form (1 ≤ a < 10^16: exponent + 1 digits before the point; 0.1 ≤ a < 1: none) or
// the exponent form (one digit before the point), then the zeros that end the digits after the
// point removed, and the point with them when no digit is left.
void writeRoundedForm(NumberTextWriter& writer, const SixteenDigits& rounded) {
    const char* digits = rounded.digits;
    const bool exponentForm = rounded.exponent >= 16 || rounded.exponent <= -2;
    const auto beforePoint = static_cast<std::size_t>(exponentForm ? 1 : rounded.exponent + 1);
    writer.put(digits, beforePoint);
    std::size_t end = 16;
    while (end > beforePoint && digits[end - 1] == '0') --end;
    if (end > beforePoint) {
        writer.put('.');
        writer.put(digits + beforePoint, end - beforePoint);
    }
    if (exponentForm) writeExponent(writer, rounded.exponent);
}

}  // namespace

// Both build the text where the caller receives it, so that it is never copied.
std::optional<NumberText> formatNumber(Single value) {
    std::optional<NumberText> text;
    if (!std::isfinite(value)) return text;
    NumberTextWriter writer(text.emplace());
    // Negative zero is not below zero and keeps the blank.
    writer.put(value < 0 ? '-' : ' ');
    const Single magnitude = std::fabs(value);
    if (magnitude == 0) {
        writer.put('0');
    } else if (magnitude < tenToThe16 && std::trunc(magnitude) == magnitude) {
        // Every whole Single below 10^16 shows all its digits, exactly.
        writeWholeForm(writer, static_cast<std::uint64_t>(magnitude));
    } else {
        writeRoundedForm(writer, roundToSixteenDigits(magnitude));
    }
    writer.finish();
    return text;
}

NumberText formatNumber(std::uint32_t wholeNumber) {
    NumberText text;
    NumberTextWriter writer(text);
    writer.put(' ');
    writeWholeForm(writer, wholeNumber);
    writer.finish();
    return text;
}

}  // namespace number_text
