/*
 * Packs a number's text into four-bit codes, two to a byte, and unpacks it again.
 */
#include "families/packed_text.h"

#include <stdexcept>

namespace families {

namespace {

constexpr std::string_view alphabet = "0123456789.-+Ee";
constexpr std::uint8_t endCode = 0xf;
// The characters take codes 0 to 14, which leaves 15 free as the end mark.
static_assert(alphabet.size() == endCode);

}  // namespace

PackedText::PackedText(std::string_view text) {
    if (text.size() > capacity) throw std::length_error("a number text of more than 24 characters");
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t code = alphabet.find(text[i]);
        if (code == std::string_view::npos) throw std::length_error("not a number text");
        std::uint8_t& pair = codes_[i / 2];
        // Each step keeps the byte's other half, so unused halves stay 0xf: "-35" becomes 0xb3,
        // 0x5f. A text of 24 characters has no end mark.
        pair = i % 2 == 0 ? static_cast<std::uint8_t>((pair & 0x0f) | code << 4)
                          : static_cast<std::uint8_t>((pair & 0xf0) | code);
    }
}

std::string PackedText::text() const {
    std::string text;
    for (std::size_t i = 0; i < capacity; ++i) {
        const std::uint8_t code = i % 2 == 0 ? codes_[i / 2] >> 4 : codes_[i / 2] & 0x0f;
        if (code == endCode) break;
        text += alphabet[code];
    }
    return text;
}

}  // namespace families
