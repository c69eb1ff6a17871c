// A set of 64-bit keys in one flat array of slots: open addressing with linear probing, at most
// three quarters full, never erased from but cleared whole. A node-based set costs a heap block
// and a bucket for each key; this costs 8 bytes a slot, between 11 and 22 bytes a key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace page {

class FlatKeySet {
public:
    // All bits set: the mark of a vacant slot, never a key.
    static constexpr std::uint64_t vacant = ~std::uint64_t{0};

    // Whether `key` (any but `vacant`) was inserted now, not held already.
    bool insert(std::uint64_t key);
    // Empties the set and keeps its slots, for refilling it with about as many keys.
    void clear();

    std::size_t size() const { return size_; }
    std::size_t slotCount() const { return slots_.size(); }

    // The slot a key is first sought in, of `slotCount` (a power of two above 1): the high bits of
    // a mix of all its bits, so keys that differ only in a few low or high bits spread.
    static std::size_t homeSlot(std::uint64_t key, std::size_t slotCount);

private:
    std::size_t slotOf(std::uint64_t key) const;
    void grow();

    std::vector<std::uint64_t> slots_;
    std::size_t size_ = 0;
};

}  // namespace page
