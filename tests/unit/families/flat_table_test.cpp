// The survey's flat hash table: every key found again with its first value, against an ordered
// map, for Singles on a grid and from bit patterns; the two zeros one key; and a value's address
// kept when a key it holds is asked for at the point where a new one would make it grow.
#include "families/flat_table.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <map>
#include <random>

namespace families {
namespace {

// Singles as the survey meets them: a grid of LO values, and bit patterns over the whole range.
std::vector<double> keys() {
    std::vector<double> keys;
    for (int k = 0; k < 1801; ++k) keys.push_back(static_cast<float>(2000 + 0.25 * k));
    std::mt19937 random(7);
    while (keys.size() < 20000) {
        const auto single = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(single)) keys.push_back(single);
    }
    return keys;
}

TEST(FlatTable, FindsEveryKeyWithItsFirstValue) {
    FlatTable<int> table;
    std::map<double, int> reference;
    const std::vector<double> all = keys();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto [value, inserted] = table.tryEmplace(all[i], static_cast<int>(i));
        const auto [kept, added] = reference.try_emplace(all[i] + 0.0, static_cast<int>(i));
        EXPECT_EQ(inserted, added) << all[i];
        EXPECT_EQ(*value, kept->second) << all[i];
    }
    EXPECT_EQ(table.size(), reference.size());
    EXPECT_LE(2 * table.size(), table.capacity());
    for (const auto& [key, value] : reference) {
        const int* found = table.find(key);
        ASSERT_NE(found, nullptr) << key;
        EXPECT_EQ(*found, value) << key;
    }
    EXPECT_EQ(table.find(1e30), nullptr);
    EXPECT_EQ(FlatTable<int>().find(1), nullptr);
}

TEST(FlatTable, TakesBothZerosForOneKey) {
    FlatTable<NoValue> set;
    EXPECT_TRUE(set.tryEmplace(-0.0).second);
    EXPECT_FALSE(set.tryEmplace(0.0).second);
    EXPECT_NE(set.find(-0.0), nullptr);
    EXPECT_EQ(set.size(), 1u);
}

// A table of 16 slots holds 8 keys; a ninth would make it grow. Asking for a key it holds must
// not, or the value a caller points to would move.
TEST(FlatTable, AKeyItHoldsNeverMakesItGrow) {
    FlatTable<double> table;
    for (int k = 0; k < 8; ++k) table.tryEmplace(k, 10.0 * k);
    ASSERT_EQ(table.capacity(), 16u);
    double* const row = table.tryEmplace(3).first;
    for (int k = 0; k < 8; ++k) {
        const auto [value, inserted] = table.tryEmplace(k, -1);
        EXPECT_FALSE(inserted) << k;
        EXPECT_EQ(*value, 10.0 * k) << k;
    }
    EXPECT_EQ(table.capacity(), 16u);
    EXPECT_EQ(table.tryEmplace(3).first, row) << "where it was";
    EXPECT_EQ(*row, 30);
    EXPECT_TRUE(table.tryEmplace(8, 80).second);
    EXPECT_EQ(table.capacity(), 32u) << "a ninth key grows it";
    EXPECT_EQ(*table.find(3), 30);
}

}  // namespace
}  // namespace families
