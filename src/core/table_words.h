// The words of one line of a small text table (a data sheet's spur table, a filter's response),
// up to a '#' that starts a comment, each with the column it starts at, so that a refusal can
// point at the word it refuses; blanks are spaces, tabs and a carriage return.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace core {

struct TableWord {
    std::string_view text;
    std::size_t column = 1;  // from 1, counting characters, not the bytes of UTF-8
};

std::vector<TableWord> tableWords(std::string_view line);

// The column just after the line's last character before a comment: where a missing word goes.
std::size_t endColumnOf(std::string_view line);

}  // namespace core
