/*
 * Builds tables at compile time that convert between the codes 0..255 and Unicode, then serves
 * both directions from them. One table of Unicode characters is the source for the rest: it is
 * encoded to UTF-8 for drawing, and inverted, with a few aliases added, into a sorted table for
 * reading typed characters. A lookup by code is plain indexing; a lookup by character answers
 * ASCII directly and searches the sorted table for the rest. Nothing changes at run time, so
 * neither lookup depends on earlier calls.
 */
#include "console/cp437.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace console {

namespace {

// The Unicode character of each code's glyph, in code order. 0 is drawn as a blank.
constexpr std::array<char32_t, 256> glyphCharacters = [] {
    std::array<char32_t, 256> table{};
    constexpr char32_t low[32] = {
        U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
        U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
        U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
        U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};
    constexpr char32_t high[128] = {
        // 128..143
        U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
        U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
        // 144..159
        U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
        U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
        // 160..175
        U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
        U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
        // 176..191
        U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
        U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
        // 192..207
        U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
        U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
        // 208..223
        U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
        U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
        // 224..239
        U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
        U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
        // 240..255
        U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
        U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0'};
    // The four steps cover 0..31, 32..126, 127 and 128..255 without a gap, so no entry keeps its
    // initial zero.
    for (std::size_t code = 0; code < 32; ++code) table[code] = low[code];
    for (std::size_t code = 32; code < 127; ++code) table[code] = static_cast<char32_t>(code);
    table[127] = U'\u2302';
    // The upper half is indexed from its own start: code 225 takes high[97], U+00DF.
    for (std::size_t code = 128; code < 256; ++code) table[code] = high[code - 128];
    return table;
}();

// All glyphs lie in the Basic Multilingual Plane, so three UTF-8 bytes hold any of them.
constexpr std::size_t maxGlyphBytes = 3;

// Shorter glyphs leave zero bytes at the end of their slot, and a three-byte glyph fills it with
// no terminator, so the text is only usable together with its length.
struct GlyphTexts {
    std::array<std::array<char, maxGlyphBytes>, 256> bytes{};
    std::array<std::uint8_t, 256> lengths{};
};

constexpr GlyphTexts encodeGlyphs() {
    GlyphTexts texts;
    for (std::size_t code = 0; code < 256; ++code) {
        const char32_t c = glyphCharacters[code];
        auto& out = texts.bytes[code];
        if (c < 0x80) {
            out[0] = static_cast<char>(c);
            texts.lengths[code] = 1;
        } else if (c < 0x800) {
            // Two bytes carry 5 and 6 bits: U+00DF becomes C3 9F.
            out[0] = static_cast<char>(0xC0 | (c >> 6));
            out[1] = static_cast<char>(0x80 | (c & 0x3F));
            texts.lengths[code] = 2;
        } else {
            // Three bytes carry 4, 6 and 6 bits: U+263A, code 1, becomes E2 98 BA.
            out[0] = static_cast<char>(0xE0 | (c >> 12));
            out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out[2] = static_cast<char>(0x80 | (c & 0x3F));
            texts.lengths[code] = 3;
        }
    }
    return texts;
}

constexpr GlyphTexts glyphTexts = encodeGlyphs();

// Glyphs that stand for a second Unicode character as well; see the header.
constexpr std::array<std::pair<char32_t, std::uint8_t>, 3> aliases = {{
    {U'\u03B2', 225},
    {U'\u03BC', 230},
    {U'\u2126', 234},
}};

// The way back, sorted by character for a binary search. Codes 32..126 are left out: the
// ASCII range is answered directly, and the space of code 0 must not shadow code 32.
constexpr std::size_t reverseSize = 31 + 1 + 128 + aliases.size();

// The loop fills 160 entries and the aliases the last 3, which must match reverseSize: a larger
// table would keep zero entries that sort to the front, and a smaller one would be written past
// its end, which does not compile.
constexpr std::array<std::pair<char32_t, std::uint8_t>, reverseSize> reverseTable = [] {
    std::array<std::pair<char32_t, std::uint8_t>, reverseSize> table{};
    std::size_t next = 0;
    for (std::size_t code = 1; code < 256; ++code) {
        if (code >= 32 && code < 127) continue;
        table[next++] = {glyphCharacters[code], static_cast<std::uint8_t>(code)};
    }
    for (const auto& alias : aliases) table[next++] = alias;
    std::sort(table.begin(), table.end());
    return table;
}();

// Sorting puts equal characters side by side, so comparing neighbours finds every duplicate. With
// one, the search would return just the lowest of its codes. This also catches an alias that
// repeats a glyph already in the table.
static_assert(std::adjacent_find(reverseTable.begin(), reverseTable.end(),
                                 [](const auto& a, const auto& b) { return a.first == b.first; }) ==
                  reverseTable.end(),
              "every glyph stands for one code only");

}  // namespace

std::string_view cp437Glyph(std::uint8_t code) {
    // The view points into a table with static lifetime, so callers may keep it.
    return {glyphTexts.bytes[code].data(), glyphTexts.lengths[code]};
}

std::optional<std::uint8_t> cp437FromUnicode(char32_t character) {
    if (character >= 32 && character <= 126) return static_cast<std::uint8_t>(character);
    // Finds the first entry not below the character, which may be a different, larger one.
    const auto found = std::lower_bound(
        reverseTable.begin(), reverseTable.end(), character,
        [](const std::pair<char32_t, std::uint8_t>& entry, char32_t c) { return entry.first < c; });
    // The end test must come first, since a character above the largest entry leaves nothing to
    // dereference. Control characters end here too: 7 lands on the smallest entry, U+00A0, and
    // fails the comparison.
    if (found == reverseTable.end() || found->first != character) return std::nullopt;
    return found->second;
}

}  // namespace console
