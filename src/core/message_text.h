// The UTF-8 of outside text: where a character begins and what it is, and the forms a message
// and a picture show it in, so that a name, a cell or an argument reaches a terminal as text and
// never as a control sequence (ESC, BEL, CSI), and an SVG or a page as characters XML carries.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// One character of UTF-8 at the start of `text`: its code point and its bytes, or none when the
// bytes there are no character's shortest encoding (a stray continuation, an overlong form, a
// surrogate, a code point above U+10FFFF, or a sequence cut short).
struct Utf8Character {
    char32_t codePoint;
    std::size_t length;
};
std::optional<Utf8Character> utf8CharacterAt(std::string_view text);

// A control character (C0, DEL or C1), which a terminal acts on rather than shows.
constexpr bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// `text` with each control character and each byte that begins no character written as
// "<byte 0x1B>", byte by byte; the rest of the UTF-8 as it came.
std::string shownInMessage(std::string_view text);

// `text` as characters that XML 1.0 and JSON carry, each of the others replaced visibly: a C0
// control or DEL by its control picture (U+241B for ESC), a C1 control, a noncharacter U+FFFE
// or U+FFFF and each byte that begins no character by U+FFFD.
std::string visibleText(std::string_view text);

}  // namespace core
