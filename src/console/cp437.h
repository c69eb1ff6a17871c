// The PC character set (code page 437): the glyph each code 0..255 draws, as UTF-8 text, and
// the way back from a typed Unicode character to the code whose glyph it is.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace console {

// The UTF-8 text of the glyph that code `code` draws on the PC: one character, one cell wide.
// Codes 32..126 are ASCII; 0 draws a blank (a space), 1..31 and 127 the PC's symbols (smileys,
// card suits, arrows, the house), 128..255 the standard upper half, 255 a no-break space.
std::string_view cp437Glyph(std::uint8_t code);

// The code whose glyph is `character`, or nullopt when the PC character set has none. Every
// glyph of codes 1..255 maps back to its own code; the blank of code 0 is a space and so gives
// 32. The PC draws beta, mu and Omega with the glyphs of 225 (sharp s), 230 (micro sign) and
// 234, so Greek beta U+03B2, Greek mu U+03BC and the ohm sign U+2126 give those codes too.
// Control characters (below 32, 127, U+0080..U+009F) give nullopt.
std::optional<std::uint8_t> cp437FromUnicode(char32_t character);

}  // namespace console
