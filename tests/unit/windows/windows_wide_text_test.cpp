// Names between UTF-16 and UTF-8 both ways, lone surrogates included, and bytes that are no
// UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "windows/wide_text.h"

namespace windows {
namespace {

// A proper pair is joined into one character of four bytes: 0xd83d and 0xdce1 make U+1F4E1. A lone
// half is written as three bytes of its own, 0xd800 as ed a0 80, which strict UTF-8 forbids but
// which lets any Windows name come back unchanged.
TEST(WindowsWideText, EveryNameComesBackAsTheUnitsItWent) {
    const struct {
        const char* what;
        std::wstring wide;
        std::string utf8;
    } cases[] = {
        {"ASCII", L"out.txt", "out.txt"},
        {"two bytes", L"r\u00e9sultat", "r\xc3\xa9sultat"},
        {"three bytes", L"\u20ac", "\xe2\x82\xac"},
        {"a surrogate pair", L"\xd83d\xdce1", "\xf0\x9f\x93\xa1"},
        {"the last character", L"\xdbff\xdfff", "\xf4\x8f\xbf\xbf"},
        {"a lone high surrogate", L"a\xd800z", "a\xed\xa0\x80z"},
        {"a lone high surrogate at the end", L"x\xdbff", "x\xed\xaf\xbf"},
        {"a lone low surrogate", L"\xdc00", "\xed\xb0\x80"},
        {"the halves the wrong way round", L"\xdc00\xd800", "\xed\xb0\x80\xed\xa0\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8Of(c.wide), c.utf8) << c.what;
        EXPECT_EQ(wideOf(c.utf8), c.wide) << c.what;
    }
}

// One U+FFFD stands for each bad byte, not for each bad sequence: e0 80 80 gives three. In the
// last row each half is accepted by itself and the two units form a pair, which utf8Of would write
// as four bytes, so not all bytes come back as they went.
TEST(WindowsWideText, BytesThatBeginNoCharacterAreReplaced) {
    const std::wstring r = L"\xfffd";
    const struct {
        const char* what;
        std::string utf8;
        std::wstring wide;
    } cases[] = {
        {"a continuation byte alone", "a\x80z", L"a" + r + L"z"},
        {"a sequence cut short", "\xe2\x82", r + r},
        {"a sequence cut short by the end", "a\xc3", L"a" + r},
        {"a sequence cut short by a character", "\xc3z", r + L"z"},
        {"an overlong slash", "\xc0\xaf", r + r},
        {"an overlong three-byte zero", "\xe0\x80\x80", r + r + r},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", r + r + r + r},
        {"a lead byte no character has", "\xf5\x80", r + r},
        {"0xFF", "\xff", r},
        {"a pair spelt as its two halves", "\xed\xa0\xbd\xed\xb3\xa1", L"\xd83d\xdce1"},
    };
    for (const auto& c : cases) EXPECT_EQ(wideOf(c.utf8), c.wide) << c.what;
}

}  // namespace
}  // namespace windows
