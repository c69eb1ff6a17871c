/*
 * Snapshots a console's two modes and output code page and writes them back, so the read must
 * precede any change to them.
 */
#include "windows/console_state.h"

namespace windows {

bool readConsoleState(HANDLE input, HANDLE output, ConsoleState& state) {
    if (!::GetConsoleMode(input, &state.inputMode)) return false;
    // A failure from here on leaves `state` partly filled.
    if (!::GetConsoleMode(output, &state.outputMode)) return false;
    state.outputCodePage = ::GetConsoleOutputCP();
    return state.outputCodePage != 0;
}

void restoreConsoleState(HANDLE input, HANDLE output, const ConsoleState& state) noexcept {
    (void)::SetConsoleOutputCP(state.outputCodePage);
    (void)::SetConsoleMode(output, state.outputMode);
    (void)::SetConsoleMode(input, state.inputMode);
}

}  // namespace windows
