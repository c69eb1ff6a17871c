// The console's state that the program changes and gives back: the input and output modes and
// the output code page.
#pragma once

#include <windows.h>

namespace windows {

struct ConsoleState {
    DWORD inputMode = 0;
    DWORD outputMode = 0;
    UINT outputCodePage = 0;
};

// False when either handle is no console.
bool readConsoleState(HANDLE input, HANDLE output, ConsoleState& state);

// Uses no memory of its own, so that a crash handler may call it.
void restoreConsoleState(HANDLE input, HANDLE output, const ConsoleState& state) noexcept;

}  // namespace windows
