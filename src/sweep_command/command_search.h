// One search run from the command line: its plan, the head lines, the refusal of a search that
// could never end, the sweep on every usable CPU with each hit's line on its way to the output,
// the progress line; and how the run ends, with its exit status and what standard error is told.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/exit_status.h"
#include "core/fatal_error.h"
#include "results/error_report.h"
#include "results/seam/results_media.h"
#include "sweep/sweep_records.h"

namespace sweep_command {

using core::failureStatus;
using core::refusalStatus;

// What a search needs of the machine while it runs; the entry point provides it.
class SearchMachine {
public:
    using Clock = std::chrono::steady_clock;

    virtual ~SearchMachine() = default;
    // The time the progress line and the hand-overs of lines go by.
    virtual Clock::time_point now() { return Clock::now(); }
    // At every row start: core::TerminationRequested once the run is asked to end.
    virtual void checkTermination() = 0;
    // A few times a second: core::TerminationRequested once nobody reads the output any more (a
    // pipe whose reader has gone), as the next write to it would end the run.
    virtual void checkOutputReader() = 0;
    // Standard error's width in columns while it is a terminal; nothing when it is not one.
    virtual std::optional<unsigned> progressColumns() = 0;
    // Shows bytes of the progress line on standard error; never fails.
    virtual void showProgress(std::string_view bytes) noexcept = 0;
};

struct SearchOutput {
    results::MediaChannel& channel;
    std::string_view name;  // as messages name it: the file's name, or "standard output"
    bool onTerminal;        // the lines show on the terminal the progress line is drawn on
    std::size_t mostBytesAtOnce;
};

struct Ending {
    int status = 0;
    std::vector<std::string> messages;  // one line each, for standard error
};

// Writes the results file of the search `parameters` describe to the output, exactly as
// spursearch writes it for the same answers; the channel is closed at the end, whatever the end.
// A termination asked for (core::TerminationRequested) passes on to the caller once the whole
// lines gathered before it have gone out.
Ending runSearch(const sweep::SearchParameters& parameters, const SearchOutput& output,
                 SearchMachine& machine, unsigned usableCpus);

// Writes the text --help or --version asks for to the output, and closes it; a write that fails
// is the ending with its cause.
Ending runReply(std::string_view text, const SearchOutput& output);

using results::failureMessage;

}  // namespace sweep_command
