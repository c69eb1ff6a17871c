#include "dialogue/listing.h"

#include <iterator>

#include "number_text/number_text.h"

namespace dialogue {

using core::Single;
using core::Site;
using sweep::SweepState;

namespace {

constexpr std::string_view headings[] = {"M(IF)", "N(LO)", "IF", "LO", "RF"};

// The file line of the headings: each separator and heading is its own write with its own site.
constexpr Site headingSites[][2] = {
    {Site::headingSeparator1, Site::headingMIf}, {Site::headingSeparator2, Site::headingNLo},
    {Site::headingSeparator3, Site::headingIf},  {Site::headingSeparator4, Site::headingLo},
    {Site::headingSeparator5, Site::headingRf},
};

}  // namespace

void ResultListing::beginListing() {
    const std::string_view separator = state_.columnSeparator;
    console_.clearScreen();
    console_.printText(separator);
    console_.printText("BEGIN SEARCH");
    console_.newLine();
    console_.newLine();
    printHeadingLine();
    console_.newLine();

    for (std::size_t i = 0; i < std::size(headings); ++i) {
        results_.writeText(separator, headingSites[i][0]);
        results_.writeText(headings[i], headingSites[i][1]);
    }
    results_.endLine(Site::headingLineEnd);
    results_.writeText(separator, Site::blankLineSeparator);
    results_.endLine(Site::blankLineEnd);
}

void ResultListing::recordHit(const SweepState& hit) {
    const std::string_view separator = state_.columnSeparator;
    const struct {
        Single value;
        Site screenSite, separatorSite, fileSite;
    } fields[] = {
        {hit.ifHarmonic, Site::hitScreenIfHarmonic, Site::hitSeparator1, Site::hitIfHarmonic},
        {hit.loHarmonic, Site::hitScreenLoHarmonic, Site::hitSeparator2, Site::hitLoHarmonic},
        {hit.ifFrequency, Site::hitScreenIfFrequency, Site::hitSeparator3, Site::hitIfFrequency},
        {hit.loFrequency, Site::hitScreenLoFrequency, Site::hitSeparator4, Site::hitLoFrequency},
        {hit.rfFrequency, Site::hitScreenRfFrequency, Site::hitSeparator5, Site::hitRfFrequency},
    };

    for (const auto& field : fields) {
        console_.printText(separator);
        printNumber(field.value, field.screenSite);
    }
    console_.newLine();

    for (const auto& field : fields) {
        results_.writeText(separator, field.separatorSite);
        results_.writeNumber(field.value, field.fileSite);
    }
    results_.endLine(Site::hitLineEnd);

    // At most 17, so the count is exact and cannot overflow.
    state_.pageLineCount = state_.pageLineCount + 1;
    if (linesPerPage > state_.pageLineCount) return;
    pauseForNextPage();
}

void ResultListing::printHeadingLine() {
    for (const std::string_view heading : headings) {
        console_.printText(state_.columnSeparator);
        console_.printText(heading);
    }
    console_.newLine();
}

void ResultListing::printNumber(Single value, Site site) {
    const auto text = number_text::formatNumber(value);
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
