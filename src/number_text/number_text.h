// The number text every value is shown in: the sign position, the exact value rounded once to
// 16 significant digits in whole, point or exponent form, and one trailing blank.
// Pure and free of allocation; the screen, the results file and the error report all write it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/single.h"

namespace number_text {

// A number text held in place: at most 24 characters, never on the heap.
class NumberText {
public:
    static constexpr std::size_t capacity = 24;

    std::string_view view() const { return {chars_, size_}; }
    std::size_t size() const { return size_; }

private:
    friend class NumberTextWriter;

    char chars_[capacity] = {};
    std::uint8_t size_ = 0;
};

// The text of `value`: " 10.10000038146973 ", "-.5 ", " 1.000000027256422E+016 ".
// No text when the value is not a number or is infinite.
std::optional<NumberText> formatNumber(core::Single value);

// The text of a whole number such as an error number or a program location, by the same rules:
// its digits between the blank of the sign position and the trailing blank (" 300 ").
NumberText formatNumber(std::uint32_t wholeNumber);

}  // namespace number_text
