// The entry seam on Linux: the signal handlers, the tty, and the media under the device paths.
#include "platform_seam/entry.h"

#include "linux/cpus.h"
#include "linux/signals.h"
#include "linux/system_media.h"
#include "linux/tty.h"

namespace platform {

void watchTerminations() { installSignalHandlers(); }

std::unique_ptr<console::TerminalIo> takeTerminal(std::string_view closingOnCrash,
                                                  std::string_view* refusal) {
    auto tty = Tty::open(refusal);
    if (tty) tty->restoreOnCrash(closingOnCrash);
    return tty;
}

std::unique_ptr<results::ResultsMedia> systemMedia() { return std::make_unique<SystemMedia>(); }

}  // namespace platform
