// The error report on the program's screen: the screen half of how a failure reaches the user,
// which only spursearch has; the report's text is the results output's (results/error_report.h).
#pragma once

#include "console/console.h"
#include "core/fatal_error.h"
#include "results/results_file.h"

namespace dialogue {

// The report at the left edge of the row below the cursor, in white; then the results file, if
// open, is closed without a word about how the close went. Ending the process is the caller's.
void fatalError(console::Console& console, results::ResultsFile& results,
                const core::FatalError& failure);

}  // namespace dialogue
