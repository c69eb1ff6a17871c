// The dialogue of a run: the display set up once, then for every search the banner, the ten
// answers, the results file, the listing and the sweep, and the choice of R or E at the end.
#pragma once

#include "console/console.h"
#include "dialogue/search_state.h"
#include "results/results_file.h"

namespace dialogue {

// Runs searches until the user presses E or e; the caller then gives the terminal back.
// Failures leave as core::FatalError for the caller's fatalError. A large search is swept on
// one worker thread per CPU of `usableCpus`.
void runMainFlow(SearchState& state, console::Console& console, results::ResultsFile& results,
                 unsigned usableCpus);

}  // namespace dialogue
