// Short texts kept end to end in blocks of one arena, where a std::string each would cost 32
// bytes and, past 15 characters, a heap block. A text is its index in the order of adding; it
// costs its characters and 8 bytes of where it ends. Texts no longer wanted are dropped by moving
// those kept down over them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "families/chunked_store.h"

namespace page {

class TextArena {
public:
    // The index of the text added, from 0 up; std::length_error past 2^32 - 1 texts.
    std::uint32_t add(std::string_view text) {
        if (ends_.size() == ~std::uint32_t{0}) throw std::length_error("too many texts");
        for (const char c : text) characters_.push_back(c);
        ends_.push_back(characters_.size());
        return static_cast<std::uint32_t>(ends_.size() - 1);
    }

    // Appends the text of `index`, which may lie across blocks, piece by piece.
    void appendTo(std::string& out, std::uint32_t index) const {
        const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
        characters_.forEachPiece(begin, ends_[index], [&](std::span<const char> piece) {
            out.append(piece.data(), piece.size());
        });
    }

    // Moves the text of `from` down to index `to`, where the texts before `to` are the ones kept
    // and no more than `from` are: with cutTo, drops the texts between those kept.
    void moveDown(std::uint32_t from, std::uint32_t to) {
        const std::size_t begin = from == 0 ? 0 : ends_[from - 1];
        std::size_t at = to == 0 ? 0 : ends_[to - 1];
        for (std::size_t i = begin; i < ends_[from]; ++i) characters_[at++] = characters_[i];
        ends_[to] = at;
    }

    // Keeps the first `count` texts.
    void cutTo(std::size_t count) {
        ends_.cutTo(count);
        characters_.cutTo(count == 0 ? 0 : ends_[count - 1]);
    }

    std::size_t size() const { return ends_.size(); }

private:
    families::ChunkedStore<char, std::size_t{1} << 16> characters_;
    families::ChunkedStore<std::uint64_t, 4096> ends_;
};

}  // namespace page
