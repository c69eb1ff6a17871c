/*
 * Checks how a fatal error is worded, where it lands on the screen and what becomes of the results
 * file. The wording is tested alone, from an error number and a site. The other tests pass a
 * console and a results file to fatalError and then read the screen cells, the cursor or the file.
 * What is printed beforehand matters, since the report's row follows from where the cursor stands.
 */
#include "results/error_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "console/console.h"
#include "core/request_sites.h"
#include "platform/system_media.h"
#include "results/results_file.h"
#include "screen_text.h"

namespace results {
namespace {

using console::Console;
using core::ErrorNumber;
using core::FatalError;
using core::Site;

using testing_support::rowText;

TEST(ReportText, Layout) {
    const struct {
        FatalError failure;
        const char* text;
    } cases[] = {
        {{ErrorNumber{64}, Site{300}}, "Error 64  at pgm-ctr: 300 "},
        {{ErrorNumber{6}, Site::rfLowerStore}, "Error 6  at pgm-ctr: 110 "},
        {{ErrorNumber{65535}, Site{65535}}, "Error 65535  at pgm-ctr: 65535 "},
    };
    for (const auto& c : cases) EXPECT_EQ(reportText(c.failure), c.text);
    // Both numbers have five digits here, and the 31 characters include the space at the end.
    EXPECT_EQ(reportText({ErrorNumber{65535}, Site{65535}}).size(), 31u) << "the longest report";
    // The explanation follows that closing space, so only the dash and one more space are put
    // between.
    EXPECT_EQ(explainedReport({ErrorNumber::diskFull, Site::hitSeparator2}, "disk full"),
              "Error 61  at pgm-ctr: 232 - disk full");
}

class FatalErrorReport : public ::testing::Test {
protected:
    Console console{nullptr};
    platform::SystemMedia media;
    // Built from the console and the media, so it must be declared after them: members are
    // initialised in the order of their declaration.
    ResultsFile results{console, media};
};

TEST_F(FatalErrorReport, StartsOnTheRowBelowTheCursorInWhite) {
    console.printText("abc");
    fatalError(console, results, {ErrorNumber::badFileName, Site{300}});
    EXPECT_EQ(rowText(console.screen(), 1).substr(0, 4), "abc ");
    // The report takes 26 columns and blanks fill the other 54 of the row, which is why the cursor
    // ends at column 27, counted from 1.
    EXPECT_EQ(rowText(console.screen(), 2),
              std::string("Error 64  at pgm-ctr: 300 ") + std::string(80 - 26, ' '));
    EXPECT_EQ(console.screen().cell(2, 1).foreground, 15);
    EXPECT_EQ(console.screen().cursorRow(), 2);
    EXPECT_EQ(console.screen().cursorColumn(), 27) << "no line end follows";
}

TEST_F(FatalErrorReport, LeavesAnEmptyRowAfterACompletedLine) {
    console.printText("abc");
    console.newLine();
    // The cursor already stands at the start of row 2, but the report still moves down one row
    // first, so row 2 stays blank.
    fatalError(console, results, {ErrorNumber::resultsFileNotOpen, Site::headingSeparator1});
    EXPECT_EQ(rowText(console.screen(), 2), std::string(80, ' '));
    EXPECT_EQ(rowText(console.screen(), 3).substr(0, 25), "Error 54  at pgm-ctr: 210");
}

TEST_F(FatalErrorReport, ClosesTheResultsFileKeepingWhatWasWritten) {
    const auto path = std::filesystem::temp_directory_path() / "fatal_error_test.tsv";
    results.openResults(path.string(), Site::resultsCreate);
    results.writeText("kept", Site::headingMIf);
    fatalError(console, results, {ErrorNumber::overflow, Site::rfFrequencyStore});
    EXPECT_FALSE(results.isOpen());
    std::ifstream in(path, std::ios::binary);
    // Comparing the whole content, read without line-end translation, also shows that neither the
    // report nor a line end was added to the file.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace results
