// A growing sequence kept in chunks of a fixed size: an element never moves once added, so its
// index and its address hold for good, growth copies nothing, and no more than one chunk's tail
// stands empty, unwritten, so that a system that commits pages when first written does not
// commit it. The survey's families, of which a file may hold hundreds of thousands, the page's
// hover points and the labels' obstacles.
#pragma once

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstddef>
#include <iterator>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace families {

template <class T, std::size_t chunkSize = 4096>
class ChunkedStore {
    static_assert(std::has_single_bit(chunkSize), "a chunk's index is a shift away");
    // Its elements are never destroyed one by one: a chunk's storage is freed whole.
    static_assert(std::is_trivially_destructible_v<T>);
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

    ChunkedStore() = default;
    ChunkedStore(ChunkedStore&& other) noexcept
        : chunks_(std::move(other.chunks_)), size_(std::exchange(other.size_, 0)) {}
    ChunkedStore& operator=(ChunkedStore&& other) noexcept {
        chunks_ = std::move(other.chunks_);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }

    // A new element at the end, as T() makes it; its address holds while the store lives. A
    // chunk's storage is taken when the first of its elements is added, each element made only
    // when it is added.
    T& emplace_back() {
        if (size_ % chunkSize == 0) {
            // Owned before the vector of chunks may grow, so that neither failing loses it.
            std::unique_ptr<T, ChunkRelease> chunk(std::allocator<T>().allocate(chunkSize));
            chunks_.push_back(std::move(chunk));
        }
        return *std::construct_at(chunks_.back().get() + size_++ % chunkSize);
    }

    void push_back(const T& value) { emplace_back() = value; }

    // Keeps the first `size` elements (at most as many as it holds) and frees the chunks past
    // them.
    void cutTo(std::size_t size) {
        assert(size <= size_);
        size_ = size;
        chunks_.resize((size + chunkSize - 1) / chunkSize);
    }

    // Calls `use` with the elements from `begin` up to `end`, chunk by chunk, in order.
    template <class Use>
    void forEachPiece(std::size_t begin, std::size_t end, Use use) const {
        assert(end <= size_);
        while (begin < end) {
            const std::size_t inChunk = begin & (chunkSize - 1);
            const std::size_t length = std::min(end - begin, chunkSize - inChunk);
            use(std::span<const T>(chunks_[begin >> chunkShift].get() + inChunk, length));
            begin += length;
        }
    }

    const T& operator[](std::size_t index) const {
        assert(index < size_);
        return chunks_[index >> chunkShift].get()[index & (chunkSize - 1)];
    }
    T& operator[](std::size_t index) {
        assert(index < size_);
        return chunks_[index >> chunkShift].get()[index & (chunkSize - 1)];
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

private:
    struct ChunkRelease {
        void operator()(T* chunk) const { std::allocator<T>().deallocate(chunk, chunkSize); }
    };

    std::vector<std::unique_ptr<T, ChunkRelease>> chunks_;
    std::size_t size_ = 0;
};

}  // namespace families
