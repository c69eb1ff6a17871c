// The results file's lines, defined once for the program that writes them and the one that
// reads them: line 1 the column headings, line 2 a lone separator, then one line of five number
// texts a hit, every field after a separator and every line ended by CR LF.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace core {

inline constexpr std::string_view fieldSeparator = "\t";
inline constexpr std::string_view lineEnd = "\r\n";

inline constexpr std::size_t columnCount = 5;

// The columns in file order: each heading and, index for index, the field it shows of a hit
// record with the sweep state's field names (the sweep's own, the chart reader's).
inline constexpr std::array<std::string_view, columnCount> columnHeadings = {
    "M(IF)", "N(LO)", "IF", "LO", "RF",
};
template <class Hit>
inline constexpr std::array columnFields = {&Hit::ifHarmonic, &Hit::loHarmonic, &Hit::ifFrequency,
                                            &Hit::loFrequency, &Hit::rfFrequency};

// Line 1 without its line end: each heading after a separator.
const std::string& headingLine();

// Line 2 without its line end.
inline constexpr std::string_view loneSeparatorLine = fieldSeparator;

}  // namespace core
