#include "families/json_text.h"

#include <cstdint>

#include "core/message_text.h"

namespace families {

namespace {

constexpr std::string_view replacement = "\\ufffd";

std::string escapedCodePoint(char32_t c) {
    constexpr char hex[] = "0123456789abcdef";
    std::string out = "\\u00";
    out += hex[(c >> 4) & 0xf];
    out += hex[c & 0xf];
    return out;
}

// One ASCII character as a JSON string holds it. "<" and "/" are escaped so that no "</script>"
// and no "<!--" can end or bend the page's script that carries the data.
void addEscaped(std::string& out, char c) {
    switch (c) {
        case '"': out += "\\\""; return;
        case '\\': out += "\\\\"; return;
        case '/': out += "\\/"; return;
        case '<': out += "\\u003c"; return;
        case '\n': out += "\\n"; return;
        case '\t': out += "\\t"; return;
        case '\r': out += "\\r"; return;
        default: break;
    }
    if (core::isControl(static_cast<unsigned char>(c))) {
        out += escapedCodePoint(static_cast<unsigned char>(c));
    } else {
        out += c;
    }
}

}  // namespace

std::string jsonText(std::string_view text) {
    std::string out = "\"";
    while (!text.empty()) {
        const auto character = core::utf8CharacterAt(text);
        if (!character) {
            out += replacement;
            text.remove_prefix(1);
        } else if (character->length == 1) {
            addEscaped(out, text.front());
            text.remove_prefix(1);
        } else {
            if (core::isControl(character->codePoint)) {
                out += escapedCodePoint(character->codePoint);  // a C1 control, shown
            } else {
                out += text.substr(0, character->length);
            }
            text.remove_prefix(character->length);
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
