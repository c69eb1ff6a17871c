// The hover points' flat stores: each family's list of entries in the order they came
// among others' interleaved, across many blocks and anew after clearing; and texts read back
// whole where they lie across the arena's blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page/family_lists.h"
#include "page/text_arena.h"

namespace page {
namespace {

std::vector<std::size_t> entriesOf(const FamilyLists& lists, std::size_t family) {
    std::vector<std::size_t> entries;
    lists.forEach(family, [&](std::size_t entry) { entries.push_back(entry); });
    return entries;
}

TEST(FamilyLists, ListsEachFamilysEntriesInTheOrderTheyCame) {
    // Entries by family, interleaved: 0 1 0 2 2 0 and none of family 3.
    FamilyLists lists(4);
    for (const std::size_t family : {0, 1, 0, 2, 2, 0}) lists.append(family);
    EXPECT_EQ(lists.size(), 6U);
    const std::vector<std::vector<std::size_t>> expected = {{0, 2, 5}, {1}, {3, 4}, {}};
    for (std::size_t family = 0; family < expected.size(); ++family) {
        EXPECT_EQ(entriesOf(lists, family), expected[family]) << family;
    }

    // Anew after clearing, as the distance chart's coarser rows relist the points kept.
    lists.clear();
    EXPECT_EQ(lists.size(), 0U);
    for (const std::size_t family : {2, 0}) lists.append(family);
    const std::vector<std::vector<std::size_t>> relisted = {{1}, {}, {0}, {}};
    for (std::size_t family = 0; family < relisted.size(); ++family) {
        EXPECT_EQ(entriesOf(lists, family), relisted[family]) << family;
    }
}

TEST(FamilyLists, ListsManyFamiliesAcrossBlocks) {
    constexpr std::size_t families = 1000;
    FamilyLists lists(families);
    std::vector<std::vector<std::size_t>> expected(families);
    // Families in a quadratic's order: uneven counts, no two turns alike.
    for (std::size_t entry = 0; entry < 30000; ++entry) {
        const std::size_t family = (entry * entry + 7 * entry) % families;
        lists.append(family);
        expected[family].push_back(entry);
    }
    for (std::size_t family = 0; family < families; ++family) {
        ASSERT_EQ(entriesOf(lists, family), expected[family]) << family;
    }
}

TEST(TextArena, WritesEachTextBackWholeAcrossBlocks) {
    TextArena arena;
    std::vector<std::string> texts = {"", R"(["1","1.5","-750",""])", "", "x"};
    // Past the first block of 64 KiB, with texts of every length up to 300 across its ends.
    for (std::size_t i = 0; i < 1000; ++i) texts.push_back(std::string(i % 301, 'a' + i % 26));
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(arena.add(texts[i]), i);
    ASSERT_EQ(arena.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::string out = "before ";
        arena.appendTo(out, static_cast<std::uint32_t>(i));
        ASSERT_EQ(out, "before " + texts[i]) << i;
    }
}

// As the distance chart's coarser rows drop points: the texts kept moved down over the others,
// whole, and texts added after them.
TEST(TextArena, KeepsTheTextsMovedDownAndDropsTheRest) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < 3000; ++i)
        texts.push_back(std::to_string(i) + std::string(i % 97, '.'));
    const struct {
        const char* name;
        bool (*kept)(std::size_t);
    } cases[] = {
        {"every third", [](std::size_t i) { return i % 3 == 1; }},
        {"all", [](std::size_t) { return true; }},
        {"none", [](std::size_t) { return false; }},
        {"all but the first", [](std::size_t i) { return i > 0; }},
        {"the last", [](std::size_t i) { return i == 2999; }},
    };
    for (const auto& c : cases) {
        TextArena arena;
        for (const std::string& text : texts) arena.add(text);
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (!c.kept(i)) continue;
            arena.moveDown(static_cast<std::uint32_t>(i),
                           static_cast<std::uint32_t>(expected.size()));
            expected.push_back(texts[i]);
        }
        arena.cutTo(expected.size());
        expected.push_back("added");
        EXPECT_EQ(arena.add("added"), expected.size() - 1) << c.name;
        ASSERT_EQ(arena.size(), expected.size()) << c.name;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            std::string out = "before ";
            arena.appendTo(out, static_cast<std::uint32_t>(i));
            ASSERT_EQ(out, "before " + expected[i]) << c.name << " " << i;
        }
    }
}

}  // namespace
}  // namespace page
