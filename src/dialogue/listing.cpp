/*
 * Writes the head and each hit to the screen first and to the results file second, with the
 * separator held in the shared search state. The page count kept there decides when a full page
 * waits for a key and starts afresh with the headings. beginListing leaves that count alone, so
 * the caller sets it to 0 beforehand.
 */
#include "dialogue/listing.h"

#include "core/results_format.h"
#include "number_text/number_text.h"
#include "results/results_lines.h"

namespace dialogue {

using core::Single;
using core::Site;
using sweep::SweepState;

void ResultListing::beginListing() {
    console_.clearScreen();
    console_.printText(state_.columnSeparator);
    console_.printText("BEGIN SEARCH");
    console_.newLine();
    console_.newLine();
    printHeadingLine();
    console_.newLine();
    results::writeHeadLines(results_, state_.columnSeparator);
}

void ResultListing::recordHit(const SweepState& hit) {
    for (const core::ResultsColumn& column : core::resultsColumns) {
        console_.printText(state_.columnSeparator);
        printNumber(core::fieldOf(hit, column.field), column.sites.screenNumber);
    }
    console_.newLine();
    results::writeHitLine(results_, hit, state_.columnSeparator);

    // At most 17, so the count is exact and cannot overflow.
    state_.pageLineCount = state_.pageLineCount + 1;
    // The seventeenth line makes the count 17, 17 > 17 is false, and the pause follows at once,
    // even if no further hit comes.
    if (linesPerPage > state_.pageLineCount) return;
    pauseForNextPage();
}

void ResultListing::printHeadingLine() {
    for (const core::ResultsColumn& column : core::resultsColumns) {
        console_.printText(state_.columnSeparator);
        console_.printText(column.heading);
    }
    console_.newLine();
}

void ResultListing::printNumber(Single value, Site site) {
    const auto text = number_text::formatNumber(value);
    // A value without a text is an overflow at its column's own screen site.
    if (!text) core::fail(core::ErrorNumber::overflow, site);
    console_.printText(text->view());
}

// Any key continues, extended keys included; the key itself is discarded.
void ResultListing::pauseForNextPage() {
    console_.newLine();
    console_.printText(state_.columnSeparator);
    console_.printText("press any key to continue ...");
    console_.newLine();
    console_.waitForKey();
    console_.clearScreen();
    console_.newLine();
    console_.newLine();
    printHeadingLine();
    console_.newLine();
    state_.pageLineCount = 0;
}

}  // namespace dialogue
