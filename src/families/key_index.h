// An index of keys into a sequence its caller owns: one flat array of int slots, open
// addressing with linear probing, at most half full, never erased from. The table keeps no keys:
// it asks the caller for the key of an index, so it costs 4 bytes a slot however large what it
// indexes. `Hash` gives a key's 64 bits, of which the high ones choose its first slot; keys equal
// by == must hash alike.
#pragma once

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace families {

template <class Key, class Hash>
class KeyIndex {
public:
    // The index of `key`, or -1 when the table holds none. `keyOf(index)` gives the key of an
    // index added.
    template <class KeyOf>
    int find(const Key& key, const KeyOf& keyOf) const {
        return slots_.empty() ? none : slots_[slotOf(key, keyOf)];
    }

    // The index of `key`, and whether it was added now as `next`.
    template <class KeyOf>
    std::pair<int, bool> tryAdd(const Key& key, int next, const KeyOf& keyOf) {
        assert(next >= 0);
        const int found = find(key, keyOf);
        if (found != none) return {found, false};
        if (2 * (size_ + 1) > slots_.size()) grow(keyOf);
        slots_[slotOf(key, keyOf)] = next;
        ++size_;
        return {next, true};
    }

    std::size_t size() const { return size_; }
    std::size_t capacity() const { return slots_.size(); }

private:
    static constexpr int none = -1;
    static constexpr std::size_t smallestCapacity = 16;

    // The slot that holds `key`, or the empty one where it would go.
    template <class KeyOf>
    std::size_t slotOf(const Key& key, const KeyOf& keyOf) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t at = static_cast<std::size_t>(Hash{}(key) >> shift_);
        while (slots_[at] != none && !(keyOf(slots_[at]) == key)) at = (at + 1) & mask;
        return at;
    }

    template <class KeyOf>
    void grow(const KeyOf& keyOf) {
        const std::vector<int> old = std::move(slots_);
        const std::size_t capacity = old.empty() ? smallestCapacity : 2 * old.size();
        slots_.assign(capacity, none);
        shift_ = 64 - std::countr_zero(capacity);
        const std::size_t mask = capacity - 1;
        for (const int index : old) {
            if (index == none) continue;
            // The keys already held are distinct: only an empty slot ends the probe.
            std::size_t at = static_cast<std::size_t>(Hash{}(keyOf(index)) >> shift_);
            while (slots_[at] != none) at = (at + 1) & mask;
            slots_[at] = index;
        }
    }

    std::vector<int> slots_;
    std::size_t size_ = 0;
    int shift_ = 64;
};

}  // namespace families
