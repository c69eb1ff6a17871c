// An index of pairs of doubles into a sequence its caller owns: one flat array of int slots,
// open addressing with linear probing, at most half full, never erased from. The table keeps no
// keys: it asks the caller for the pair of an index, so it costs 4 bytes a slot however large
// what it indexes. Pairs are equal as doubles compare, so -0 and +0 are one key.
#pragma once

#include <bit>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace families {

class PairIndex {
public:
    struct Pair {
        double first = 0;
        double second = 0;
        friend bool operator==(const Pair&, const Pair&) = default;
    };

    // The index of `key` (of no NaN), or -1 when the table holds none. `pairOf(index)` gives the
    // pair of an index added.
    template <class PairOf>
    int find(Pair key, const PairOf& pairOf) const {
        return slots_.empty() ? none : slots_[slotOf(key, pairOf)];
    }

    // The index of `key`, and whether it was added now as `next`.
    template <class PairOf>
    std::pair<int, bool> tryAdd(Pair key, int next, const PairOf& pairOf) {
        assert(next >= 0);
        const int found = find(key, pairOf);
        if (found != none) return {found, false};
        if (2 * (size_ + 1) > slots_.size()) grow(pairOf);
        slots_[slotOf(key, pairOf)] = next;
        ++size_;
        return {next, true};
    }

    std::size_t size() const { return size_; }
    std::size_t capacity() const { return slots_.size(); }

private:
    static constexpr int none = -1;
    static constexpr std::size_t smallestCapacity = 16;

    // One multiplication after another: the high bits of the second product depend on every bit
    // of both doubles, whose low bits are all 0 for small harmonics.
    static std::uint64_t hashOf(Pair key) {
        assert(!std::isnan(key.first) && !std::isnan(key.second));
        constexpr std::uint64_t golden = 0x9e3779b97f4a7c15;  // 2^64 divided by the golden ratio
        const auto first = std::bit_cast<std::uint64_t>(key.first + 0.0);  // -0 + 0 is +0
        const auto second = std::bit_cast<std::uint64_t>(key.second + 0.0);
        return ((first * golden) ^ second) * golden;
    }

    // The slot that holds `key`, or the empty one where it would go.
    template <class PairOf>
    std::size_t slotOf(Pair key, const PairOf& pairOf) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t at = static_cast<std::size_t>(hashOf(key) >> shift_);
        while (slots_[at] != none && !(pairOf(slots_[at]) == key)) at = (at + 1) & mask;
        return at;
    }

    template <class PairOf>
    void grow(const PairOf& pairOf) {
        const std::vector<int> old = std::move(slots_);
        const std::size_t capacity = old.empty() ? smallestCapacity : 2 * old.size();
        slots_.assign(capacity, none);
        shift_ = 64 - std::countr_zero(capacity);
        const std::size_t mask = capacity - 1;
        for (const int index : old) {
            if (index == none) continue;
            // The keys already held are distinct: only an empty slot ends the probe.
            std::size_t at = static_cast<std::size_t>(hashOf(pairOf(index)) >> shift_);
            while (slots_[at] != none) at = (at + 1) & mask;
            slots_[at] = index;
        }
    }

    std::vector<int> slots_;
    std::size_t size_ = 0;
    int shift_ = 64;
};

}  // namespace families
