/*
 * Checks the text shown when a run fails: the report line made from an error number and a site,
 * and the explanation that follows it. The report needs only the failure. The explanation also
 * needs the results file, because that is where the name of the failed target comes from. Each
 * explanation case therefore provokes a failure on a fresh results file and passes both to
 * explanationOf.
 */
#include "results/error_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "console/console.h"
#include "core/request_sites.h"
#include "linux/system_media.h"
#include "results/results_file.h"

namespace results {
namespace {

using console::Console;
using core::ErrorNumber;
using core::FatalError;
using core::Site;

// Both numbers are printed in decimal without padding, and the space after the site belongs to the
// report.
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
    // 6 characters for "Error ", 5 digits, 14 for "  at pgm-ctr: ", 5 digits and the closing space
    // make 31, with both numbers at the top of 16 bits.
    EXPECT_EQ(reportText({ErrorNumber{65535}, Site{65535}}).size(), 31u) << "the longest report";
    // The report already ends in a space, so only "- " and the meaning are added.
    EXPECT_EQ(explainedReport({ErrorNumber::diskFull, Site::hitSeparator2}, "disk full"),
              "Error 61  at pgm-ctr: 232 - disk full");
}

// The explanation after the report names what a failed request of the results file concerned:
// a file by its name, a device by its name as typed and the system's name of it; a failure of
// anything else only says what its number means.
TEST(Explanation, NamesTheTargetOfAFailedRequestOfTheResultsFile) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "explanation";
    std::filesystem::create_directories(folder);
    // Nothing is created at these device paths, so opening the printer or the serial port fails
    // without any hardware.
    platform::DevicePaths paths;
    paths.printers = {folder / "lp0", folder / "lp1", folder / "lp2"};
    paths.serialPorts = {folder / "ttyS0", folder / "ttyS1"};
    const std::string file = (folder / "kept.txt").string();
    const std::string noFolder = (folder / "nodir" / "x.txt").string();
    const struct {
        const char* what;
        std::function<void(ResultsFile&)> requests;
        std::string explanation;
    } cases[] = {
        {"a folder that does not exist",
         [&](ResultsFile& results) { results.openResults(noFolder, Site::resultsCreate); },
         "path not found: \"" + noFolder + "\""},
        {"a printer that cannot be reached",
         [](ResultsFile& results) { results.openResults("lpt1:", Site::resultsCreate); },
         "printer not responding: lpt1: (" + paths.printers[0] + ")"},
        {"a serial port that does not exist",
         [](ResultsFile& results) { results.openResults("COM2:", Site::resultsCreate); },
         "serial port not found: COM2: (" + paths.serialPorts[1] + ")"},
        {"the keyboard",
         [](ResultsFile& results) {
             // Opening the keyboard succeeds; it is the write that fails, and the explanation must
             // still name the device.
             results.openResults("KYBD:", Site::resultsCreate);
             results.writeText("\t", Site::headingSeparator1);
         },
         "results file not open for writing: KYBD: (the keyboard)"},
        {"a failure after the file was written",
         [&](ResultsFile& results) {
             // Both requests succeed and the failure is raised outside the results file, so the
             // explanation must not mention the file although it is still open.
             results.openResults(file, Site::resultsCreate);
             results.writeText("\t", Site::headingSeparator1);
             core::fail(ErrorNumber::overflow, Site::rfFrequencyStore);
         },
         "overflow: value too large"},
    };
    for (const auto& c : cases) {
        Console console(nullptr);
        platform::SystemMedia media(paths);
        // Made anew for each case so that no target carries over, and outside the try so that it
        // is still there for the handler to ask.
        ResultsFile results(console, media);
        try {
            c.requests(results);
            ADD_FAILURE() << c.what << ": no failure";
        } catch (const FatalError& failure) {
            EXPECT_EQ(explanationOf(failure, results), c.explanation) << c.what;
        }
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace results
