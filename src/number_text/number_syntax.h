// The items of a typed line: the number syntax (decimal and "&" radix forms) with its value in
// extended precision, the text item, and the rounding of an entered number to a Single.
// Pure functions of the line's characters; the dialogue that reads the line is prompted_input.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/single.h"

namespace number_text {

inline constexpr int maxNumberDigits = 18;
inline constexpr int maxDecimalExponent = 306;

struct ParsedNumber {
    core::Extended value;  // +0 when not valid
    bool valid;
};

// A typed number as the decimal it writes: sign · digits · 10^exponent, the digits as typed,
// trailing zeros included (at most 18 of them, and |exponent| at most maxDecimalExponent); a
// number in another base as its 16-bit value, with exponent 0.
struct TypedDecimal {
    bool negative = false;
    std::uint64_t digits = 0;
    int exponent = 0;
};

// The value typing the decimal gives: digits · 10^exponent rounded once to 64 bits, with its
// sign ("-0" is a negative zero).
core::Extended decimalValue(const TypedDecimal& decimal);

// The decimal of the number after the leading blanks of `line`; 0 when it is not a number.
TypedDecimal takeDecimalItem(std::string_view line);

// Reads one number from the start of `text` (no blanks skipped) and stops at the first character
// that cannot continue it; what follows is no concern of the number.
ParsedNumber parseNumberText(std::string_view text);

// The value of the number after the leading blanks of `line`; 0 when it is not a number.
core::Extended takeNumberItem(std::string_view line);

// The first text item of `line`: quoted up to the next quotation mark, or else up to the first
// comma, trailing blanks kept.
std::string takeTextItem(std::string_view line);

// The nearest Single, ties to even; ErrorNumber::overflow at `site` when the value is beyond the
// Single range.
core::Single roundEnteredNumber(core::Extended value, core::Site site);

}  // namespace number_text
