#include "page/flat_key_set.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace page {

namespace {

constexpr std::size_t smallestSlotCount = 16;

}  // namespace

bool FlatKeySet::insert(std::uint64_t key) {
    assert(key != vacant);
    if (slots_.empty()) grow();
    std::size_t at = slotOf(key);
    if (slots_[at] == key) return false;
    // Not held: only now may the set grow, before the key takes its slot.
    if (4 * (size_ + 1) > 3 * slots_.size()) {
        grow();
        at = slotOf(key);
    }
    slots_[at] = key;
    ++size_;
    return true;
}

void FlatKeySet::clear() {
    std::fill(slots_.begin(), slots_.end(), vacant);
    size_ = 0;
}

std::size_t FlatKeySet::homeSlot(std::uint64_t key, std::size_t slotCount) {
    // The finishing mix of MurmurHash3's 64-bit hash: every bit of the key reaches the high bits.
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccd;
    key ^= key >> 33;
    key *= 0xc4ceb9fe1a85ec53;
    key ^= key >> 33;
    return static_cast<std::size_t>(key >> (64 - std::countr_zero(slotCount)));
}

// The slot that holds `key`, or the vacant one where it would go.
std::size_t FlatKeySet::slotOf(std::uint64_t key) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = homeSlot(key, slots_.size());
    while (slots_[at] != key && slots_[at] != vacant) at = (at + 1) & mask;
    return at;
}

void FlatKeySet::grow() {
    const std::vector<std::uint64_t> old = std::move(slots_);
    slots_.assign(old.empty() ? smallestSlotCount : 2 * old.size(), vacant);
    for (const std::uint64_t key : old) {
        if (key != vacant) slots_[slotOf(key)] = key;
    }
}

}  // namespace page
