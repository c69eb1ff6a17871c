// What a search shows and keeps: the first page and the head of the results file, one result
// line per hit on the screen and in the file, and the pause after every seventeenth line.
#pragma once

#include "console/console.h"
#include "dialogue/search_state.h"
#include "results/results_file.h"
#include "sweep/hit_recorder.h"

namespace dialogue {

inline constexpr core::Single linesPerPage = 17;

class ResultListing : public sweep::HitRecorder {
public:
    ResultListing(SearchState& state, console::Console& console, results::ResultsFile& results)
        : state_(state), console_(console), results_(results) {}

    // The "BEGIN SEARCH" page and the file's two heading lines.
    void beginListing();

    // One result line on the screen and in the file; after the seventeenth of a page, the pause
    // and a fresh page.
    void recordHit(const sweep::SweepState& hit) override;

    // A termination asked for from outside ends the search at a row start.
    void checkpoint(Checkpoint where) override {
        if (where == Checkpoint::rowStart) console_.checkTermination();
        console_.followTerminal();
    }

private:
    void printHeadingLine();
    void printNumber(core::Single value, core::Site site);
    void pauseForNextPage();

    SearchState& state_;
    console::Console& console_;
    results::ResultsFile& results_;
};

}  // namespace dialogue
