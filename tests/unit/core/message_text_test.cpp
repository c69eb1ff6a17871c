// Outside text as a message quotes it: UTF-8 kept, every control character and every byte that
// begins no character written out, so that nothing reaches a terminal as a command.
#include "core/message_text.h"

#include <gtest/gtest.h>

namespace core {
namespace {

// A malformed sequence is written out byte by byte, so the surrogate ED A0 80 gives three marks. A
// C1 control is well-formed UTF-8 but is written out by its bytes too: C2 9B gives two marks,
// while C2 A0 is kept. In the last case the ESC cuts off the unfinished E2 and is then judged by
// itself.
TEST(MessageText, KeepsTextAndWritesOutControlsAndBytesThatAreNoCharacter) {
    const struct {
        const char* name;
        // A view can hold a NUL: that case passes its length, 6, because a plain literal would end
        // after the "a". Literals are split where a hex digit follows an escape, since \x9B would
        // otherwise take in the 2 of "2J".
        std::string_view text;
        std::string_view shown;
    } cases[] = {
        {"plain", "plan 1.txt", "plan 1.txt"},
        {"UTF-8 of every length", "\xC3\xA9\xE2\x88\x92\xF0\x9F\x93\xA1", "é−📡"},
        {"a title and a cleared screen", "-2\x1B]0;X\x07\x1B[2J",
         "-2<byte 0x1B>]0;X<byte 0x07><byte 0x1B>[2J"},
        {"NUL, TAB, CR, LF and DEL", std::string_view("a\0\t\r\n\x7F", 6),
         "a<byte 0x00><byte 0x09><byte 0x0D><byte 0x0A><byte 0x7F>"},
        {"a C1 CSI in UTF-8",
         "\xC2\x9B"
         "2J",
         "<byte 0xC2><byte 0x9B>2J"},
        {"U+00A0, the first after C1", "\xC2\xA0", "\xC2\xA0"},
        {"Latin-1 bytes", "\xFF\xFE.txt", "<byte 0xFF><byte 0xFE>.txt"},
        {"a stray continuation",
         "a\x80"
         "b",
         "a<byte 0x80>b"},
        {"an overlong slash", "\xC0\xAF", "<byte 0xC0><byte 0xAF>"},
        {"an overlong three-byte form", "\xE0\x80\xAF", "<byte 0xE0><byte 0x80><byte 0xAF>"},
        {"a surrogate", "\xED\xA0\x80", "<byte 0xED><byte 0xA0><byte 0x80>"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "<byte 0xF4><byte 0x90><byte 0x80><byte 0x80>"},
        {"U+10FFFF itself", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        {"cut short at the end", "ab\xE2\x88", "ab<byte 0xE2><byte 0x88>"},
        {"cut short by an ESC", "\xE2\x1B[m", "<byte 0xE2><byte 0x1B>[m"},
    };
    for (const auto& c : cases) EXPECT_EQ(shownInMessage(c.text), c.shown) << c.name;
}

// A control below 0x20 becomes the character at U+2400 plus its code, so ESC, 0x1B, turns into
// U+241B; DEL becomes U+2421. U+FFFD stands once for each byte of a malformed sequence but once
// for a whole character: three for the surrogate, one for the two-byte C1 control.
TEST(MessageText, ReplacesWhatXmlCannotCarryVisibly) {
    const struct {
        const char* name;
        std::string_view text;
        std::string_view shown;
    } cases[] = {
        {"plain, with the characters XML escapes", "a<b>&\"c'.txt", "a<b>&\"c'.txt"},
        {"UTF-8 of every length", "\xC3\xA9\xE2\x88\x92\xF0\x9F\x93\xA1", "é−📡"},
        {"a name of controls and Latin-1", "ctl\x01\x1B[31m\xFF\xFE.txt",
         "ctl\u2401\u241B[31m\uFFFD\uFFFD.txt"},
        {"NUL, TAB, LF, CR and DEL", std::string_view("\0\t\n\r\x7F", 5),
         "\u2400\u2409\u240A\u240D\u2421"},
        {"a C1 control", "\xC2\x85", "\uFFFD"},
        {"the noncharacters U+FFFE and U+FFFF", "\xEF\xBF\xBE\xEF\xBF\xBF", "\uFFFD\uFFFD"},
        {"U+FFFD itself and U+10FFFF", "\xEF\xBF\xBD\xF4\x8F\xBF\xBF", "\uFFFD\xF4\x8F\xBF\xBF"},
        {"a surrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
        {"cut short", "ab\xE2\x88", "ab\uFFFD\uFFFD"},
    };
    for (const auto& c : cases) EXPECT_EQ(visibleText(c.text), c.shown) << c.name;
}

}  // namespace
}  // namespace core
