#include "core/message_text.h"

#include <cstdio>

namespace core {

std::optional<Utf8Character> utf8CharacterAt(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return Utf8Character{lead, 1};
    // The lead byte gives the length and the smallest code point that needs it.
    std::size_t length = 0;
    char32_t codePoint = 0, smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint < smallest || surrogate || codePoint > 0x10FFFF) return std::nullopt;
    return Utf8Character{codePoint, length};
}

std::string shownInMessage(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    const auto escape = [&](std::string_view bytes) {
        for (const char c : bytes) {
            char code[16];
            std::snprintf(code, sizeof code, "<byte 0x%02X>", static_cast<unsigned char>(c));
            shown += code;
        }
    };
    while (!text.empty()) {
        const auto character = utf8CharacterAt(text);
        const std::size_t length = character ? character->length : 1;
        if (character && !isControl(character->codePoint)) {
            shown += text.substr(0, length);
        } else {
            escape(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return shown;
}

namespace {

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

constexpr char32_t replacementCharacter = 0xFFFD;
constexpr char32_t controlPictures = 0x2400;  // U+2400 to U+241F for C0, U+2421 for DEL

}  // namespace

std::string visibleText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    while (!text.empty()) {
        const auto character = utf8CharacterAt(text);
        const std::size_t length = character ? character->length : 1;
        const char32_t c = character ? character->codePoint : replacementCharacter;
        if (c < 0x20) {
            appendUtf8(shown, controlPictures + c);
        } else if (c == 0x7F) {
            appendUtf8(shown, controlPictures + 0x21);
        } else if (!character || isControl(c) || c == 0xFFFE || c == 0xFFFF) {
            appendUtf8(shown, replacementCharacter);
        } else {
            shown += text.substr(0, length);
        }
        text.remove_prefix(length);
    }
    return shown;
}

}  // namespace core
