#include "sweep_command/search_run.h"

#include <chrono>
#include <new>
#include <stdexcept>
#include <utility>

#include "core/error_numbers.h"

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

bool isOutputFailure(const core::FatalError& failure) {
    return failure.site == Site::wholeLinesWrite || failure.site == Site::resultsClose;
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

std::function<void()> stepAsideFrom(ProgressDisplay& progress, const SearchOutput& output) {
    if (!output.onTerminal) return {};
    return [&progress] { progress.clear(); };
}

}  // namespace

void ProgressDisplay::show(const ProgressFigures& figures) {
    const auto columns = machine_.progressColumns();
    if (!columns) return;
    machine_.showProgress(line_.redraw(progressText(figures, *columns)));
}

void ProgressDisplay::clear() noexcept {
    if (line_.shown()) machine_.showProgress(line_.clear());
}

RunOutput::RunOutput(SearchMachine& machine, const SearchOutput& output)
    : progress(machine),
      lines(output.channel, output.mostBytesAtOnce, stepAsideFrom(progress, output)) {}

SweepPacing::SweepPacing(const sweep::SweepPlan& plan, RunOutput& output, SearchMachine& machine)
    : plan_(plan),
      output_(output),
      machine_(machine),
      start_(machine.now()),
      nextTick_(start_ + tickInterval) {}

void SweepPacing::checkpoint(sweep::HitRecorder::Checkpoint where) {
    if (where == sweep::HitRecorder::Checkpoint::rowStart) machine_.checkTermination();
    if (++checkpointsUnclocked_ < checkpointsPerClockReading) return;
    checkpointsUnclocked_ = 0;
    const Clock::time_point now = machine_.now();
    if (now < nextTick_) return;
    nextTick_ = now + tickInterval;
    machine_.checkOutputReader();
    output_.lines.handOver();
    const std::chrono::duration<double> elapsed = now - start_;
    output_.progress.show({double(rowsSwept_) * double(plan_.productsPerRow()),
                           plan_.productEstimate(), elapsed.count(), hits_});
}

std::string messageOf(const core::FatalError& failure, const SearchOutput& output) {
    return failureMessage(failure, isOutputFailure(failure) ? output.name : std::string_view{});
}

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

}  // namespace sweep_command
