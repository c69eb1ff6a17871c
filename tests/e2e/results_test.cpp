// The results file and the error report, through the whole program on a real terminal.
#include <filesystem>

#include "e2e/spursearch_session.h"
#include "unit/results/results_files.h"

namespace e2e {
namespace {

using testing_support::resultsHead;

// The switch back from the alternate screen. The tests cut the transcript at its first occurrence:
// the bytes before it rebuild the program's own screen, the bytes after it are what the user is
// left with.
constexpr std::string_view leaveAlternateScreen = "\x1b[?1049l";

// `report` keeps its trailing blank, since "- " and `explanation` follow it directly in the second
// report.
struct FailureCase {
    const char* name;
    std::vector<std::string> answers;
    std::string report;
    std::string explanation;  // after the terminal is given back, what fails named
};

TEST(ErrorReport, EveryFailureIsReportedOnTheScreenAndAgainAfterwards) {
    ScratchFolder scratch;
    std::filesystem::create_directory(scratch.path() / "folder");
    // /dev/full can be opened but fails each write for lack of space. 1E39 is above the largest
    // Single, about 3.4E38, so that case needs only one answer.
    const FailureCase cases[] = {
        {"an empty name", oneHitSearch(""), "Error 64  at pgm-ctr: 200 ",
         "bad file name or port settings: an empty name"},
        {"a folder that does not exist", oneHitSearch("missing/out.txt"),
         "Error 76  at pgm-ctr: 200 ", "path not found: \"missing/out.txt\""},
        {"a folder as the name", oneHitSearch("folder"), "Error 75  at pgm-ctr: 200 ",
         "access denied: \"folder\""},
        {"a full disk", oneHitSearch("/dev/full"), "Error 61  at pgm-ctr: 210 ",
         "disk full: \"/dev/full\""},
        {"the keyboard", oneHitSearch("KYBD:"), "Error 54  at pgm-ctr: 210 ",
         "results file not open for writing: KYBD: (the keyboard)"},
        {"a number too large for a Single",
         {"1E39"},
         "Error 6  at pgm-ctr: 110 ",
         "overflow: value too large"},
    };
    for (const FailureCase& c : cases) {
        ScratchFolder folder;
        std::filesystem::create_directory(folder.path() / "folder");
        Launch launch = spursearchLaunch(folder);
        // A line on the normal screen, to be found again on row 1 once the program has left the
        // alternate screen.
        launch.screenBefore = "before the run\r\n";
        PtySession session(launch);
        ASSERT_TRUE(answerAll(session, c.answers)) << c.name;
        // Waiting for the exit also reads the output to its end, so the transcript is complete
        // before it is searched. A time-out gives nullopt, which is unequal to the status and
        // fails here too.
        ASSERT_EQ(session.waitForExit(), ExitStatus::ofCode(1)) << c.name;
        const std::string& transcript = session.transcript();
        const std::size_t leaving = transcript.find(leaveAlternateScreen);
        ASSERT_NE(leaving, std::string::npos) << c.name;
        const std::string programScreen =
            screenTextOf(std::string_view(transcript).substr(0, leaving));
        // Screen rows lose their trailing blanks, so the report's last one is cut off; the line
        // breaks on both sides make it fill a whole row.
        const std::string reportRow = "\n" + c.report.substr(0, c.report.size() - 1) + "\n";
        EXPECT_NE(programScreen.find(reportRow), std::string::npos)
            << c.name << ": the report on the program's screen, at a row's start:\n"
            << programScreen;
        EXPECT_FALSE(session.alternateScreen()) << c.name;
        EXPECT_TRUE(session.cursorVisible()) << c.name;
        EXPECT_EQ(session.rowText(1), "before the run") << c.name;
        // `rfind` from position 0 tests only how the row starts. The keyboard case's line has 83
        // characters and would wrap on an 80-column screen, so the full text is looked for in the
        // transcript instead.
        EXPECT_EQ(session.rowText(2).rfind(c.report + "- ", 0), 0u)
            << c.name << ": " << session.rowText(2);
        // Standard error is the terminal, which ends the line with CR LF.
        const std::string reportLine = c.report + "- " + c.explanation + "\r\n";
        // Starting at `leaving` keeps the first report, drawn on the program's screen, from
        // matching.
        EXPECT_NE(transcript.find(reportLine, leaving), std::string::npos)
            << c.name << ": " << transcript.substr(leaving);
    }
}

TEST(ErrorReport, TheReportStandsOnTheRowBelowTheCursor) {
    ScratchFolder folder;
    PtySession session(spursearchLaunch(folder));
    ASSERT_TRUE(answerAll(session, oneHitSearch("")));
    ASSERT_TRUE(session.waitForExit());
    // The file name's row is row 20; the cursor then stands on row 21, column 1, and the report
    // goes one row further, leaving an empty row.
    const std::string& transcript = session.transcript();
    const std::string programScreen =
        screenTextOf(std::string_view(transcript).substr(0, transcript.find(leaveAlternateScreen)));
    // The first line break ends the prompt's row 20 and the second is the empty row 21, which puts
    // the report on row 22.
    EXPECT_NE(programScreen.find(promptTexts[9] + "?\n\nError 64  at pgm-ctr: 200\n"),
              std::string::npos)
        << programScreen;
}

TEST(ResultsFile, TheNullDeviceListsOnTheScreenAndCreatesNoFile) {
    ScratchFolder folder;
    PtySession session(spursearchLaunch(folder));
    ASSERT_TRUE(answerAll(session, oneHitSearch("null:")));
    ASSERT_TRUE(session.waitForScreenContaining("press (R) to retry or (E) to exit"));
    EXPECT_EQ(session.rowText(3), headingRow);
    // The fields are M, N, IF, LO and RF: 1 * 900 + 0 * 100 = 900.
    EXPECT_EQ(session.rowText(5), "         0       1       100     900     900");
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    session.type("E");
    EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(0));
}

// The file's heading and TAB lines take rows 5 and 6, so the listing's hit moves from row 5, where
// the null device leaves it, to row 7.
TEST(ResultsFile, TheScreenDeviceShowsTheFileLinesBetweenTheListingsOwn) {
    ScratchFolder folder;
    PtySession session(spursearchLaunch(folder));
    ASSERT_TRUE(answerAll(session, oneHitSearch("SCRN:")));
    ASSERT_TRUE(session.waitForScreenContaining("press (R) to retry or (E) to exit"));
    const std::string hitRow = "         0       1       100     900     900";
    EXPECT_EQ(session.rowText(1), std::string(8, ' ') + "BEGIN SEARCH");
    EXPECT_EQ(session.rowText(3), headingRow);
    EXPECT_EQ(session.rowText(5), headingRow) << "the file's heading line";
    EXPECT_EQ(session.rowText(6), "") << "the file's lone TAB";
    EXPECT_EQ(session.rowText(7), hitRow);
    EXPECT_EQ(session.rowText(8), hitRow) << "the file's hit line";
    EXPECT_EQ(session.rowText(9), "");
    EXPECT_EQ(session.rowText(10), endOfSearchRow);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(ResultsFile, ADiskFileHoldsExactlyTheHeadingsAndTheHitLines) {
    ScratchFolder folder;
    PtySession session(spursearchLaunch(folder));
    // Leading blanks and everything from the comma on are dropped from the name, while its capital
    // letter stays.
    ASSERT_TRUE(answerAll(session, oneHitSearch("  Res.txt, ignored")));
    ASSERT_TRUE(session.waitForScreenContaining("press (R) to retry or (E) to exit"));
    // Read while the program still waits at its prompt, so the lines must reach the disk before it
    // exits.
    EXPECT_EQ(folder.read("Res.txt"), resultsHead() + "\t 0 \t 1 \t 100 \t 900 \t 900 \r\n");
    session.type("E");
    EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(0));
}

}  // namespace
}  // namespace e2e
