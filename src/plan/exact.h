// The planner's numbers: exact rationals, read from a decimal as it is written and written back
// as a decimal, exactly where at most nine decimals hold it, otherwise rounded to 1 Hz (six
// decimals of a MHz) the way the caller asks, so that a rounding always goes the safe way.
#pragma once

#include <boost/multiprecision/cpp_int.hpp>
#include <string>
#include <string_view>
#include <variant>

namespace plan {

// Without expression templates, so that `auto` and `?:` hold values, never pending expressions.
using Exact = boost::multiprecision::number<boost::multiprecision::cpp_rational_backend,
                                            boost::multiprecision::et_off>;

// A decimal of more significant digits than this is refused: a plan's figures are typed.
inline constexpr int mostSignificantDigits = 15;
// Nor may its exponent go beyond this either way, which keeps every figure of a plan small.
inline constexpr int mostExponent = 30;

// The value of a decimal as TOML writes one: an optional sign, digits with an optional point and
// fraction, an optional exponent (e or E, signed); '_' between digits is skipped. The refusal
// says what is wrong with it, to follow "expected a number, ".
std::variant<Exact, std::string> decimalOf(std::string_view text);

// The shortest decimal that reads back as `value` (from std::to_chars), read exactly: the decimal
// a person typed, for a value of at most 15 significant digits that was read into a double.
Exact exactOfDouble(double value);

enum class Rounding { down, up, nearest };

// `value` exactly when at most nine decimals hold it, otherwise rounded to six decimals as
// `rounding` says; no trailing zeros, no point for a whole number, '-' for a negative.
std::string decimalText(const Exact& value, Rounding rounding);

// The value decimalText() writes, as a number.
Exact decimalValue(const Exact& value, Rounding rounding);

double toDouble(const Exact& value);

}  // namespace plan
