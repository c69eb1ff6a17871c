#include "console/key_decoder.h"

#include <algorithm>
#include <optional>

#include "console/cp437.h"
#include "core/ascii.h"

namespace console {

using core::isPrintable;

namespace {

constexpr unsigned char escapeByte = 0x1B;
constexpr unsigned char belByte = 0x07;
constexpr unsigned char deleteByte = 0x7F;

// Parameter values beyond any key number are all alike; clamping keeps the arithmetic small.
constexpr int maxParameterValue = 10000;

// The scan codes of one key alone and with each modifier; 0 where the PC has none.
struct KeyCodes {
    std::uint8_t plain;
    std::uint8_t shift;
    std::uint8_t ctrl;
    std::uint8_t alt;
};

constexpr KeyCodes upKey{72, 72, 141, 152};
constexpr KeyCodes downKey{80, 80, 145, 160};
constexpr KeyCodes leftKey{75, 75, 115, 155};
constexpr KeyCodes rightKey{77, 77, 116, 157};
constexpr KeyCodes homeKey{71, 71, 119, 151};
constexpr KeyCodes endKey{79, 79, 117, 159};
constexpr KeyCodes pageUpKey{73, 73, 132, 153};
constexpr KeyCodes pageDownKey{81, 81, 118, 161};
constexpr KeyCodes insertKey{82, 82, 146, 162};
constexpr KeyCodes deleteKey{83, 83, 147, 163};
constexpr KeyCodes shiftTabKey{15, 15, 15, 15};
constexpr KeyCodes f11Key{133, 135, 137, 139};
constexpr KeyCodes f12Key{134, 136, 138, 140};

// F1..F10 run in four blocks of ten: plain from 59, Shift from 84, Ctrl from 94, Alt from 104.
constexpr KeyCodes functionKey(int number) {
    if (number == 11) return f11Key;
    if (number == 12) return f12Key;
    const auto offset = static_cast<std::uint8_t>(number - 1);
    return {static_cast<std::uint8_t>(59 + offset), static_cast<std::uint8_t>(84 + offset),
            static_cast<std::uint8_t>(94 + offset), static_cast<std::uint8_t>(104 + offset)};
}

// xterm's modifier parameter is 1 plus a bit set: Shift 1, Alt 2, Ctrl 4. The PC's keyboard
// looks at Alt first, then Ctrl, then Shift, so one modifier decides the code.
std::uint8_t withModifier(const KeyCodes& key, int modifier) {
    const int bits = modifier - 1;
    if (bits & 2) return key.alt;
    if (bits & 4) return key.ctrl;
    if (bits & 1) return key.shift;
    return key.plain;
}

constexpr int shiftModifier = 2;
constexpr int ctrlModifier = 5;
constexpr int ctrlShiftModifier = 6;

// The keys named by the final letter of CSI 1;m X and SS3 X.
std::optional<KeyCodes> letterKey(unsigned char final) {
    switch (final) {
        case 'A': return upKey;
        case 'B': return downKey;
        case 'C': return rightKey;
        case 'D': return leftKey;
        case 'H': return homeKey;
        case 'F': return endKey;
        case 'P': return functionKey(1);
        case 'Q': return functionKey(2);
        case 'R': return functionKey(3);
        case 'S': return functionKey(4);
        default: return std::nullopt;
    }
}

// The keys of CSI n ~, by n: the VT220 editing keys, rxvt's Home and End, and the function
// keys with the VT220's gaps at 16 and 22.
std::optional<KeyCodes> numberedKey(int number) {
    switch (number) {
        case 1:
        case 7: return homeKey;
        case 2: return insertKey;
        case 3: return deleteKey;
        case 4:
        case 8: return endKey;
        case 5: return pageUpKey;
        case 6: return pageDownKey;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15: return functionKey(number - 10);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21: return functionKey(number - 11);
        case 23:
        case 24: return functionKey(number - 12);
        default: return std::nullopt;
    }
}

// rxvt's lower-case finals: CSI a..d are the Shift-arrows, SS3 a..d the Ctrl-arrows.
std::optional<KeyCodes> rxvtArrowKey(unsigned char final) {
    switch (final) {
        case 'a': return upKey;
        case 'b': return downKey;
        case 'c': return rightKey;
        case 'd': return leftKey;
        default: return std::nullopt;
    }
}

// The characters of the keypad in application mode, SS3 j..y.
constexpr std::string_view keypadCharacters = "*+,-./0123456789";

// PC scan codes of the letter keys, a to z.
constexpr std::uint8_t letterScanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                              49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// The code the PC gives for Alt with character `c`, or 0. The top-row digits and the minus and
// equals keys give codes of their own (120..131) rather than their scan codes.
std::uint8_t altScanCode(unsigned char c) {
    if (c >= 'a' && c <= 'z') return letterScanCodes[c - 'a'];
    if (c >= 'A' && c <= 'Z') return letterScanCodes[c - 'A'];
    if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(120 + (c - '1'));
    if (c == '0') return 129;
    if (c == '-') return 130;
    if (c == '=') return 131;
    return 0;
}

bool isStringIntroducer(unsigned char byte) {
    return byte == ']' || byte == 'P' || byte == 'X' || byte == '^' || byte == '_';
}

// The modifier of a key whose first parameter, when present, is 1: CSI 1;m X and CSI X.
std::optional<int> modifierAfterOne(int count, const int (&values)[2]) {
    if (count > 2) return std::nullopt;
    if (count >= 1 && values[0] != -1 && values[0] != 1) return std::nullopt;
    if (count == 2 && values[1] != -1) return values[1];
    return 1;
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // A byte that ends what was held is decoded again from the state it left; that state
        // always takes it, so this runs at most a few times.
        while (!consume(byte)) {}
    }
}

void KeyDecoder::timeout() {
    switch (state_) {
        case State::escape: pushCharacter(escapeByte); break;
        case State::sequenceStart:
        case State::stringStart: pushAlt(introducer_); break;
        default: break;
    }
    state_ = State::ground;
}

std::string KeyDecoder::takeKey() {
    if (keys_.empty()) return {};
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

bool KeyDecoder::consume(unsigned char byte) {
    switch (state_) {
        case State::ground: return consumeGround(byte);
        case State::escape: return consumeEscape(byte);
        case State::sequenceStart: return consumeSequenceStart(byte);
        case State::sequence: return consumeSequence(byte);
        case State::linuxFunction: return consumeLinuxFunction(byte);
        case State::mouse: return consumeMouse();
        case State::stringStart: return consumeStringStart(byte);
        case State::string: return consumeString(byte);
        case State::stringEscape: return consumeStringEscape(byte);
        case State::utf8: return consumeUtf8(byte);
    }
    return true;
}

bool KeyDecoder::consumeGround(unsigned char byte) {
    if (byte == 0) {
        pushScanCode(3);  // Ctrl-@ on the PC
    } else if (byte == escapeByte) {
        state_ = State::escape;
    } else if (byte == deleteByte) {
        pushCharacter(8);  // the Backspace key of most terminals
    } else if (byte < 0x80) {
        pushCharacter(byte);
    } else {
        startUtf8(byte);
    }
    return true;
}

bool KeyDecoder::consumeEscape(unsigned char byte) {
    if (byte == '[' || byte == 'O') {
        introducer_ = byte;
        state_ = State::sequenceStart;
    } else if (isStringIntroducer(byte)) {
        introducer_ = byte;
        state_ = State::stringStart;
    } else if (isPrintable(byte)) {
        pushAlt(byte);
        state_ = State::ground;
    } else {
        // No terminal sends Alt with a control key this way that the PC could name, while
        // Escape typed just before Enter, Backspace or Escape is common.
        pushCharacter(escapeByte);
        state_ = State::ground;
        return false;
    }
    return true;
}

bool KeyDecoder::consumeSequenceStart(unsigned char byte) {
    if (introducer_ == '[' && byte == '[') {
        state_ = State::linuxFunction;
        return true;
    }
    if (introducer_ == '[' && byte == 'M') {
        state_ = State::mouse;
        mouseBytesLeft_ = 3;  // button, column, row, each a raw byte
        return true;
    }
    if (isPrintable(byte)) {
        state_ = State::sequence;
        parameters_ = Parameters{};
    } else {
        pushAlt(introducer_);
        state_ = State::ground;
    }
    return false;
}

bool KeyDecoder::consumeSequence(unsigned char byte) {
    Parameters& p = parameters_;
    if (byte >= '0' && byte <= '9') {
        p.count = std::max(p.count, 1);
        if (p.count <= 2) {
            int& value = p.values[p.count - 1];
            value = std::min(std::max(value, 0) * 10 + (byte - '0'), maxParameterValue);
        }
    } else if (byte == ';') {
        p.count = std::min(std::max(p.count, 1) + 1, 3);
    } else if (byte >= 0x3A && byte <= 0x3F) {
        p.unusual = true;  // ':' sub-parameters, private markers < = > ?
    } else if (byte >= 0x20 && byte <= 0x2F && byte != '$') {
        p.unusual = true;  // intermediate bytes
    } else if ((byte >= 0x40 && byte <= 0x7E) || byte == '$') {
        // '$' is an intermediate byte by the standard, but no terminal sends one in key input,
        // while rxvt ends its shifted keys with it.
        state_ = State::ground;
        finishSequence(byte);
    } else {
        state_ = State::ground;
        return false;
    }
    return true;
}

bool KeyDecoder::consumeLinuxFunction(unsigned char byte) {
    state_ = State::ground;
    if (byte >= 'A' && byte <= 'E') pushScanCode(functionKey(byte - 'A' + 1).plain);
    return isPrintable(byte);
}

bool KeyDecoder::consumeMouse() {
    if (--mouseBytesLeft_ == 0) state_ = State::ground;
    return true;
}

bool KeyDecoder::consumeStringStart(unsigned char) {
    state_ = State::string;
    return false;
}

bool KeyDecoder::consumeString(unsigned char byte) {
    if (byte == belByte) {
        state_ = State::ground;
    } else if (byte == escapeByte) {
        state_ = State::stringEscape;
    }
    return true;
}

bool KeyDecoder::consumeStringEscape(unsigned char byte) {
    if (byte == '\\') {
        state_ = State::ground;
        return true;
    }
    state_ = State::escape;
    return false;
}

// UTF-8 as RFC 3629 has it: no overlong forms, no surrogates, nothing beyond U+10FFFF. The
// range allowed for the first continuation byte depends on the lead byte.
void KeyDecoder::startUtf8(unsigned char lead) {
    nextLow_ = 0x80;
    nextHigh_ = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuationsLeft_ = 1;
        character_ = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuationsLeft_ = 2;
        character_ = lead & 0x0F;
        if (lead == 0xE0) nextLow_ = 0xA0;
        if (lead == 0xED) nextHigh_ = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuationsLeft_ = 3;
        character_ = lead & 0x07;
        if (lead == 0xF0) nextLow_ = 0x90;
        if (lead == 0xF4) nextHigh_ = 0x8F;
    } else {
        return;  // a stray continuation byte or an invalid lead: dropped
    }
    state_ = State::utf8;
}

bool KeyDecoder::consumeUtf8(unsigned char byte) {
    if (byte < nextLow_ || byte > nextHigh_) {
        state_ = State::ground;
        return false;
    }
    character_ = (character_ << 6) | (byte & 0x3F);
    nextLow_ = 0x80;
    nextHigh_ = 0xBF;
    if (--continuationsLeft_ == 0) {
        state_ = State::ground;
        // The symbols the PC draws for the control codes are pictures, not keys: a typed ♪ must
        // not end a line as Enter would, so only codes from 128 up come from UTF-8.
        const auto code = cp437FromUnicode(character_);
        if (code && *code >= 128) pushCharacter(*code);
    }
    return true;
}

void KeyDecoder::finishSequence(unsigned char final) {
    const Parameters& p = parameters_;
    if (p.unusual) return;
    std::optional<KeyCodes> key;
    std::optional<int> modifier;
    if (introducer_ == '[') {
        if (final == 'Z') {
            key = shiftTabKey;
            modifier = modifierAfterOne(p.count, p.values);
        } else if ((key = letterKey(final))) {
            modifier = modifierAfterOne(p.count, p.values);
        } else if ((key = rxvtArrowKey(final))) {
            if (p.count == 0) modifier = shiftModifier;
        } else if (p.count >= 1 && (key = numberedKey(p.values[0]))) {
            if (final == '~' && p.count == 1) modifier = 1;
            if (final == '~' && p.count == 2) modifier = p.values[1] == -1 ? 1 : p.values[1];
            if (final == '$' && p.count == 1) modifier = shiftModifier;
            if (final == '^' && p.count == 1) modifier = ctrlModifier;
            if (final == '@' && p.count == 1) modifier = ctrlShiftModifier;
        }
    } else {
        if ((key = letterKey(final))) {
            // SS3 m X carries the modifier alone; SS3 1;m X as CSI does.
            if (p.count == 1) {
                modifier = p.values[0] == -1 ? 1 : p.values[0];
            } else {
                modifier = modifierAfterOne(p.count, p.values);
            }
        } else if ((key = rxvtArrowKey(final))) {
            if (p.count == 0) modifier = ctrlModifier;
        } else if (p.count == 0) {
            if (final == 'M') pushCharacter('\r');
            if (final == 'X') pushCharacter('=');
            if (final >= 'j' && final <= 'y') pushCharacter(keypadCharacters[final - 'j']);
            return;
        }
    }
    if (key && modifier && *modifier >= 1) pushScanCode(withModifier(*key, *modifier));
}

void KeyDecoder::pushAlt(unsigned char c) { pushScanCode(altScanCode(c)); }

void KeyDecoder::pushCharacter(unsigned char code) {
    keys_.emplace_back(1, static_cast<char>(code));
}

void KeyDecoder::pushScanCode(std::uint8_t scanCode) {
    if (scanCode == 0) return;
    keys_.push_back(std::string{'\0', static_cast<char>(scanCode)});
}

}  // namespace console
