// The survey's hash table: values by a double, in one flat array of slots, open addressing with
// linear probing, at most half full, never erased from. A key is the double's bits (+0 for -0),
// hashed by one multiplication, whose high bits depend on every bit of the key: the doubles of a
// Single, whose low 29 bits are all 0, spread as well as any.
#pragma once

#include <bit>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "families/key_bits.h"

namespace families {

// The value kept for a key when a table is a set.
struct NoValue {};

template <class Value>
class FlatTable {
public:
    // The value of `key` (not a NaN), and whether it was inserted now, made from `made`. The table
    // grows only to insert a key it does not hold, and then moves its values: a pointer to a value
    // holds until a key is inserted.
    std::pair<Value*, bool> tryEmplace(double key, Value made = {}) {
        const std::uint64_t bits = bitsOf(key);
        if (!slots_.empty()) {
            const std::size_t at = slotOf(bits);
            if (slots_[at].key == bits) return {&slots_[at].value, false};
        }
        // Found nowhere: only now may the table grow, before the key takes its slot.
        if (2 * (size_ + 1) > slots_.size()) grow();
        Slot& slot = slots_[slotOf(bits)];
        slot.key = bits;
        slot.value = std::move(made);
        ++size_;
        return {&slot.value, true};
    }

    // The value of `key`, or nothing when the table does not hold it.
    const Value* find(double key) const {
        if (slots_.empty()) return nullptr;
        const std::uint64_t bits = bitsOf(key);
        const Slot& slot = slots_[slotOf(bits)];
        return slot.key == bits ? &slot.value : nullptr;
    }

    std::size_t size() const { return size_; }
    std::size_t capacity() const { return slots_.size(); }

private:
    // All bits set: a NaN, which no key is.
    static constexpr std::uint64_t emptyKey = ~std::uint64_t{0};
    static constexpr std::size_t smallestCapacity = 16;

    struct Slot {
        std::uint64_t key = emptyKey;
        Value value{};
    };

    static std::uint64_t bitsOf(double key) {
        assert(!std::isnan(key));
        return keyBitsOf(key);
    }

    // The slot that holds `bits`, or the empty one where it would go.
    std::size_t slotOf(std::uint64_t bits) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t at = static_cast<std::size_t>((bits * goldenMultiplier) >> shift_);
        while (slots_[at].key != bits && slots_[at].key != emptyKey) at = (at + 1) & mask;
        return at;
    }

    void grow() {
        std::vector<Slot> old = std::move(slots_);
        const std::size_t capacity = old.empty() ? smallestCapacity : 2 * old.size();
        slots_ = std::vector<Slot>(capacity);
        shift_ = 64 - std::countr_zero(capacity);
        for (Slot& slot : old) {
            if (slot.key != emptyKey) slots_[slotOf(slot.key)] = std::move(slot);
        }
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
    int shift_ = 64;
};

}  // namespace families
