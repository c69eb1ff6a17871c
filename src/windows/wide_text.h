// Windows' wide text (UTF-16) and the program's UTF-8, both ways. A name from the system need
// not be valid UTF-16: a lone half of a surrogate pair goes to UTF-8 as the three bytes its code
// would have (as WTF-8 does) and comes back as that half, so that a name from the command line
// reaches the file system as it came. Pure.
#pragma once

#include <string>
#include <string_view>

namespace windows {

// The UTF-8 bytes of `code`, a code point or a lone surrogate (up to U+10FFFF).
void appendUtf8(std::string& bytes, char32_t code);

// The UTF-8 of `wide`, pairs of surrogates as their character, a lone surrogate as its code.
std::string utf8Of(std::wstring_view wide);

// The UTF-16 of `bytes`, the inverse of utf8Of(); a byte that begins no character of UTF-8 (one
// out of place, or a sequence cut short or too long) is U+FFFD.
std::wstring wideOf(std::string_view bytes);

}  // namespace windows
