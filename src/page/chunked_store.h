// A sequence of values in blocks of a fixed length, appended to and cut short at the end: it grows
// without moving or copying what it holds, and keeps at most one block of room to spare, so it
// needs no trimming once it is filled. A value is found by its index.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace page {

template <class Value, std::size_t blockLength>
class ChunkedStore {
public:
    void push_back(const Value& value) {
        if (size_ == blocks_.size() * blockLength) {
            blocks_.push_back(std::make_unique<Value[]>(blockLength));
        }
        (*this)[size_++] = value;
    }

    // Keeps the first `size` values (at most as many as it holds) and frees the blocks past them.
    void cutTo(std::size_t size) {
        size_ = size;
        blocks_.resize((size + blockLength - 1) / blockLength);
    }

    Value& operator[](std::size_t index) {
        return blocks_[index / blockLength][index % blockLength];
    }
    const Value& operator[](std::size_t index) const {
        return blocks_[index / blockLength][index % blockLength];
    }
    std::size_t size() const { return size_; }

    // Calls `use` with the values from `begin` up to `end`, block by block, in order.
    template <class Use>
    void forEachPiece(std::size_t begin, std::size_t end, Use use) const {
        while (begin < end) {
            const std::size_t inBlock = begin % blockLength;
            const std::size_t length = std::min(end - begin, blockLength - inBlock);
            use(std::span<const Value>(&blocks_[begin / blockLength][inBlock], length));
            begin += length;
        }
    }

private:
    std::vector<std::unique_ptr<Value[]>> blocks_;
    std::size_t size_ = 0;
};

}  // namespace page
