// What a program's entry point takes from the system under it: termination requests and crashes
// watched, the user's terminal, the results file's media, and the CPUs to work on. Linux
// (src/linux/) and Windows (src/windows/) each implement it; a program links one of them.
#pragma once

#include <memory>
#include <string_view>

#include "console/seam/terminal_io.h"
#include "platform_seam/usable_cpus.h"
#include "results/seam/results_media.h"

namespace platform {

// From now on a termination asked for from outside is recorded, for the terminal's
// checkTermination to end the run with core::TerminationRequested. Once, before anything else.
void watchTerminations();

// The user's terminal, taken for raw key input, its state saved for giving back; a crash from
// now on sends `closingOnCrash` to it and restores that state before the process ends. Null when
// there is no terminal to take; `refusal` then says why in a few words.
std::unique_ptr<console::TerminalIo> takeTerminal(std::string_view closingOnCrash,
                                                  std::string_view* refusal);

// The disk files, printers and serial ports of this machine.
std::unique_ptr<results::ResultsMedia> systemMedia();

}  // namespace platform
