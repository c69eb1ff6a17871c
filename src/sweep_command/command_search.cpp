#include "sweep_command/command_search.h"

#include <cstdint>

#include "results/error_report.h"
#include "results/results_lines.h"
#include "sweep/hit_recorder.h"
#include "sweep/sweep.h"
#include "sweep/sweep_plan.h"
#include "sweep_command/search_run.h"

namespace sweep_command {

namespace {

using core::Site;

// Every hit's line on its way to the output, at the sweep's pace.
class CommandListing final : public sweep::HitRecorder {
public:
    CommandListing(const sweep::SweepPlan& plan, RunOutput& output, SearchMachine& machine)
        : lines_(output.lines), pacing_(plan, output, machine) {}

    void recordHit(const sweep::SweepState& hit) override {
        results::writeHitLine(lines_, hit);
        pacing_.hitRecorded();
    }
    void rowsSwept(std::uint64_t rows) override { pacing_.rowsSwept(rows); }
    void checkpoint(Checkpoint where) override { pacing_.checkpoint(where); }

private:
    WholeLineOutput& lines_;
    SweepPacing pacing_;
};

// The head lines, then the sweep, or the reason a search that could never end is not run.
Ending searched(const sweep::SearchParameters& parameters, RunOutput& output,
                SearchMachine& machine, unsigned usableCpus) {
    const sweep::SweepPlan plan(parameters);
    results::writeHeadLines(output.lines);
    if (const auto& reason = plan.endlessReason()) {
        output.lines.close(Site::resultsClose);
        return {refusalStatus, {*reason}};
    }
    CommandListing listing(plan, output, machine);
    sweep::SweepState state;
    sweep::runSweep(plan, state, listing, {.usableCpus = usableCpus, .decideRowsFromEnds = true});
    output.lines.close(Site::resultsClose);
    return {};
}

}  // namespace

Ending runSearch(const sweep::SearchParameters& parameters, const SearchOutput& output,
                 SearchMachine& machine, unsigned usableCpus) {
    RunOutput run(machine, output);
    // The progress line is cleared as `run` goes, before the caller's messages.
    return endingOf(run.lines, output,
                    [&] { return searched(parameters, run, machine, usableCpus); });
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
