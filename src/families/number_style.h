// How spurchart shows a number: the shortest decimal that reads back as the same Single, or the
// file's own 16-digit text; and the shortest text of a value that is no Single, such as the
// exact difference of two of them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace families {

enum class Digits : std::uint8_t {
    shortest,  // "0.6" for the Single the file writes as .6000000238418579
    file,      // the file's own text, as the search wrote it
};

// The shortest decimal that reads back as the Single nearest `value`: "0.6", "434.59912",
// "1e+16"; "0" for either zero.
std::string shortestSingleText(double value);

// The shortest decimal that reads back as the same double: "0.20001220703125"; "0" for either
// zero.
std::string shortestDoubleText(double value);

// A number of the file as `digits` shows it: its own text, or the shortest of its Single.
std::string shownText(double value, std::string_view fileText, Digits digits);

// A value derived from the file's numbers (a difference, an order): the shortest text of its
// Single, or with the file's digits every digit of the double.
std::string derivedText(double value, Digits digits);

}  // namespace families
