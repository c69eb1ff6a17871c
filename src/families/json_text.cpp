#include "families/json_text.h"

#include <cstdint>

namespace families {

namespace {

constexpr std::string_view replacement = "\\ufffd";

// The length of the UTF-8 character that starts `text`: 1 to 4, or 0 when its first bytes are no
// character's (a stray continuation byte, an overlong form, a surrogate, beyond U+10FFFF, cut
// short).
std::size_t characterLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t first = byte(0);
    if (first < 0x80) return 1;
    std::size_t length = 0;
    std::uint8_t low = 0x80, high = 0xbf;  // the range of the second byte
    if (first >= 0xc2 && first <= 0xdf) {
        length = 2;
    } else if (first >= 0xe0 && first <= 0xef) {
        length = 3;
        if (first == 0xe0) low = 0xa0;   // no overlong form
        if (first == 0xed) high = 0x9f;  // no surrogate
    } else if (first >= 0xf0 && first <= 0xf4) {
        length = 4;
        if (first == 0xf0) low = 0x90;
        if (first == 0xf4) high = 0x8f;  // at most U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
    }
    return length;
}

void addEscaped(std::string& out, char c) {
    constexpr char hex[] = "0123456789abcdef";
    switch (c) {
        case '"': out += "\\\""; return;
        case '\\': out += "\\\\"; return;
        case '/': out += "\\/"; return;
        case '\n': out += "\\n"; return;
        case '\t': out += "\\t"; return;
        case '\r': out += "\\r"; return;
        default: break;
    }
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < 0x20 || byte == 0x7f) {
        out += "\\u00";
        out += hex[byte >> 4];
        out += hex[byte & 0xf];
    } else {
        out += c;
    }
}

}  // namespace

std::string jsonText(std::string_view text) {
    std::string out = "\"";
    while (!text.empty()) {
        const std::size_t length = characterLength(text);
        if (length == 0) {
            out += replacement;
            text.remove_prefix(1);
        } else if (length == 1) {
            addEscaped(out, text.front());
            text.remove_prefix(1);
        } else {
            out += text.substr(0, length);
            text.remove_prefix(length);
        }
    }
    return out + "\"";
}

std::string jsonNumber(std::string_view decimal) {
    std::string out;
    if (decimal.starts_with('-')) out += '-';
    if (decimal.starts_with('-') || decimal.starts_with('+')) decimal.remove_prefix(1);
    const std::size_t digitsEnd = decimal.find_first_not_of("0123456789");
    std::string_view whole = decimal.substr(0, digitsEnd);
    std::string_view rest = digitsEnd == std::string_view::npos ? "" : decimal.substr(digitsEnd);
    // No leading zeros, and at least one digit before the point.
    while (whole.size() > 1 && whole.front() == '0') whole.remove_prefix(1);
    out += whole.empty() ? "0" : whole;
    if (rest.starts_with('.')) {
        rest.remove_prefix(1);
        const std::size_t fractionEnd = rest.find_first_not_of("0123456789");
        const std::string_view fraction = rest.substr(0, fractionEnd);
        if (!fraction.empty()) out.append(".").append(fraction);
        rest = fractionEnd == std::string_view::npos ? "" : rest.substr(fractionEnd);
    }
    out += rest;  // an exponent, which JSON writes as a decimal text does
    return out;
}

}  // namespace families
