#include "families/number_style.h"

#include <charconv>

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

}  // namespace

std::string shortestSingleText(double value) { return shortestText(static_cast<float>(value)); }

std::string shortestDoubleText(double value) { return shortestText(value); }

std::string shownText(double value, std::string_view fileText, Digits digits) {
    return digits == Digits::file ? std::string(fileText) : shortestSingleText(value);
}

std::string derivedText(double value, Digits digits) {
    return digits == Digits::file ? shortestDoubleText(value) : shortestSingleText(value);
}

}  // namespace families
