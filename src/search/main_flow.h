// The dialogue of a run: the display set up once, then for every search the banner, the ten
// answers, the results file, the listing and the sweep, and the choice of R or E at the end.
#pragma once

#include "search/search_state.h"
#include "textio/console.h"
#include "textio/results_file.h"

namespace search {

// Runs searches until the user presses E or e; the caller then gives the terminal back.
// Failures leave as core::FatalError for the caller's fatalError. A large search is swept on
// one worker thread per CPU of `usableCpus`.
void runMainFlow(SearchState& state, textio::Console& console, textio::ResultsFile& results,
                 unsigned usableCpus);

}  // namespace search
