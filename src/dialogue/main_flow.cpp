#include "dialogue/main_flow.h"

#include "console/prompted_input.h"
#include "core/results_format.h"
#include "dialogue/listing.h"
#include "sweep/sweep.h"
#include "sweep/sweep_plan.h"

namespace dialogue {

using core::Single;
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

struct NumberPrompt {
    std::string_view text;
    Single SearchParameters::*field;
    Site site;
};

constexpr NumberPrompt numberPrompts[] = {
    {"RF lower frequency (MHz) ", &SearchParameters::rfLower, Site::rfLowerStore},
    {"RF upper frequency (MHz) ", &SearchParameters::rfUpper, Site::rfUpperStore},
    {"LO lower frequency (MHz) ", &SearchParameters::loLower, Site::loLowerStore},
    {"LO upper frequency (MHz) ", &SearchParameters::loUpper, Site::loUpperStore},
    {"IF lower frequency (MHz) ", &SearchParameters::ifLower, Site::ifLowerStore},
    {"IF upper frequency (MHz) ", &SearchParameters::ifUpper, Site::ifUpperStore},
    {"Max number of LO harmonics ", &SearchParameters::maxLoHarmonics, Site::maxLoHarmonicsStore},
    {"Max number of IF harmonics ", &SearchParameters::maxIfHarmonics, Site::maxIfHarmonicsStore},
    {"Frequency step value (MHz) ", &SearchParameters::frequencyStep, Site::frequencyStepStore},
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
    for (const NumberPrompt& prompt : numberPrompts) {
        parameters.*prompt.field = console::promptNumber(console, prompt.text, prompt.site);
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
        state.sweep.ifHarmonic = 0;
        state.sweep.loHarmonic = 0;
        state.pageLineCount = 0;
        showBanner(console);
        readParameters(state.parameters, console);
        results.openResults(state.parameters.resultsFileName, Site::resultsCreate);
        state.columnSeparator.assign(1, core::fieldSeparator.front());
        ResultListing listing(state, console, results);
        listing.beginListing();
        runSearch(state, listing, console, usableCpus);
        showEndOfSearch(state, console);
        results.closeResults(Site::resultsClose);
    } while (userWantsAnotherSearch(console));
}

}  // namespace dialogue
