// A growing sequence kept in chunks of a fixed size: an element never moves once added, so its
// index and its address hold for good, growth copies nothing, and no more than one chunk's tail
// stands empty. The survey's families, of which a file may hold hundreds of thousands.
#pragma once

#include <bit>
#include <cassert>
#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace families {

template <class T, std::size_t chunkSize = 4096>
class ChunkedStore {
    static_assert(std::has_single_bit(chunkSize), "a chunk's index is a shift away");
    static constexpr int chunkShift = std::countr_zero(chunkSize);

public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        const T& operator*() const { return (*store_)[index_]; }
        const T* operator->() const { return &(*store_)[index_]; }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++index_;
            return before;
        }
        friend bool operator==(const const_iterator&, const const_iterator&) = default;

    private:
        friend class ChunkedStore;
        const_iterator(const ChunkedStore* store, std::size_t index)
            : store_(store), index_(index) {}

        const ChunkedStore* store_ = nullptr;
        std::size_t index_ = 0;
    };

    // A new element at the end, as T{} makes it; its address holds while the store lives. A
    // chunk is made whole when the first of its elements is added.
    T& emplace_back() {
        if (size_ % chunkSize == 0) chunks_.push_back(std::make_unique<T[]>(chunkSize));
        return chunks_.back()[size_++ % chunkSize];
    }

    const T& operator[](std::size_t index) const {
        assert(index < size_);
        return chunks_[index >> chunkShift][index & (chunkSize - 1)];
    }
    T& operator[](std::size_t index) {
        assert(index < size_);
        return chunks_[index >> chunkShift][index & (chunkSize - 1)];
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

private:
    std::vector<std::unique_ptr<T[]>> chunks_;
    std::size_t size_ = 0;
};

}  // namespace families
