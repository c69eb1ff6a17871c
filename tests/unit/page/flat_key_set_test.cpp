// The hover points' set of 64-bit keys: each key new once, against an ordered set, for keys as the
// cells make them (a family's index over a column and a row, rows below 0 among them) and from
// bit patterns; keys that share a first slot, at the table's end too, each kept; the table grown
// at three quarters full with every key kept; and a cleared set refilled as a new one.
#include "page/flat_key_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

namespace page {
namespace {

// Keys as the hover points make them, each family's cells close together, and bit patterns; some
// keys more than once, in no order.
std::vector<std::uint64_t> cellKeys() {
    std::vector<std::uint64_t> keys;
    for (std::uint64_t family = 0; family < 300; ++family) {
        for (std::uint64_t column = 0; column < 40; column += 3) {
            for (std::int32_t row = -20; row < 20; row += 7) {
                keys.push_back(family << 32 | column << 16 |
                               (static_cast<std::uint32_t>(row) & 0xffff));
            }
        }
    }
    std::mt19937_64 random(11);
    for (int i = 0; i < 30000; ++i) keys.push_back(random() >> 1);
    for (int i = 0; i < 20000; ++i) keys.push_back(keys[random() % keys.size()]);
    std::shuffle(keys.begin(), keys.end(), random);
    return keys;
}

TEST(FlatKeySet, TakesEachKeyOnceAsAnOrderedSetDoes) {
    FlatKeySet set;
    std::set<std::uint64_t> reference;
    for (const std::uint64_t key : cellKeys()) {
        EXPECT_EQ(set.insert(key), reference.insert(key).second) << key;
    }
    EXPECT_EQ(set.size(), reference.size());
    EXPECT_LE(4 * set.size(), 3 * set.slotCount());
    for (const std::uint64_t key : reference) EXPECT_FALSE(set.insert(key)) << key;
    EXPECT_EQ(set.size(), reference.size());
}

// Keys of one first slot, found by trying keys in turn: each takes the next slot free, and at the
// table's last slot the next is its first.
TEST(FlatKeySet, KeepsKeysThatShareTheirFirstSlot) {
    constexpr std::size_t slots = 16;  // a new set's; fewer than 12 keys keep it
    for (const std::size_t home : {std::size_t{3}, slots - 1}) {
        std::vector<std::uint64_t> sharing;
        for (std::uint64_t key = 0; sharing.size() < 6; ++key) {
            if (FlatKeySet::homeSlot(key, slots) == home) sharing.push_back(key);
        }
        FlatKeySet set;
        for (const std::uint64_t key : sharing) EXPECT_TRUE(set.insert(key)) << home << " " << key;
        // One more key in the slot after the run, had it been free.
        std::uint64_t after = 0;
        while (FlatKeySet::homeSlot(after, slots) != (home + 1) % slots) ++after;
        EXPECT_TRUE(set.insert(after)) << home;
        ASSERT_EQ(set.slotCount(), slots);
        for (const std::uint64_t key : sharing) EXPECT_FALSE(set.insert(key)) << home << " " << key;
        EXPECT_FALSE(set.insert(after)) << home;
        EXPECT_EQ(set.size(), sharing.size() + 1) << home;
    }
}

TEST(FlatKeySet, GrowsAtThreeQuartersFullKeepingEveryKey) {
    FlatKeySet set;
    EXPECT_EQ(set.slotCount(), 0U);
    const struct {
        std::uint64_t keys;
        std::size_t slots;
    } steps[] = {{1, 16},
                 {12, 16},
                 {13, 32},
                 {24, 32},
                 {25, 64},
                 {3 << 12, 1 << 14},
                 {(3 << 12) + 1, 1 << 15}};
    std::uint64_t inserted = 0;
    for (const auto& step : steps) {
        // Keys that differ in their high bits only, as families' same cells do.
        for (; inserted < step.keys; ++inserted) EXPECT_TRUE(set.insert(inserted << 40 | 5));
        EXPECT_EQ(set.slotCount(), step.slots) << step.keys;
        EXPECT_EQ(set.size(), step.keys);
        for (std::uint64_t key = 0; key < inserted; ++key) {
            ASSERT_FALSE(set.insert(key << 40 | 5)) << step.keys << " " << key;
        }
    }
}

// As the distance chart's coarser rows rebuild it: emptied, its slots kept, and refilled with the
// coarser keys, some of them one key now.
TEST(FlatKeySet, ClearedTakesKeysAnewInTheSameSlots) {
    FlatKeySet set;
    for (std::uint64_t row = 0; row < 100; ++row) EXPECT_TRUE(set.insert(row));
    const std::size_t slots = set.slotCount();
    set.clear();
    EXPECT_EQ(set.size(), 0U);
    EXPECT_EQ(set.slotCount(), slots);
    for (std::uint64_t row = 0; row < 100; ++row) {
        EXPECT_EQ(set.insert(row / 2), row % 2 == 0) << row;
    }
    EXPECT_EQ(set.size(), 50U);
    EXPECT_EQ(set.slotCount(), slots);
}

}  // namespace
}  // namespace page
