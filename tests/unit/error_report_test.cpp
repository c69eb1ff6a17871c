#include "textio/error_report.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "screen_text.h"
#include "textio/console.h"
#include "textio/request_sites.h"
#include "textio/results_file.h"

namespace textio {
namespace {

using testing_support::rowText;

// Every Linux failure the results file can meet, through both steps: errno to code, code to
// error number.
TEST(ErrorNumbers, FromErrno) {
    const struct {
        const char* name;
        int errorValue;
        std::uint16_t errorNumber;
    } cases[] = {
        {"ENOENT", ENOENT, 76},   {"ENOTDIR", ENOTDIR, 76}, {"ENAMETOOLONG", ENAMETOOLONG, 76},
        {"ELOOP", ELOOP, 76},     {"EMFILE", EMFILE, 67},   {"ENFILE", ENFILE, 67},
        {"EACCES", EACCES, 75},   {"EPERM", EPERM, 75},     {"EISDIR", EISDIR, 75},
        {"ETXTBSY", ETXTBSY, 75}, {"ENOMEM", ENOMEM, 7},    {"EROFS", EROFS, 70},
        {"ENXIO", ENXIO, 71},     {"ENODEV", ENODEV, 71},   {"EIO", EIO, 72},
        {"EPIPE", EPIPE, 72},     {"EINVAL", EINVAL, 51},   {"EBADF", EBADF, 51},
        {"EAGAIN", EAGAIN, 51},   {"EEXIST", EEXIST, 51},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorNumberOf(platform::systemFailureOf(c.errorValue)), c.errorNumber) << c.name;
    }
}

// The table entries no Linux failure reaches, and the edges of both tables.
TEST(ErrorNumbers, CodesBeyondTheErrnoMapping) {
    EXPECT_EQ(osErrorNumber(0), 51);
    EXPECT_EQ(osErrorNumber(2), 53);
    EXPECT_EQ(osErrorNumber(15), 53);
    EXPECT_EQ(osErrorNumber(16), 75);
    EXPECT_EQ(osErrorNumber(17), 74);
    EXPECT_EQ(osErrorNumber(18), 53);
    EXPECT_EQ(osErrorNumber(19), 51);
    EXPECT_EQ(osErrorNumber(255), 51);
    EXPECT_EQ(criticalErrorNumber(1), 57);
    EXPECT_EQ(criticalErrorNumber(3), 51);
    EXPECT_EQ(criticalErrorNumber(9), 27);
    EXPECT_EQ(criticalErrorNumber(12), 57);
    EXPECT_EQ(criticalErrorNumber(15), 51);
    EXPECT_EQ(criticalErrorNumber(16 + 9), 27) << "only the low four bits count";
}

TEST(ReportText, Layout) {
    const struct {
        FatalError failure;
        const char* text;
    } cases[] = {
        {{64, Site{300}}, "Error 64  at pgm-ctr: 300 "},
        {{6, Site::rfLowerStore}, "Error 6  at pgm-ctr: 110 "},
        {{65535, Site{65535}}, "Error 65535  at pgm-ctr: 65535 "},
    };
    for (const auto& c : cases) EXPECT_EQ(reportText(c.failure), c.text);
    EXPECT_EQ(reportText({65535, Site{65535}}).size(), 31u) << "the longest report";
}

TEST(ErrorExplanation, EveryErrorNumberTheProgramRaisesHasItsOwn) {
    const std::uint16_t raised[] = {5,  6,  7,  11, 14, 24, 27, 51, 53, 54, 55,
                                    57, 61, 64, 67, 68, 70, 71, 72, 74, 75, 76};
    std::set<std::string_view> seen;
    for (const std::uint16_t errorNumber : raised) {
        const std::string_view text = errorExplanation(errorNumber);
        EXPECT_NE(text, errorExplanation(1)) << errorNumber;
        EXPECT_TRUE(seen.insert(text).second) << errorNumber << " shares \"" << text << '"';
    }
    EXPECT_EQ(errorExplanation(76), "path not found");
    EXPECT_EQ(errorExplanation(61), "disk full");
}

class FatalErrorReport : public ::testing::Test {
protected:
    Console console{nullptr};
    ResultsFile results{console};
};

TEST_F(FatalErrorReport, StartsOnTheRowBelowTheCursorInWhite) {
    console.printText("abc");
    fatalError(console, results, {64, Site{300}});
    EXPECT_EQ(rowText(console.screen(), 1).substr(0, 4), "abc ");
    EXPECT_EQ(rowText(console.screen(), 2),
              std::string("Error 64  at pgm-ctr: 300 ") + std::string(80 - 26, ' '));
    EXPECT_EQ(console.screen().cell(2, 1).foreground, 15);
    EXPECT_EQ(console.screen().cursorRow(), 2);
    EXPECT_EQ(console.screen().cursorColumn(), 27) << "no line end follows";
}

TEST_F(FatalErrorReport, LeavesAnEmptyRowAfterACompletedLine) {
    console.printText("abc");
    console.newLine();
    fatalError(console, results, {54, Site::headingSeparator1});
    EXPECT_EQ(rowText(console.screen(), 2), std::string(80, ' '));
    EXPECT_EQ(rowText(console.screen(), 3).substr(0, 25), "Error 54  at pgm-ctr: 210");
}

TEST_F(FatalErrorReport, ClosesTheResultsFileKeepingWhatWasWritten) {
    const auto path = std::filesystem::temp_directory_path() / "fatal_error_test.tsv";
    results.openResults(path.string(), Site::resultsCreate);
    results.writeText("kept", Site::headingMIf);
    fatalError(console, results, {6, Site::rfFrequencyStore});
    EXPECT_FALSE(results.isOpen());
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace textio
