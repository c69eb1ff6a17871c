// The families' index by (N, M): every pair found again with the index it was first added as,
// against an ordered map, for a grid of harmonics and for bit patterns, after every growth; the
// two zeros one key; a pair it holds never added twice; and nothing found in an empty index.
#include "families/pair_index.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace families {
namespace {

using Pair = PairIndex::Pair;

// Harmonics as results files hold them, a grid of small whole and half numbers, then pairs of
// Singles from bit patterns over the whole range, with repeats of both.
std::vector<Pair> pairs() {
    std::vector<Pair> pairs;
    for (int n = -40; n <= 40; ++n) {
        for (int m = -40; m <= 40; ++m) pairs.push_back({n * 0.5, m * 1.0});
    }
    std::mt19937 random(11);
    const auto single = [&] {
        for (;;) {
            const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
            if (std::isfinite(value)) return static_cast<double>(value);
        }
    };
    while (pairs.size() < 30000) {
        pairs.push_back({single(), single()});
        if (pairs.size() % 7 == 0) pairs.push_back(pairs[random() % pairs.size()]);
    }
    return pairs;
}

// The index's caller: the pairs kept in order of their index, as the family summary keeps them.
struct Store {
    std::vector<Pair> added;
    PairIndex index;

    auto pairOf() const {
        return [this](int i) { return added[static_cast<std::size_t>(i)]; };
    }
    std::pair<int, bool> take(Pair pair) {
        const auto result = index.tryAdd(pair, static_cast<int>(added.size()), pairOf());
        if (result.second) added.push_back(pair);
        return result;
    }
    int find(Pair pair) const { return index.find(pair, pairOf()); }
};

TEST(PairIndex, FindsEveryPairWithTheIndexItWasFirstAddedAs) {
    Store store;
    std::map<std::pair<double, double>, int> reference;
    for (const Pair& pair : pairs()) {
        const auto [index, added] = store.take(pair);
        const auto [kept, inserted] = reference.try_emplace(std::pair{pair.first, pair.second},
                                                            static_cast<int>(reference.size()));
        EXPECT_EQ(added, inserted) << pair.first << "," << pair.second;
        EXPECT_EQ(index, kept->second) << pair.first << "," << pair.second;
    }
    EXPECT_EQ(store.index.size(), reference.size());
    EXPECT_LE(2 * store.index.size(), store.index.capacity()) << "at most half full";
    for (const auto& [pair, index] : reference) {
        EXPECT_EQ(store.find({pair.first, pair.second}), index) << pair.first << "," << pair.second;
    }
    const struct {
        const char* name;
        Pair pair;
    } absent[] = {{"beyond the grid", {20.5, 0}},
                  {"the grid's pair swapped", {1, 0.5}},
                  {"huge", {1e30, 1e30}}};
    for (const auto& c : absent) EXPECT_EQ(store.find(c.pair), -1) << c.name;
}

// Each growth places the pairs anew: every one added so far is found after every addition, in
// tables of 16 slots onwards, where pairs share home slots.
TEST(PairIndex, KeepsEveryPairAcrossEachGrowth) {
    Store store;
    std::size_t growths = 0;
    for (int k = 0; k < 600; ++k) {
        const std::size_t before = store.index.capacity();
        ASSERT_TRUE(store.take({k % 25 - 12.0, k / 25 * 1.0}).second) << k;
        if (store.index.capacity() != before) ++growths;
        for (int i = 0; i <= k; ++i) {
            ASSERT_EQ(store.find(store.added[static_cast<std::size_t>(i)]), i)
                << i << " after adding " << k;
        }
    }
    EXPECT_EQ(growths, 8u) << "16 slots, then doubled 7 times";
    EXPECT_EQ(store.index.capacity(), 2048u);
}

TEST(PairIndex, TakesBothZerosForOneKeyAndAPairItHoldsOnce) {
    Store store;
    EXPECT_EQ(store.find({0, 0}), -1) << "an empty index";
    EXPECT_EQ(store.take({-0.0, 1}), std::pair(0, true));
    EXPECT_EQ(store.take({0.0, 1}), std::pair(0, false));
    EXPECT_EQ(store.take({1, -0.0}), std::pair(1, true));
    EXPECT_EQ(store.take({1, 0.0}), std::pair(1, false));
    EXPECT_EQ(store.find({-0.0, -0.0}), -1);
    EXPECT_EQ(store.find({0.0, 1}), 0);
    EXPECT_EQ(store.find({1, 0.0}), 1);
    EXPECT_EQ(store.take({0, 1}), std::pair(0, false));
    EXPECT_EQ(store.index.size(), 2u);
}

}  // namespace
}  // namespace families
