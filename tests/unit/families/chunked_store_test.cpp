// The chunked store: elements read back by index and by iteration in the order they were added,
// each made afresh, and never moved by what is added after them, across many chunks; cut short
// and grown again; read chunk by chunk; a store moved keeps them where they were and leaves none
// behind.
#include "families/chunked_store.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <span>
#include <utility>
#include <vector>

namespace families {
namespace {

// Fills stores that take four elements to a chunk, so a handful of additions crosses a chunk
// border, and compares what comes back by index, iterator or piece with what went in. Addresses
// taken while filling are compared again after later additions or moves, which proves that
// references into the store stay valid. The nonzero defaults of Element tell a freshly constructed
// element from zeroed memory. The tests share no state: each builds its own stores.
struct Element {
    int value = -1;
    int tag = 7;
};

TEST(ChunkedStore, KeepsOrderAndPlaceAcrossChunks) {
    // The counts lie on and around the borders of four-element chunks: 4 fills one exactly, 5
    // starts a second, and 103 needs 25 full chunks and one of three.
    for (const std::size_t count : {0u, 1u, 3u, 4u, 5u, 8u, 9u, 103u}) {
        ChunkedStore<Element, 4> store;
        std::vector<const Element*> places;
        for (std::size_t i = 0; i < count; ++i) {
            Element& added = store.emplace_back();
            EXPECT_EQ(added.value, -1) << "made afresh, " << i << " of " << count;
            EXPECT_EQ(added.tag, 7) << i << " of " << count;
            added.value = static_cast<int>(i);
            // Kept until the store is full, so the comparison below covers the additions that came
            // after this one.
            places.push_back(&added);
        }
        ASSERT_EQ(store.size(), count);
        EXPECT_EQ(store.empty(), count == 0);
        EXPECT_EQ(static_cast<std::size_t>(std::distance(store.begin(), store.end())), count);
        std::size_t i = 0;
        for (const Element& element : store) {
            EXPECT_EQ(element.value, static_cast<int>(i)) << i << " of " << count;
            EXPECT_EQ(&element, places[i]) << "not moved, " << i << " of " << count;
            EXPECT_EQ(&store[i], places[i]) << i << " of " << count;
            ++i;
        }
    }
}

TEST(ChunkedStore, ChangesAnElementInPlaceByItsIndex) {
    ChunkedStore<Element, 4> store;
    for (int i = 0; i < 10; ++i) store.emplace_back().value = i;
    store[5].value = 50;
    store[9].tag = 90;
    // Through a const reference the compiler picks the const forms of operator[] and begin().
    const ChunkedStore<Element, 4>& read = store;
    EXPECT_EQ(read[5].value, 50);
    EXPECT_EQ(read[9].tag, 90);
    EXPECT_EQ(read[4].value, 4);
    EXPECT_EQ(read.begin()->value, 0);
    static_assert(std::forward_iterator<ChunkedStore<Element, 4>::const_iterator>);
}

TEST(ChunkedStore, AMovedStoreKeepsItsElementsInPlaceAndLeavesNone) {
    ChunkedStore<Element, 4> store;
    for (int i = 0; i < 6; ++i) store.emplace_back().value = i;
    // Index 4 is the first element of the second chunk, so the address checks below reach beyond
    // the first chunk.
    const Element* const fifth = &store[4];
    ChunkedStore<Element, 4> moved(std::move(store));
    EXPECT_TRUE(store.empty());
    EXPECT_EQ(store.begin(), store.end());
    ASSERT_EQ(moved.size(), 6u);
    EXPECT_EQ(&moved[4], fifth);
    ChunkedStore<Element, 4> assigned;
    // An element already in the target shows that move assignment replaces the contents: the size
    // must then be 6, not 7.
    assigned.emplace_back();
    assigned = std::move(moved);
    EXPECT_TRUE(moved.empty());
    ASSERT_EQ(assigned.size(), 6u);
    EXPECT_EQ(assigned[5].value, 5);
    EXPECT_EQ(&assigned[4], fifth);
    store.emplace_back().value = 40;
    EXPECT_EQ(store[0].value, 40) << "a store moved from takes new elements";
}

TEST(ChunkedStore, KeepsValuesInPlaceAndInOrder) {
    ChunkedStore<int, 4> store;
    for (int i = 0; i < 10; ++i) store.push_back(10 * i);
    const int* first = &store[0];
    // With ten values the third block is half full; the twenty added next fill it and need five
    // more blocks, and neither address may change.
    const int* fifth = &store[5];
    for (int i = 10; i < 30; ++i) store.push_back(10 * i);
    EXPECT_EQ(&store[0], first);
    EXPECT_EQ(&store[5], fifth);
    ASSERT_EQ(store.size(), 30U);
    for (std::size_t i = 0; i < store.size(); ++i) EXPECT_EQ(store[i], static_cast<int>(10 * i));

    // Cut within a block and at a block's end, then grown again after what is kept.
    for (const std::size_t kept : {std::size_t{9}, std::size_t{8}, std::size_t{0}}) {
        store.cutTo(kept);
        store.push_back(-1);
        ASSERT_EQ(store.size(), kept + 1);
        for (std::size_t i = 0; i < kept; ++i) EXPECT_EQ(store[i], static_cast<int>(10 * i));
        EXPECT_EQ(store[kept], -1) << kept;
        // Takes the -1 off again, so the next and shorter cut starts from original values alone;
        // the lengths must therefore fall, 9, 8, 0.
        store.cutTo(kept);
    }
}

TEST(ChunkedStore, HandsOverRangesBlockByBlock) {
    ChunkedStore<int, 4> store;
    for (int i = 0; i < 13; ++i) store.push_back(i);
    const struct {
        // The end is exclusive: 1 to 9 covers 1-3, 4-7 and 8, hence pieces of 3, 4 and 1, while
        // the empty range 7 to 7 makes no call.
        std::size_t begin, end;
        std::vector<std::size_t> pieces;
    } cases[] = {
        {0, 13, {4, 4, 4, 1}}, {1, 9, {3, 4, 1}}, {4, 8, {4}}, {5, 6, {1}}, {7, 7, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::size_t> pieces;
        std::vector<int> values;
        store.forEachPiece(c.begin, c.end, [&](std::span<const int> piece) {
            // Sizes alone would not show a piece taken from the wrong place, so the values are
            // joined up and compared too.
            pieces.push_back(piece.size());
            values.insert(values.end(), piece.begin(), piece.end());
        });
        EXPECT_EQ(pieces, c.pieces) << c.begin << ".." << c.end;
        std::vector<int> expected;
        for (std::size_t i = c.begin; i < c.end; ++i) expected.push_back(static_cast<int>(i));
        EXPECT_EQ(values, expected) << c.begin << ".." << c.end;
    }
}

}  // namespace
}  // namespace families
