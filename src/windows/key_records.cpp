/*
 * Translates console key records into terminal input bytes. append() has bytesOf() build the bytes
 * of one key press, then repeats them. A record's character goes through characterBytes(); without
 * one, the virtual key decides, by the table first. A high surrogate is kept from one record to
 * the next, so one object must be given the records in the order they arrived.
 */
#include "windows/key_records.h"

#include <algorithm>

#include "windows/wide_text.h"

namespace windows {

namespace {

constexpr DWORD altKeys = LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED;
constexpr DWORD ctrlKeys = LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED;
constexpr DWORD altGr = RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED;

constexpr std::string_view escape = "\x1b";

// How a key without a character is sent: CSI and a final letter, or CSI, a number and '~'; F1 to
// F4 as SS3 and a letter while no modifier is held.
struct KeySequence {
    WORD virtualKey;
    int number;  // 0: a final letter only
    char final;
    bool ss3WhenPlain = false;
};

constexpr KeySequence keySequences[] = {
    {VK_UP, 0, 'A'},       {VK_DOWN, 0, 'B'},     {VK_RIGHT, 0, 'C'},    {VK_LEFT, 0, 'D'},
    {VK_HOME, 0, 'H'},     {VK_END, 0, 'F'},      {VK_INSERT, 2, '~'},   {VK_DELETE, 3, '~'},
    {VK_PRIOR, 5, '~'},    {VK_NEXT, 6, '~'},     {VK_F1, 0, 'P', true}, {VK_F2, 0, 'Q', true},
    {VK_F3, 0, 'R', true}, {VK_F4, 0, 'S', true}, {VK_F5, 15, '~'},      {VK_F6, 17, '~'},
    {VK_F7, 18, '~'},      {VK_F8, 19, '~'},      {VK_F9, 20, '~'},      {VK_F10, 21, '~'},
    {VK_F11, 23, '~'},     {VK_F12, 24, '~'},
};

bool holds(DWORD state, DWORD keys) { return (state & keys) != 0; }

// AltGr sets both bits of altGr, so both must be present to rule Alt out; right Alt alone still
// counts as Alt.
bool altHeld(DWORD state) { return holds(state, altKeys) && (state & altGr) != altGr; }

// Shift with Ctrl gives 1 + 1 + 4 = 6; a result of 1 means no modifier is held.
int modifierParameter(DWORD state) {
    return 1 + (holds(state, SHIFT_PRESSED) ? 1 : 0) + (holds(state, altKeys) ? 2 : 0) +
           (holds(state, ctrlKeys) ? 4 : 0);
}

std::string sequenceOf(const KeySequence& key, DWORD state) {
    const int modifiers = modifierParameter(state);
    if (modifiers == 1) {
        if (key.ss3WhenPlain) return std::string("\x1bO") + key.final;
        if (key.number == 0) return std::string("\x1b[") + key.final;
        return "\x1b[" + std::to_string(key.number) + key.final;
    }
    // A key with only a final letter needs the number 1 before its modifier: Ctrl-Up is CSI 1;5A,
    // Shift-Delete is CSI 3;2~.
    return "\x1b[" + std::to_string(key.number == 0 ? 1 : key.number) + ';' +
           std::to_string(modifiers) + key.final;
}

bool isHighSurrogate(wchar_t unit) { return unit >= 0xd800 && unit <= 0xdbff; }
bool isLowSurrogate(wchar_t unit) { return unit >= 0xdc00 && unit <= 0xdfff; }

}  // namespace

void KeyRecordBytes::append(const KEY_EVENT_RECORD& key, std::string& bytes) {
    if (!key.bKeyDown) return;
    // Worked out once, because bytesOf() uses up a stored high surrogate: a second call for a
    // repeated low half would give nothing.
    const std::string once = bytesOf(key);
    for (WORD repeat = std::max<WORD>(key.wRepeatCount, 1); repeat > 0; --repeat) bytes += once;
}

std::string KeyRecordBytes::bytesOf(const KEY_EVENT_RECORD& key) {
    const DWORD state = key.dwControlKeyState;
    if (key.uChar.UnicodeChar != 0) return characterBytes(key);
    for (const KeySequence& sequence : keySequences) {
        if (sequence.virtualKey == key.wVirtualKeyCode) return sequenceOf(sequence, state);
    }
    if (key.wVirtualKeyCode == VK_ESCAPE) {
        return altHeld(state) ? std::string(escape) + std::string(escape) : std::string(escape);
    }
    // The character of these keys is 0, the same as no character, so the virtual key has to tell
    // them.
    if (holds(state, ctrlKeys) && (key.wVirtualKeyCode == '2' || key.wVirtualKeyCode == VK_SPACE)) {
        return std::string(1, '\0');
    }
    return {};
}

std::string KeyRecordBytes::characterBytes(const KEY_EVENT_RECORD& key) {
    const wchar_t unit = key.uChar.UnicodeChar;
    const DWORD state = key.dwControlKeyState;
    if (key.wVirtualKeyCode == VK_TAB && unit == L'\t' && holds(state, SHIFT_PRESSED)) {
        return "\x1b[Z";
    }
    char32_t code = unit;
    if (isHighSurrogate(unit)) {
        highSurrogate_ = unit;
        return {};
    }
    if (isLowSurrogate(unit)) {
        if (highSurrogate_ == 0) return {};
        // Each half carries ten bits: d83d and de00 give 10000 + f400 + 200 = 1f600, all in
        // hexadecimal.
        code = 0x10000 + ((char32_t(highSurrogate_) - 0xd800) << 10) + (char32_t(unit) - 0xdc00);
    }
    // An ordinary character that gets here also drops a stored half, which then cannot pair with a
    // later low half.
    highSurrogate_ = 0;
    std::string bytes = altHeld(state) ? std::string(escape) : std::string();
    appendUtf8(bytes, code);
    return bytes;
}

}  // namespace windows
