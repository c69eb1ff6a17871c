/*
 * Cuts a line into words in one pass that moves a byte offset and a character column together. The
 * words are views into the caller's line, so its characters must outlive them.
 */
#include "core/table_words.h"

namespace core {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A character's first byte: any but a continuation byte of UTF-8.
bool startsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }

}  // namespace

std::vector<TableWord> tableWords(std::string_view line) {
    std::vector<TableWord> words;
    std::size_t column = 1;
    std::size_t at = 0;
    const auto advance = [&] {
        // A two-byte character such as é moves `at` by two but `column` by one.
        if (startsCharacter(line[at])) ++column;
        ++at;
    };
    while (at < line.size() && line[at] != '#') {
        if (isBlank(line[at])) {
            advance();
            continue;
        }
        const std::size_t start = at, startColumn = column;
        while (at < line.size() && !isBlank(line[at]) && line[at] != '#') advance();
        words.push_back({line.substr(start, at - start), startColumn});
    }
    return words;
}

std::size_t endColumnOf(std::string_view line) {
    std::size_t column = 1;
    // Without a '#' find gives npos and the whole line counts.
    for (const char c : line.substr(0, line.find('#'))) {
        if (startsCharacter(c)) ++column;
    }
    return column;
}

}  // namespace core
