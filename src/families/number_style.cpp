#include "families/number_style.h"

#include <charconv>
#include <cmath>

namespace families {

namespace {

// std::to_chars without a precision gives the shortest text that reads back as the same value
// of the argument's type (C++17), in fixed or exponent form, whichever is shorter.
template <typename Value>
std::string shortestText(Value value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value + Value{0});
    return std::string(text, result.ptr);
}

// Every decimal digit of a double: it is a finite binary fraction, m / 2^k, whose decimal has
// exactly k digits after the point; to_chars with that precision rounds nothing (C++17 asks it
// for the exact value correctly rounded).
std::string exactDoubleText(double value) {
    value += 0.0;  // -0 shows as 0, as the shortest text does
    int binaryPlaces = 0;
    while (std::ldexp(value, binaryPlaces) != std::trunc(std::ldexp(value, binaryPlaces))) {
        ++binaryPlaces;
    }
    // A double has at most 309 digits before the point and 1074 after it.
    char text[1400];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, binaryPlaces);
    return std::string(text, result.ptr);
}

}  // namespace

std::string shortestSingleText(double value) { return shortestText(static_cast<float>(value)); }

std::string shortestDoubleText(double value) { return shortestText(value); }

std::string shownText(double value, std::string_view fileText, Digits digits) {
    return digits == Digits::file ? std::string(fileText) : shortestSingleText(value);
}

std::string derivedText(double value, Digits digits) {
    return digits == Digits::file ? exactDoubleText(value) : shortestSingleText(value);
}

}  // namespace families
