// Typed answers: a prompt, a line typed with a small line editor, and the first item of it.
// The item syntax itself is in number_syntax.h; this module owns the dialogue on the screen.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "core/single.h"

namespace console {

inline constexpr std::size_t maxLineLength = 255;

// Writes the prompt and "? ", runs line entry until Enter, then starts a new row. Returns the
// typed line: at most 255 characters, each from 32 to 126.
std::string readInputLine(Console& console, std::string_view prompt);

// The first number of a typed line as a Single; ErrorNumber::overflow at `site` when it does not
// fit.
core::Single promptNumber(Console& console, std::string_view prompt, core::Site site);

// The first text item of a typed line (possibly empty); ErrorNumber::outOfRoom at `site` when
// there is no memory left to keep it.
std::string promptText(Console& console, std::string_view prompt, core::Site site);

}  // namespace console
