// The Unix terminal under wine's console, which takes the console's output under wine; the
// console itself still holds the modes, the size and the keys.
#pragma once

#include "windows/files.h"

namespace windows {

// Wine (version 8) draws each byte written to its console as a cell of its own, so a
// virtual-terminal sequence passes through to the terminal only as long as its count of cells
// does not reach the end of a row, where it breaks the sequence with a line end.
//
// The terminal on the standard output wine was started with; no handle when this is not wine
// or the standard output there is no terminal.
FileHandle wineTerminal();

}  // namespace windows
