// The ASCII rules the program's texts follow: which bytes are printable characters, and the
// upper case of a letter. Bytes above 127 are neither; they pass through as they are.
#pragma once

#include <string>
#include <string_view>

namespace core {

constexpr bool isPrintable(unsigned char byte) { return byte >= 0x20 && byte <= 0x7E; }

// Only a to z change.
constexpr char upperCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string upperCased(std::string_view text) {
    std::string converted(text);
    for (char& c : converted) c = upperCase(c);
    return converted;
}

}  // namespace core
