// What a search shows and keeps: the first page and the head of the results file, one result
// line per hit on the screen and in the file, and the pause after every seventeenth line.
#pragma once

#include "search/search_state.h"
#include "search/sweep.h"
#include "textio/console.h"
#include "textio/results_file.h"

namespace search {

inline constexpr Single linesPerPage = 17;

class ResultListing : public HitRecorder {
public:
    ResultListing(SearchState& state, textio::Console& console, textio::ResultsFile& results)
        : state_(state), console_(console), results_(results) {}

    // The "BEGIN SEARCH" page and the file's two heading lines.
    void beginListing();

    // One result line on the screen and in the file; after the seventeenth of a page, the pause
    // and a fresh page.
    void recordHit(const SweepState& hit) override;

    // A termination asked for from outside ends the search at a row start.
    void checkpoint(Checkpoint where) override {
        if (where == Checkpoint::rowStart) console_.checkTermination();
        console_.followTerminal();
    }

private:
    void printHeadingLine();
    void printNumber(Single value, core::Site site);
    void pauseForNextPage();

    SearchState& state_;
    textio::Console& console_;
    textio::ResultsFile& results_;
};

}  // namespace search
