// A small table's line cut into words: blanks of every kind between them, a comment cut off with
// or without a blank before it, and each word's column and the line's end counted in characters,
// so that a refusal points where an editor shows the cursor.
#include "core/table_words.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace core {
namespace {

TEST(TableWords, CutsALineIntoWordsWithTheirColumnsInCharacters) {
    using Words = std::vector<std::pair<std::string, std::size_t>>;
    const struct {
        const char* name;
        std::string line;
        Words words;
        std::size_t end;
    } cases[] = {
        {"empty", "", {}, 1},
        {"blanks only", " \t\r", {}, 4},
        {"words between blanks", " 1\t-30  x\r", {{"1", 2}, {"-30", 4}, {"x", 9}}, 11},
        {"a comment after a blank", "2 0 # note", {{"2", 1}, {"0", 3}}, 5},
        {"a comment right after a word", "2#x", {{"2", 1}}, 2},
        {"a whole line of comment", "# M\\N 0 1", {}, 1},
        {"UTF-8 counted whole",
         "\u2212"
         "62 \u00b1 5",
         {{"\u2212"
           "62",
           1},
          {"\u00b1", 5},
          {"5", 7}},
         8},
    };
    for (const auto& c : cases) {
        Words words;
        for (const TableWord& word : tableWords(c.line)) words.emplace_back(word.text, word.column);
        EXPECT_EQ(words, c.words) << c.name;
        EXPECT_EQ(endColumnOf(c.line), c.end) << c.name;
    }
}

}  // namespace
}  // namespace core
