// What every run of spursweep shares: its output beside the progress line on standard error's
// terminal, the pace a sweep keeps between its hits (a termination asked for taken at each row
// start; a few times a second the output's reader checked, the gathered lines handed over and
// the progress line drawn), and the ending of a run that fails.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/fatal_error.h"
#include "results/line_output.h"
#include "sweep/hit_recorder.h"
#include "sweep/sweep_plan.h"
#include "sweep_command/command_search.h"
#include "sweep_command/progress.h"

namespace sweep_command {

using results::WholeLineOutput;

// The progress line while standard error is a terminal; nothing otherwise.
class ProgressDisplay {
public:
    explicit ProgressDisplay(SearchMachine& machine) : machine_(machine) {}
    ~ProgressDisplay() { clear(); }
    ProgressDisplay(const ProgressDisplay&) = delete;
    ProgressDisplay& operator=(const ProgressDisplay&) = delete;

    void show(const ProgressFigures& figures);
    void clear() noexcept;

private:
    SearchMachine& machine_;
    ProgressLine line_;
};

// The output of a run and the progress line beside it. Lines that show on the progress line's
// terminal take its row, which comes back at the next tick, under them. The lines go first, so
// that the last lines of a run a termination ends go out before the progress line is cleared.
struct RunOutput {
    RunOutput(SearchMachine& machine, const SearchOutput& output);

    ProgressDisplay progress;
    WholeLineOutput lines;
};

// What a sweep's recorder does between the hits: at row starts a termination asked for ends the
// search; at ticks, a few times a second, the output's reader is checked, the gathered lines go
// out and the progress line is drawn again.
class SweepPacing {
public:
    SweepPacing(const sweep::SweepPlan& plan, RunOutput& output, SearchMachine& machine);

    void hitsRecorded(std::uint64_t count) { hits_ += count; }
    void rowsSwept(std::uint64_t rows) { rowsSwept_ = rows; }
    void checkpoint(sweep::HitRecorder::Checkpoint where);

private:
    const sweep::SweepPlan& plan_;
    RunOutput& output_;
    SearchMachine& machine_;
    std::uint64_t hits_ = 0;
    std::uint64_t rowsSwept_ = 0;
    unsigned checkpointsUnclocked_ = 0;
    const SearchMachine::Clock::time_point start_;
    SearchMachine::Clock::time_point nextTick_;
};

// The report of a failure, after the output's name where the output failed.
std::string messageOf(const core::FatalError& failure, const SearchOutput& output);

// Runs `run`, which closes `lines` when it ends; a failure on the way is the ending with its
// message, after the whole lines gathered before it have gone out. A termination asked for
// passes on to the entry point: `lines` hands over what it holds as it is destroyed.
Ending endingOf(WholeLineOutput& lines, const SearchOutput& output,
                const std::function<Ending()>& run);

}  // namespace sweep_command
