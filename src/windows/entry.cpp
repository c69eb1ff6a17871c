// The entry seam on Windows: the control handler and the crash filter, the console, and the
// media under the device names.
#include "platform_seam/entry.h"

#include "windows/console_terminal.h"
#include "windows/system_media.h"
#include "windows/terminations.h"

namespace platform {

void watchTerminations() { windows::installTerminationHandlers(); }

std::unique_ptr<console::TerminalIo> takeTerminal(std::string_view closingOnCrash,
                                                  std::string_view* refusal) {
    auto terminal = windows::ConsoleTerminal::open(refusal);
    if (terminal) terminal->restoreOnCrash(closingOnCrash);
    return terminal;
}

std::unique_ptr<results::ResultsMedia> systemMedia() {
    return std::make_unique<windows::SystemMedia>();
}

}  // namespace platform
