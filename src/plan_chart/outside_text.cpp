#include "plan_chart/outside_text.h"

namespace plan_chart {

namespace {

constexpr std::string_view replacement = "\xef\xbf\xbd";  // U+FFFD

// The length of the well-formed UTF-8 sequence at the text's start, and its code point; 0 for
// a byte that starts none (a stray continuation, an overlong form, a surrogate, beyond U+10FFFF,
// or a sequence cut short).
struct Decoded {
    std::size_t length = 0;
    char32_t codePoint = 0;
};

Decoded decode(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return {1, lead};
    std::size_t length = 0;
    char32_t value = 0, lowest = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2, value = lead & 0x1f, lowest = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3, value = lead & 0x0f, lowest = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4, value = lead & 0x07, lowest = 0x10000;
    } else {
        return {};
    }
    if (text.size() < length) return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80) return {};
        value = (value << 6) | (byte(i) & 0x3f);
    }
    if (value < lowest || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) return {};
    return {length, value};
}

// Characters that XML 1.0 forbids or HTML calls a parse error: the controls (tab, line feed
// and carriage return included, as the chart's texts are single lines), DEL, the C1 controls
// and the noncharacters.
bool shownAsReplacement(char32_t c) {
    if (c < 0x20 || (c >= 0x7f && c <= 0x9f)) return true;
    if (c >= 0xfdd0 && c <= 0xfdef) return true;
    return (c & 0xfffe) == 0xfffe;
}

}  // namespace

std::string cleanText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const Decoded d = decode(text);
        if (d.length == 0 || shownAsReplacement(d.codePoint)) {
            out += replacement;
            text.remove_prefix(d.length == 0 ? 1 : d.length);
            continue;
        }
        out += text.substr(0, d.length);
        text.remove_prefix(d.length);
    }
    return out;
}

std::string xmlText(std::string_view text) {
    std::string out;
    for (const char c : cleanText(text)) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c; break;
        }
    }
    return out;
}

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (const char c : cleanText(text)) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '<': out += "\\u003c"; break;
            case '>': out += "\\u003e"; break;
            case '&': out += "\\u0026"; break;
            default: out += c; break;
        }
    }
    return out + "\"";
}

}  // namespace plan_chart
