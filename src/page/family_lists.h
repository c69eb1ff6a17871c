// Of each family, the entries appended to it, in the order they came, as lists through one store
// of links: an entry costs 4 bytes of link and a family 8 bytes of ends, where a list of each
// family's own would cost a heap block for each family of few entries. An entry is its index in
// the order of appending, which indexes the caller's own records of the entries.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "families/chunked_store.h"

namespace page {

class FamilyLists {
public:
    explicit FamilyLists(std::size_t familyCount) : ends_(familyCount) {}

    // Appends the next entry, of index size(), to the family's list; std::length_error past the
    // 2^32 - 1 entries that 32-bit links reach.
    void append(std::size_t family) {
        if (next_.size() == none) throw std::length_error("too many points for a chart");
        const auto entry = static_cast<std::uint32_t>(next_.size());
        next_.push_back(none);
        Ends& ends = ends_[family];
        (ends.first == none ? ends.first : next_[ends.last]) = entry;
        ends.last = entry;
    }

    // Empties every list, for appending the entries kept anew.
    void clear() {
        std::fill(ends_.begin(), ends_.end(), Ends{});
        next_.cutTo(0);
    }

    std::size_t size() const { return next_.size(); }

    // Calls `use` with the index of each of the family's entries, in the order they came.
    template <class Use>
    void forEach(std::size_t family, Use use) const {
        for (std::uint32_t entry = ends_[family].first; entry != none; entry = next_[entry]) {
            use(std::size_t{entry});
        }
    }

private:
    static constexpr std::uint32_t none = ~std::uint32_t{0};
    struct Ends {
        std::uint32_t first = none;
        std::uint32_t last = none;
    };

    std::vector<Ends> ends_;
    families::ChunkedStore<std::uint32_t, 4096> next_;
};

}  // namespace page
