/*
 * Checks the PC's 256 character codes in both directions: from a code to the UTF-8 glyph drawn for
 * it, and from a Unicode character back to a code. A small strict decoder turns glyphs into code
 * points, so that the tests can count characters, look for controls and feed each glyph to the
 * reverse lookup. The chart written out as text serves as the independent reference. The mapping
 * is not one to one: codes 0 and 32 are both blank, and several characters can lead to one code.
 */
#include "console/cp437.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace console {
namespace {

// Decodes well-formed UTF-8 of up to three bytes; nullopt for anything else.
std::optional<std::vector<char32_t>> decodeUtf8(std::string_view text) {
    std::vector<char32_t> characters;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the length: 0xxxxxxx is one byte, 110xxxxx two, 1110xxxx
        // three. Continuation bytes and four-byte leads get 0 and are refused.
        int length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 0;
        // Tested before the continuation bytes are read, so text[i + k] stays inside the view when
        // the text ends in mid-character.
        if (length == 0 || i + length > text.size()) return std::nullopt;
        // Keeps the lead's payload bits; each further byte then adds six. E2 98 BA gives 0x2, then
        // 0x98, then 0x263A, the smiley of code 1.
        char32_t c = length == 1 ? lead : lead & (length == 2 ? 0x1F : 0x0F);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        // Refuses overlong forms, a small character spelt in too many bytes: C0 AF decodes to
        // 0x2F, below the 0x80 that two bytes start from.
        const char32_t smallest = length == 1 ? 0 : length == 2 ? 0x80 : 0x800;
        if (c < smallest) return std::nullopt;
        characters.push_back(c);
        i += length;
    }
    return characters;
}

TEST(Cp437Glyph, EveryCodeIsOneWellFormedCharacter) {
    for (int code = 0; code < 256; ++code) {
        const auto characters = decodeUtf8(cp437Glyph(static_cast<std::uint8_t>(code)));
        ASSERT_TRUE(characters.has_value()) << "code " << code;
        EXPECT_EQ(characters->size(), 1u) << "code " << code;
        // A control character would act on the terminal instead of drawing a cell.
        const char32_t c = characters->front();
        EXPECT_FALSE(c < 0x20 || (c >= 0x7F && c < 0xA0)) << "code " << code;
    }
}

TEST(Cp437Glyph, AsciiRangeIsItselfAndZeroIsBlank) {
    for (int code = 32; code < 127; ++code) {
        EXPECT_EQ(cp437Glyph(static_cast<std::uint8_t>(code)),
                  std::string(1, static_cast<char>(code)));
    }
    EXPECT_EQ(cp437Glyph(0), " ");
}

// The character chart of the PC, written out row by row as UTF-8.
TEST(Cp437Glyph, ChartRowsMatch) {
    struct Row {
        int first;
        const char* glyphs;
    };
    // Row one starts at code 1 because code 0 is only a blank. The no-break space, code 255, is
    // written as an escape since it would look like an ordinary space.
    const Row rows[] = {
        {1, "☺☻♥♦♣♠•◘○◙♂♀♪♫☼"},    {16, "►◄↕‼¶§▬↨↑↓→←∟↔▲▼"},       {127, "⌂"},
        {128, "ÇüéâäàåçêëèïîìÄÅ"}, {144, "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"},      {160, "áíóúñÑªº¿⌐¬½¼¡«»"},
        {176, "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"}, {192, "└┴┬├─┼╞╟╚╔╩╦╠═╬╧"},      {208, "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"},
        {224, "αßΓπΣσµτΦΘΩδ∞φε∩"}, {240, "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0"},
    };
    for (const Row& row : rows) {
        // Decoded only to count glyphs, as bytes would not do: the first row holds 15 glyphs, so
        // codes 1 to 15 are joined and compared.
        const auto expected = decodeUtf8(row.glyphs);
        ASSERT_TRUE(expected.has_value());
        std::string shown;
        for (std::size_t i = 0; i < expected->size(); ++i) {
            shown += cp437Glyph(static_cast<std::uint8_t>(row.first + i));
        }
        EXPECT_EQ(shown, row.glyphs) << "row from code " << row.first;
    }
}

TEST(Cp437FromUnicode, EveryGlyphLeadsBackToItsCode) {
    // Starts at 1: code 0 is drawn as a space, and a space leads back to 32.
    for (int code = 1; code < 256; ++code) {
        const auto characters = decodeUtf8(cp437Glyph(static_cast<std::uint8_t>(code)));
        ASSERT_TRUE(characters.has_value() && characters->size() == 1) << "code " << code;
        EXPECT_EQ(cp437FromUnicode(characters->front()), code) << "code " << code;
    }
}

TEST(Cp437FromUnicode, MapsTypedCharacters) {
    struct Case {
        char32_t character;
        std::optional<std::uint8_t> code;
    };
    // Look-alikes share a code: beta and sharp s give 225, both forms of mu 230, the ohm sign and
    // capital omega 234.
    const Case cases[] = {
        {U' ', 32},
        {U'A', 65},
        {U'~', 126},
        {U'\u00E9', 130},
        {U'\u00A3', 156},
        {U'\u00A0', 255},
        {U'\u03B2', 225},
        {U'\u00DF', 225},
        {U'\u03BC', 230},
        {U'\u00B5', 230},
        {U'\u2126', 234},
        {U'\u03A9', 234},
        // No glyph: controls, characters the PC lacks, beyond the Basic Multilingual Plane.
        {U'\0', std::nullopt},
        {U'\x1F', std::nullopt},
        {U'\x7F', std::nullopt},
        {U'\u0080', std::nullopt},
        {U'\u009F', std::nullopt},
        {U'\u00C0', std::nullopt},
        {U'\u20AC', std::nullopt},
        {U'\uFFFD', std::nullopt},
        {U'\U0001F600', std::nullopt},
        {U'\U0010FFFF', std::nullopt},
        {char32_t{0x110000}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp437FromUnicode(c.character), c.code)
            << "U+" << std::hex << static_cast<std::uint32_t>(c.character);
    }
}

}  // namespace
}  // namespace console
