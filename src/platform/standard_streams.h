// Standard output and standard error as a command-line program uses them: standard output as
// the channel its results file goes to, where a reader that has gone ends the run as its SIGPIPE
// would, and standard error as the terminal a progress line is drawn on.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "results/seam/results_media.h"

namespace platform {

// The largest write that a pipe takes whole or not at all (PIPE_BUF): a signal never splits it.
std::size_t wholePipeWrite();

// Standard output as a results channel; closing it closes standard output. A write to a pipe
// nobody reads any more ends the run as the SIGPIPE it would otherwise meet:
// core::TerminationRequested with status 128 + SIGPIPE.
std::unique_ptr<results::MediaChannel> standardOutputChannel();

// The same end, without a write, once standard output is a pipe whose reader has gone.
void throwIfStandardOutputUnread();

bool standardOutputIsTerminal();

// Standard error's width in columns while it is a terminal; nothing when it is not one.
std::optional<unsigned> standardErrorColumns();

// Writes to standard error what it takes. A failure, or a termination signal while the write
// waits, gives up on the rest without a word: the run's next check ends it.
void showOnStandardError(std::string_view bytes) noexcept;

}  // namespace platform
