/*
 * Checks how console key records become the bytes a terminal would send, and that those bytes mean
 * the right PC keys. The helpers press and release build records, bytesOf runs a list of them
 * through one KeyRecordBytes, and the result is compared with the expected bytes in readable form.
 * Three tests cover characters, the Alt prefix and the keys without a character. The last one
 * passes the bytes on to the console's key decoder, so the two translations are held to agree with
 * each other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_decoder.h"
#include "windows/key_records.h"

namespace windows {
namespace {

// A key press as a console reports it: the virtual key, the character (0 for none) and the
// modifier state.
KEY_EVENT_RECORD press(WORD virtualKey, wchar_t character, DWORD state = 0, WORD repeat = 1) {
    // Fields not set below stay zero, the scan code among them, so the expected bytes must come
    // from the virtual key, character, state and repeat count alone.
    KEY_EVENT_RECORD key{};
    key.bKeyDown = TRUE;
    key.wRepeatCount = repeat;
    key.wVirtualKeyCode = virtualKey;
    key.uChar.UnicodeChar = character;
    key.dwControlKeyState = state;
    return key;
}

KEY_EVENT_RECORD release(WORD virtualKey, wchar_t character) {
    // Differs from the press in bKeyDown only, so an empty result can come from nothing but the
    // key being up.
    KEY_EVENT_RECORD key = press(virtualKey, character);
    key.bKeyDown = FALSE;
    return key;
}

std::string bytesOf(const std::vector<KEY_EVENT_RECORD>& records) {
    // One translation serves the whole list, because a surrogate pair arrives as two records and
    // the first half has to be remembered. Each call starts a new one, so a half left over in one
    // case cannot reach the next.
    KeyRecordBytes translation;
    std::string bytes;
    for (const KEY_EVENT_RECORD& record : records) translation.append(record, bytes);
    return bytes;
}

// Control bytes shown as \xNN, so that a failure message is readable.
std::string shown(const std::string& bytes) {
    std::string text;
    // The byte must be unsigned: as a negative char, 0xc3 would index digits before its start.
    // Here it gives digits[12] and digits[3], shown as \xc3.
    for (const unsigned char byte : bytes) {
        if (byte >= 0x20 && byte < 0x7f) {
            text += static_cast<char>(byte);
        } else {
            static const char digits[] = "0123456789abcdef";
            text += "\\x";
            text += digits[byte >> 4];
            text += digits[byte & 15];
        }
    }
    return text;
}

// The records go through one translation in the order listed, and bytes is the output of all of
// them together.
struct Case {
    const char* name;
    std::vector<KEY_EVENT_RECORD> records;
    std::string bytes;
};

void expectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(shown(bytesOf(c.records)), shown(c.bytes)) << c.name;
}

constexpr DWORD shift = SHIFT_PRESSED;
constexpr DWORD leftCtrl = LEFT_CTRL_PRESSED;
constexpr DWORD leftAlt = LEFT_ALT_PRESSED;
// Windows reports AltGr as right Alt together with left Ctrl, so this state has to be told apart
// from a real Ctrl-Alt.
constexpr DWORD altGr = RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED;

// A console in virtual-terminal input mode sends the terminal's own bytes, a character a record
// and no virtual key; those, and the characters of ordinary keys, go through as they are.
TEST(KeyRecordBytes, CharactersGoOutAsUtf8) {
    // A pair is joined before it is encoded: 0xd83d and 0xde00 make U+1F600, which is f0 9f 98 80.
    // A half without its partner is dropped without a replacement character, and the key after it
    // still goes out.
    expectCases({
        {"letter", {press('A', L'a')}, "a"},
        {"key release sends nothing", {release('A', L'a')}, ""},
        {"repeated key", {press('A', L'a', 0, 3)}, "aaa"},
        {"Enter", {press(VK_RETURN, L'\r')}, "\r"},
        {"Backspace", {press(VK_BACK, L'\b')}, "\b"},
        {"Ctrl-C", {press('C', 3, leftCtrl)}, "\x03"},
        {"Ctrl-\\", {press(VK_OEM_5, 0x1c, leftCtrl)}, "\x1c"},
        {"sequence of a virtual-terminal console",
         {press(0, 0x1b), press(0, L'['), press(0, L'A')},
         "\x1b[A"},
        {"two bytes of UTF-8", {press(0, 0xe9)}, "\xc3\xa9"},
        {"three bytes of UTF-8", {press(0, 0x266a)}, "\xe2\x99\xaa"},
        {"four bytes, from a surrogate pair",
         {press(0, 0xd83d), press(0, 0xde00)},
         "\xf0\x9f\x98\x80"},
        {"a lone second half", {press(0, 0xde00), press('B', L'b')}, "b"},
        {"a first half without its second", {press(0, 0xd83d), press('B', L'b')}, "b"},
    });
}

// Wine's console reports ESC and a character from the terminal as that key with Alt held.
TEST(KeyRecordBytes, AltSendsTheMetaPrefix) {
    // The expected text of Alt-a is split in two because a hex escape takes every hex digit that
    // follows, so "\x1ba" would be one escape. Ctrl-Alt-a keeps its control character 1 behind the
    // ESC, while AltGr adds no ESC.
    expectCases({
        {"Alt-a",
         {press('A', L'a', leftAlt)},
         "\x1b"
         "a"},
        {"Alt-[", {press(VK_OEM_4, L'[', leftAlt)}, "\x1b["},
        {"Ctrl-Alt-a", {press('A', 1, leftAlt | leftCtrl)}, "\x1b\x01"},
        {"Alt-Escape", {press(VK_ESCAPE, 0x1b, leftAlt)}, "\x1b\x1b"},
        {"AltGr is no Alt", {press('Q', L'@', altGr)}, "@"},
        {"Shift-Tab", {press(VK_TAB, L'\t', shift)}, "\x1b[Z"},
        {"Tab", {press(VK_TAB, L'\t')}, "\t"},
    });
}

TEST(KeyRecordBytes, KeysWithoutACharacterSendTheirSequence) {
    // The number after the semicolon is 1 plus 1 for Shift, 2 for Alt and 4 for Ctrl:
    // Ctrl-Alt-Left has 1 + 4 + 2 = 7. With a modifier, F1 changes from the ESC O form to the ESC
    // [ form. The NUL of Ctrl-2 is built by count, since a string made from "\0" would be empty.
    expectCases({
        {"Up", {press(VK_UP, 0)}, "\x1b[A"},
        {"Down", {press(VK_DOWN, 0)}, "\x1b[B"},
        {"Right", {press(VK_RIGHT, 0)}, "\x1b[C"},
        {"Left", {press(VK_LEFT, 0)}, "\x1b[D"},
        {"Home", {press(VK_HOME, 0)}, "\x1b[H"},
        {"End", {press(VK_END, 0)}, "\x1b[F"},
        {"Shift-Up", {press(VK_UP, 0, shift)}, "\x1b[1;2A"},
        {"Ctrl-Alt-Left", {press(VK_LEFT, 0, leftCtrl | leftAlt)}, "\x1b[1;7D"},
        {"Insert", {press(VK_INSERT, 0)}, "\x1b[2~"},
        {"Delete", {press(VK_DELETE, 0)}, "\x1b[3~"},
        {"Page Up", {press(VK_PRIOR, 0)}, "\x1b[5~"},
        {"Page Down", {press(VK_NEXT, 0)}, "\x1b[6~"},
        {"Ctrl-Delete", {press(VK_DELETE, 0, RIGHT_CTRL_PRESSED)}, "\x1b[3;5~"},
        {"F1", {press(VK_F1, 0)}, "\x1bOP"},
        {"F4", {press(VK_F4, 0)}, "\x1bOS"},
        {"Ctrl-F1", {press(VK_F1, 0, leftCtrl)}, "\x1b[1;5P"},
        {"F5", {press(VK_F5, 0)}, "\x1b[15~"},
        {"F10", {press(VK_F10, 0)}, "\x1b[21~"},
        {"F11", {press(VK_F11, 0)}, "\x1b[23~"},
        {"Shift-F12", {press(VK_F12, 0, shift)}, "\x1b[24;2~"},
        {"Escape", {press(VK_ESCAPE, 0)}, "\x1b"},
        {"Alt-Escape", {press(VK_ESCAPE, 0, leftAlt)}, "\x1b\x1b"},
        {"Ctrl-2", {press('2', 0, leftCtrl | shift)}, std::string(1, '\0')},
        {"Ctrl-Space", {press(VK_SPACE, 0, leftCtrl)}, std::string(1, '\0')},
        {"Shift alone", {press(VK_SHIFT, 0, shift)}, ""},
        {"Ctrl alone", {press(VK_CONTROL, 0, leftCtrl)}, ""},
        {"F13", {press(VK_F13, 0)}, ""},
        {"repeated Down", {press(VK_DOWN, 0, 0, 2)}, "\x1b[B\x1b[B"},
    });
}

// The bytes mean the PC keys they stand for, as the console's key decoder reads them.
TEST(KeyRecordBytes, TheKeyDecoderReadsThePcKeys) {
    const std::string nul(1, '\0');
    // Keys without a character are two bytes, NUL and a code. Ctrl-2 goes out as a lone NUL byte
    // and must come back as NUL and 3; the two UTF-8 bytes of e acute must come back as the single
    // byte 0x82.
    const struct {
        const char* name;
        KEY_EVENT_RECORD record;
        std::vector<std::string> keys;
    } cases[] = {
        {"F1", press(VK_F1, 0), {nul + '\x3b'}},
        {"Up", press(VK_UP, 0), {nul + '\x48'}},
        {"Ctrl-Up", press(VK_UP, 0, leftCtrl), {nul + '\x8d'}},
        {"Shift-F1", press(VK_F1, 0, shift), {nul + '\x54'}},
        {"F12", press(VK_F12, 0), {nul + '\x86'}},
        {"Delete", press(VK_DELETE, 0), {nul + '\x53'}},
        {"Alt-Q", press('Q', L'q', leftAlt), {nul + '\x10'}},
        {"Shift-Tab", press(VK_TAB, L'\t', shift), {nul + '\x0f'}},
        {"Ctrl-2", press('2', 0, leftCtrl), {nul + '\x03'}},
        {"e acute", press(0, 0xe9), {"\x82"}},
    };
    for (const auto& c : cases) {
        // A new decoder for each row keeps an unfinished sequence from changing the next row's
        // keys.
        console::KeyDecoder decoder;
        decoder.feed(bytesOf({c.record}));
        decoder.timeout();
        std::vector<std::string> keys;
        while (decoder.hasKey()) keys.push_back(decoder.takeKey());
        // The whole list is compared, so a sequence read as several separate keys fails as well as
        // a wrong key.
        EXPECT_EQ(keys, c.keys) << c.name;
    }
}

}  // namespace
}  // namespace windows
