#include "sweep_command/command_search.h"

#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include "core/results_format.h"
#include "results/error_report.h"
#include "results/results_lines.h"
#include "sweep/hit_recorder.h"
#include "sweep/sweep.h"
#include "sweep/sweep_plan.h"
#include "sweep_command/search_run.h"

namespace sweep_command {

namespace {

using core::Site;
using results::WholeLineOutput;

// A hit's line appended to a text.
struct TextSink {
    std::string& text;
    void writeText(std::string_view piece, Site) { text += piece; }
    void endLine(Site) { text += core::lineEnd; }
};

// Every hit's line on its way to the output, at the sweep's pace: made by the sweep's workers
// where it has them, else here.
class CommandListing final : public sweep::HitRecorder, public sweep::HitLines {
public:
    CommandListing(const sweep::SweepPlan& plan, RunOutput& output, SearchMachine& machine)
        : lines_(output.lines), pacing_(plan, output, machine) {}

    void recordHit(const sweep::SweepState& hit) override {
        results::writeHitLine(lines_, hit);
        pacing_.hitsRecorded(1);
    }
    // A hit without a number text, or a line that finds no memory, is left to recordHit, which
    // ends the run with its cause.
    bool appendLine(const sweep::SweepState& hit, std::string& text) const override {
        const std::size_t size = text.size();
        try {
            TextSink sink{text};
            results::writeHitLine(sink, hit);
            return true;
        } catch (const core::FatalError&) {
        } catch (const std::bad_alloc&) {}
        text.resize(size);
        return false;
    }
    void recordLines(std::string_view lines, std::uint64_t hitCount) override {
        lines_.writeLines(lines);
        pacing_.hitsRecorded(hitCount);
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
    sweep::runSweep(plan, state, listing,
                    {.usableCpus = usableCpus, .decideRowsFromEnds = true, .hitLines = &listing});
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

}  // namespace sweep_command
