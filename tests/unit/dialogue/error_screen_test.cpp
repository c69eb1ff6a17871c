// The error report on the program's screen: below the cursor, in white, and the results file
// closed with what it holds.
#include "dialogue/error_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "console/console.h"
#include "core/request_sites.h"
#include "linux/system_media.h"
#include "results/results_file.h"
#include "unit/console/screen_text.h"

namespace dialogue {
namespace {

using console::Console;
using core::ErrorNumber;
using core::Site;
using results::ResultsFile;

using testing_support::rowText;

class FatalErrorReport : public ::testing::Test {
protected:
    Console console{nullptr};
    platform::SystemMedia media;
    // Declared last because it is built from the two members above, and members are constructed in
    // the order of their declaration.
    ResultsFile results{console, media};
};

TEST_F(FatalErrorReport, StartsOnTheRowBelowTheCursorInWhite) {
    console.printText("abc");
    fatalError(console, results, {ErrorNumber::badFileName, Site{300}});
    EXPECT_EQ(rowText(console.screen(), 1).substr(0, 4), "abc ");
    // The report is 26 characters long, its closing blank included, so the other 54 columns stay
    // blank and the cursor stops in column 27.
    EXPECT_EQ(rowText(console.screen(), 2),
              std::string("Error 64  at pgm-ctr: 300 ") + std::string(80 - 26, ' '));
    EXPECT_EQ(console.screen().cell(2, 1).foreground, 15);
    EXPECT_EQ(console.screen().cursorRow(), 2);
    EXPECT_EQ(console.screen().cursorColumn(), 27) << "no line end follows";
}

// The line end has already moved the cursor to row 2, and the report still goes one row further
// down, so row 2 stays blank and the text lands on row 3.
TEST_F(FatalErrorReport, LeavesAnEmptyRowAfterACompletedLine) {
    console.printText("abc");
    console.newLine();
    fatalError(console, results, {ErrorNumber::resultsFileNotOpen, Site::headingSeparator1});
    EXPECT_EQ(rowText(console.screen(), 2), std::string(80, ' '));
    EXPECT_EQ(rowText(console.screen(), 3).substr(0, 25), "Error 54  at pgm-ctr: 210");
}

TEST_F(FatalErrorReport, ClosesTheResultsFileKeepingWhatWasWritten) {
    const auto path = std::filesystem::temp_directory_path() / "fatal_error_test.tsv";
    results.openResults(path.string(), Site::resultsCreate);
    results.writeText("kept", Site::headingMIf);
    fatalError(console, results, {ErrorNumber::overflow, Site::rfFrequencyStore});
    // The file is read back only after the report has closed it, through a separate binary stream.
    // Exactly "kept" must come out: the text written before the error survives, and the report
    // itself adds nothing to the file.
    EXPECT_FALSE(results.isOpen());
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace dialogue
