// A number's text as a results file writes it, kept in 12 bytes in place of a string's 32 (and a
// heap block for a text of 16 digits): a file may hold hundreds of thousands of families, each
// with eight such texts. A text is a sign, at most 16 digits, a point and an exponent.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace families {

class PackedText {
public:
    // The most characters a text holds: the reader's longest, "-1234567890123456.E+123" and a
    // digit to spare.
    static constexpr std::size_t capacity = 24;

    PackedText() = default;
    // std::length_error for a longer text or a character that no number text holds.
    explicit PackedText(std::string_view text);

    std::string text() const;
    friend bool operator==(const PackedText& kept, std::string_view text) {
        return kept.text() == text;
    }
    friend std::ostream& operator<<(std::ostream& out, const PackedText& kept) {
        return out << kept.text();
    }

private:
    // Two characters a byte, each by its place in the alphabet; a code past it ends the text.
    std::array<std::uint8_t, capacity / 2> codes_{0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                                                  0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
};

}  // namespace families
