/*
 * Runs one search after another on a state the caller owns and keeps. Each round clears the
 * counters, fills the parameters from the user's answers, opens the results file, and then lets
 * the listing print and store the hits that the sweep reports to it. The file is closed before the
 * program waits for the choice between another round and the end, so it is complete while the user
 * decides.
 */
#include "dialogue/main_flow.h"

#include <string>

#include "console/prompted_input.h"
#include "core/results_format.h"
#include "dialogue/listing.h"
#include "sweep/search_answers.h"
#include "sweep/sweep.h"
#include "sweep/sweep_plan.h"

namespace dialogue {

using core::Site;
using sweep::SearchParameters;

namespace {

constexpr int displayMode = 9;
constexpr int redBackground = 4;

constexpr std::string_view banner[] = {
    "*********************************************",
    "*                                           *",
    "*  SPURIOUS SEARCH ROUTINE (UP-CONVERSION)  *",
    "*  KORVALIN ZAM RESARCH & DEVELOPMENT DIV.  *",
    "*                    BY                     *",
    "*     Luvan Kestrun       Silvor Gaventri   *",
    "*                                           *",
    "*********************************************",
};

void showBanner(console::Console& console) {
    console.newLine();
    for (const std::string_view line : banner) {
        console.printText(line);
        console.newLine();
    }
    console.newLine();
}

void readParameters(SearchParameters& parameters, console::Console& console) {
    for (const sweep::SearchAnswer& answer : sweep::searchAnswers) {
        const std::string prompt = std::string(answer.question) + " ";
        // Each table entry carries a pointer to the member it fills, so the order of the table is
        // the order of the questions.
        parameters.*answer.field = console::promptNumber(console, prompt, answer.site);
    }
    parameters.resultsFileName =
        console::promptText(console, "File to save results ", Site::resultsFileNameStore);
}

// A search that could never end is refused with one line saying which answer makes it so.
void runSearch(SearchState& state, ResultListing& listing, console::Console& console,
               unsigned usableCpus) {
    const sweep::SweepPlan plan(state.parameters);
    if (const auto reason = plan.endlessReason()) {
        console.printText(state.columnSeparator);
        console.printText(*reason);
        console.newLine();
        // The caller goes on to the end page and closes the file, which then holds just its two
        // head lines.
        return;
    }
    sweep::runSweep(plan, state.sweep, listing, {.usableCpus = usableCpus});
}

void showEndOfSearch(const SearchState& state, console::Console& console) {
    console.newLine();
    console.printText(state.columnSeparator);
    console.printText("END OF SEARCH");
    console.printText(state.columnSeparator);
    console.printText("press (R) to retry or (E) to exit");
    console.newLine();
}

// Only R and E are offered; any other key leaves the choice open.
bool userWantsAnotherSearch(console::Console& console) {
    for (;;) {
        const console::KeyText key = console.waitForKey();
        if (key == "r" || key == "R") return true;
        if (key == "e" || key == "E") return false;
    }
}

}  // namespace

void runMainFlow(SearchState& state, console::Console& console, results::ResultsFile& results,
                 unsigned usableCpus) {
    console.setDisplayMode(displayMode);
    console.setBackground(redBackground);
    do {
        console.hideKeyLabels();
        console.clearScreen();
        // The state outlives a search, so the counters the last one left are cleared; the listing
        // counts its first page from the 0 set here.
        state.sweep.ifHarmonic = 0;
        state.sweep.loHarmonic = 0;
        state.pageLineCount = 0;
        showBanner(console);
        readParameters(state.parameters, console);
        results.openResults(state.parameters.resultsFileName, Site::resultsCreate);
        // Set before the listing begins, since the listing and the end page take their separator
        // from the state.
        state.columnSeparator.assign(1, core::fieldSeparator.front());
        ResultListing listing(state, console, results);
        // Writes to the file as well as the screen, so the file must be open by now.
        listing.beginListing();
        runSearch(state, listing, console, usableCpus);
        showEndOfSearch(state, console);
        results.closeResults(Site::resultsClose);
    } while (userWantsAnotherSearch(console));
}

}  // namespace dialogue
