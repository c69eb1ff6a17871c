#include "windows/wide_text.h"

#include <cstdint>
#include <utility>

namespace windows {

namespace {

constexpr char32_t replacement = 0xfffd;

bool isHighSurrogate(char32_t unit) { return unit >= 0xd800 && unit <= 0xdbff; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xdc00 && unit <= 0xdfff; }

void appendWide(std::wstring& wide, char32_t code) {
    if (code < 0x10000) {
        wide += static_cast<wchar_t>(code);
        return;
    }
    code -= 0x10000;
    wide += static_cast<wchar_t>(0xd800 + (code >> 10));
    wide += static_cast<wchar_t>(0xdc00 + (code & 0x3ff));
}

bool isContinuation(unsigned char byte) { return (byte & 0xc0) == 0x80; }

// The code of the sequence at the start of `bytes` and its length; the replacement and 1 when no
// sequence of UTF-8 begins there. The shortest form only, so that each code has one spelling.
std::pair<char32_t, std::size_t> decoded(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) return {lead, 1};
    const std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 0;
    if (length == 0 || lead > 0xf4 || bytes.size() < length) return {replacement, 1};
    char32_t code = lead & (0x7f >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[k]);
        if (!isContinuation(next)) return {replacement, 1};
        code = (code << 6) | (next & 0x3f);
    }
    constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < shortest[length] || code > 0x10ffff) return {replacement, 1};
    return {code, length};
}

}  // namespace

void appendUtf8(std::string& bytes, char32_t code) {
    if (code < 0x80) {
        bytes += static_cast<char>(code);
    } else if (code < 0x800) {
        bytes += static_cast<char>(0xc0 | (code >> 6));
        bytes += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        bytes += static_cast<char>(0xe0 | (code >> 12));
        bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        bytes += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        bytes += static_cast<char>(0xf0 | (code >> 18));
        bytes += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
        bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        bytes += static_cast<char>(0x80 | (code & 0x3f));
    }
}

std::string utf8Of(std::wstring_view wide) {
    std::string bytes;
    bytes.reserve(wide.size());
    for (std::size_t k = 0; k < wide.size(); ++k) {
        char32_t code = static_cast<char16_t>(wide[k]);
        if (isHighSurrogate(code) && k + 1 < wide.size() &&
            isLowSurrogate(static_cast<char16_t>(wide[k + 1]))) {
            code = 0x10000 + ((code - 0xd800) << 10) + (static_cast<char16_t>(wide[++k]) - 0xdc00);
        }
        appendUtf8(bytes, code);
    }
    return bytes;
}

// A high and a low surrogate each spelt alone come back as the halves of one pair, which is the
// character utf8Of() would have spelt in four bytes: the file system sees the same units.
std::wstring wideOf(std::string_view bytes) {
    std::wstring wide;
    wide.reserve(bytes.size());
    while (!bytes.empty()) {
        const auto [code, length] = decoded(bytes);
        appendWide(wide, code);
        bytes.remove_prefix(length);
    }
    return wide;
}

}  // namespace windows
