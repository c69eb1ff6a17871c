#include "plan_command/text_escapes.h"

#include <cstdio>

namespace plan_command {

namespace {

// The length of the well-formed UTF-8 sequence at `at` (not a control character), or 0.
std::size_t utf8Length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    std::size_t length = 0;
    unsigned least = 0;
    if (first < 0x80) return first >= 0x20 && first != 0x7f ? 1 : 0;
    if (first >= 0xc2 && first <= 0xdf)
        length = 2, least = 0x80;
    else if (first >= 0xe0 && first <= 0xef)
        length = 3, least = 0x800;
    else if (first >= 0xf0 && first <= 0xf4)
        length = 4, least = 0x10000;
    else
        return 0;
    if (at + length > text.size()) return 0;
    unsigned value = first & (0x7f >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80) return 0;
        value = (value << 6) | (byte(at + i) & 0x3f);
    }
    if (value < least || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) return 0;
    // C1 controls (U+0080 to U+009F) are control characters too.
    if (value >= 0x80 && value <= 0x9f) return 0;
    return length;
}

std::string hexByte(unsigned char byte) {
    char buffer[5];
    std::snprintf(buffer, sizeof buffer, "\\x%02X", byte);
    return buffer;
}

// The text with each character that utf8Length() refuses written by `escape`.
template <typename Escape>
std::string escapedWith(std::string_view text, Escape escape) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8Length(text, at);
        if (length == 0) {
            out += escape(static_cast<unsigned char>(text[at]));
            ++at;
            continue;
        }
        out.append(text, at, length);
        at += length;
    }
    return out;
}

std::string messageEscape(unsigned char byte) { return hexByte(byte); }

}  // namespace

std::string messageText(std::string_view text) { return escapedWith(text, messageEscape); }

std::string quotedForMessage(std::string_view text) {
    // Built by appending: GCC 12 at -O3 takes "'" + a temporary for an overlapping copy.
    std::string quoted(1, '\'');
    quoted += escapedWith(text, messageEscape);
    quoted += '\'';
    return quoted;
}

std::string csvField(std::string_view text) {
    const std::string field = escapedWith(text, messageEscape);
    const bool quote =
        field.find_first_of(",\"") != std::string::npos || (!field.empty() && field.front() == ' ');
    if (!quote) return field;
    std::string out = "\"";
    for (const char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string jsonString(std::string_view text) {
    const auto escape = [](unsigned char byte) -> std::string {
        if (byte == '\n') return "\\n";
        if (byte == '\t') return "\\t";
        if (byte == '\r') return "\\r";
        if (byte < 0x20 || byte == 0x7f) {
            char buffer[7];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", byte);
            return buffer;
        }
        return "\xEF\xBF\xBD";  // U+FFFD for a byte that is no part of a character
    };
    std::string out = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8Length(text, at);
        const unsigned char byte = static_cast<unsigned char>(text[at]);
        if (length == 0) {
            // A C1 control is well-formed UTF-8 of two bytes; JSON may hold it escaped.
            const std::size_t c1 = byte == 0xc2 && at + 1 < text.size() &&
                                           static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
                                           static_cast<unsigned char>(text[at + 1]) <= 0x9f
                                       ? 2
                                       : 0;
            if (c1) {
                char buffer[7];
                std::snprintf(buffer, sizeof buffer, "\\u%04x",
                              static_cast<unsigned char>(text[at + 1]));
                out += buffer;
                at += 2;
                continue;
            }
            out += escape(byte);
            ++at;
            continue;
        }
        if (byte == '"' || byte == '\\') out += '\\';
        out.append(text, at, length);
        at += length;
    }
    return out + "\"";
}

}  // namespace plan_command
