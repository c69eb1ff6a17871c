#include "sweep_command/command_search.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <new>
#include <stdexcept>
#include <utility>

#include "core/error_numbers.h"
#include "results/error_report.h"
#include "results/results_lines.h"
#include "sweep/hit_recorder.h"
#include "sweep/sweep.h"
#include "sweep/sweep_plan.h"
#include "sweep_command/line_output.h"
#include "sweep_command/progress.h"

namespace sweep_command {

namespace {

using core::Site;
using Clock = SearchMachine::Clock;

// A few redraws a second, and the lines gathered handed over as often, so that a pipe's reader
// sees hits that come slowly without waiting for a full hand-over.
constexpr Clock::duration tickInterval = std::chrono::milliseconds(250);
// A row start can come for every product (rows of one IF value); reading the clock at only one
// checkpoint in so many keeps its cost out of such a search, and ticks still come on time: the
// fast sweep makes a checkpoint or three for every block of 2^18 to 2^22 products.
constexpr unsigned checkpointsPerClockReading = 128;

// The progress line while standard error is a terminal; nothing otherwise.
class ProgressDisplay {
public:
    explicit ProgressDisplay(SearchMachine& machine) : machine_(machine) {}
    ~ProgressDisplay() { clear(); }
    ProgressDisplay(const ProgressDisplay&) = delete;
    ProgressDisplay& operator=(const ProgressDisplay&) = delete;

    void show(const ProgressFigures& figures) {
        const auto columns = machine_.progressColumns();
        if (!columns) return;
        machine_.showProgress(line_.redraw(progressText(figures, *columns)));
    }

    void clear() noexcept {
        if (line_.shown()) machine_.showProgress(line_.clear());
    }

private:
    SearchMachine& machine_;
    ProgressLine line_;
};

// Every hit's line on its way to the output; at row starts a termination asked for ends the
// search, and a few times a second the progress line is drawn again and the gathered lines go
// out.
class CommandListing final : public sweep::HitRecorder {
public:
    CommandListing(const sweep::SweepPlan& plan, WholeLineOutput& lines, SearchMachine& machine,
                   ProgressDisplay& progress)
        : plan_(plan),
          lines_(lines),
          machine_(machine),
          progress_(progress),
          start_(machine.now()),
          nextTick_(start_ + tickInterval) {}

    void recordHit(const sweep::SweepState& hit) override {
        results::writeHitLine(lines_, hit);
        ++hits_;
    }

    void rowsSwept(std::uint64_t rows) override { rowsSwept_ = rows; }

    void checkpoint(Checkpoint where) override {
        if (where == Checkpoint::rowStart) machine_.checkTermination();
        if (++checkpointsUnclocked_ < checkpointsPerClockReading) return;
        checkpointsUnclocked_ = 0;
        const Clock::time_point now = machine_.now();
        if (now < nextTick_) return;
        nextTick_ = now + tickInterval;
        machine_.checkOutputReader();
        lines_.handOver();
        const std::chrono::duration<double> elapsed = now - start_;
        progress_.show({double(rowsSwept_) * double(plan_.productsPerRow()),
                        plan_.productEstimate(), elapsed.count(), hits_});
    }

private:
    const sweep::SweepPlan& plan_;
    WholeLineOutput& lines_;
    SearchMachine& machine_;
    ProgressDisplay& progress_;
    std::uint64_t hits_ = 0;
    std::uint64_t rowsSwept_ = 0;
    unsigned checkpointsUnclocked_ = 0;
    const Clock::time_point start_;
    Clock::time_point nextTick_;
};

// The head lines, then the sweep, or the reason a search that could never end is not run.
Ending searched(const sweep::SearchParameters& parameters, WholeLineOutput& lines,
                SearchMachine& machine, ProgressDisplay& progress, unsigned usableCpus) {
    const sweep::SweepPlan plan(parameters);
    results::writeHeadLines(lines);
    if (const auto& reason = plan.endlessReason()) {
        lines.close(Site::resultsClose);
        return {refusalStatus, {*reason}};
    }
    CommandListing listing(plan, lines, machine, progress);
    sweep::SweepState state;
    sweep::runSweep(plan, state, listing, {.usableCpus = usableCpus});
    lines.close(Site::resultsClose);
    return {};
}

bool isOutputFailure(const core::FatalError& failure) {
    return failure.site == Site::wholeLinesWrite || failure.site == Site::resultsClose;
}

std::string messageOf(const core::FatalError& failure, const SearchOutput& output) {
    return failureMessage(failure, isOutputFailure(failure) ? output.name : std::string_view{});
}

// After a run that did not end well, the lines gathered so far still go out (the hits before
// an overflow), unless the output itself failed.
void keepWhatWasFound(WholeLineOutput& lines, const SearchOutput& output, Ending& ending) {
    try {
        lines.handOver();
    } catch (const core::FatalError& failure) {
        ending.messages.push_back(messageOf(failure, output));
    }
    lines.closeQuietly();
}

// Runs `run`, which closes `lines` when it ends; a failure on the way is the ending with its
// message, after the whole lines gathered before it have gone out. A termination asked for
// passes on to the entry point: `lines` hands over what it holds as it is destroyed.
Ending endingOf(WholeLineOutput& lines, const SearchOutput& output,
                const std::function<Ending()>& run) {
    Ending ending;
    try {
        return run();
    } catch (const core::FatalError& failure) {
        ending = {failureStatus, {messageOf(failure, output)}};
    } catch (const std::bad_alloc&) {
        ending = {failureStatus,
                  {failureMessage({core::ErrorNumber::outOfMemory, Site::entryPoint})}};
    } catch (const std::exception&) {
        ending = {failureStatus,
                  {failureMessage({core::ErrorNumber::unexpectedSystemError, Site::entryPoint})}};
    }
    keepWhatWasFound(lines, output, ending);
    return ending;
}

}  // namespace

Ending runSearch(const sweep::SearchParameters& parameters, const SearchOutput& output,
                 SearchMachine& machine, unsigned usableCpus) {
    ProgressDisplay progress(machine);
    // Lines that show on the progress line's terminal take its row; it comes back at the next
    // tick, under them.
    std::function<void()> stepAside;
    if (output.onTerminal) stepAside = [&progress] { progress.clear(); };
    WholeLineOutput lines(output.channel, output.mostBytesAtOnce, std::move(stepAside));
    // The progress line is cleared as `progress` goes, before the caller's messages.
    return endingOf(lines, output,
                    [&] { return searched(parameters, lines, machine, progress, usableCpus); });
}

Ending runReply(std::string_view text, const SearchOutput& output) {
    WholeLineOutput lines(output.channel, output.mostBytesAtOnce);
    return endingOf(lines, output, [&] {
        lines.writeLines(text);
        lines.close(Site::resultsClose);
        return Ending{};
    });
}

std::string failureMessage(const core::FatalError& failure, std::string_view subject) {
    std::string message(subject);
    if (!message.empty()) message += ": ";
    return message + results::explainedReport(failure, core::errorExplanation(failure.errorNumber));
}

}  // namespace sweep_command
