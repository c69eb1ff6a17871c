/*
 * Puts the failure report on the screen first, and only then closes the results file quietly.
 */
#include "dialogue/error_screen.h"

#include "results/error_report.h"

namespace dialogue {

void fatalError(console::Console& console, results::ResultsFile& results,
                const core::FatalError& failure) {
    console.newLine();
    console.printReport(results::reportText(failure));
    results.closeQuietly();
}

}  // namespace dialogue
