// The Windows build under wine on a real terminal: spursearch.exe's screen and listing beside the
// Linux program's, its errors, and the console as the Windows platform takes it and gives it back
// (console_probe.exe): the keys as wine's console reports them, and every way out.
// SPURSEARCH_WINDOWS_BUILD names the Windows build's folder; without it the tests are skipped.
#include <string>
#include <vector>

#include "e2e/spursearch_session.h"
#include "e2e/windows_session.h"

namespace e2e {
namespace {

const std::string pausePrompt = std::string(8, ' ') + "press any key to continue ...";

// The 2.4 GHz plan: 612 hits on 36 pages.
const std::vector<std::string> planAnswers = {"2400", "2483.5", "2000", "2450", "50",
                                              "400",  "3",      "3",    "10",   "plan.txt"};

// The first page of the plan, paused: what the screen shows.
struct FirstPage {
    std::string text;
    Cell banner;  // a cell of text, row 1
    Cell blank;   // a cell of background, row 25
};

FirstPage firstPageOf(PtySession& session) {
    EXPECT_TRUE(session.waitForRow(firstPromptRow, promptTexts[0] + "?", wineStart));
    EXPECT_TRUE(answerAll(session, planAnswers));
    EXPECT_TRUE(session.waitForRow(23, pausePrompt));
    return {session.screenText(), session.cell(1, 9), session.cell(25, 1)};
}

TEST(WindowsSearch, ShowsTheLinuxProgramsScreenAndTheQuitKeyGivesTheTerminalBack) {
    if (windowsBuild().empty()) GTEST_SKIP() << noWindowsBuild;
    ScratchFolder nativeFolder;
    PtySession native(spursearchLaunch(nativeFolder));
    const FirstPage expected = firstPageOf(native);
    native.type(keys::breakKey);
    ASSERT_EQ(native.waitForExit(), ExitStatus::ofCode(131));

    ScratchFolder folder;
    PtySession session(windowsLaunch("spursearch.exe", folder));
    const FirstPage shown = firstPageOf(session);
    EXPECT_EQ(shown.text, expected.text);
    EXPECT_EQ(shown.banner.text, "B");
    for (const Cell& cell : {shown.banner, shown.blank}) {
        EXPECT_EQ(cell.shownBackground(), red);
    }
    EXPECT_EQ(shown.banner.shownForeground(), white);
    EXPECT_FALSE(session.cursorVisible());

    session.type(keys::breakKey);
    EXPECT_EQ(session.waitForExit(wineStart), ExitStatus::ofCode(131));
    EXPECT_TRUE(terminalGivenBack(session));
    EXPECT_EQ(folder.read("plan.txt"), nativeFolder.read("plan.txt"))
        << "the listed lines are in the file";
}

// The report is written again to standard error once the console is given back.
TEST(WindowsSearch, FailuresEndWithTheirReport) {
    if (windowsBuild().empty()) GTEST_SKIP() << noWindowsBuild;
    const struct {
        const char* what;
        int rows;
        std::vector<std::string> answers;
        std::string report;
    } cases[] = {
        {"a console of 24 rows", 24, {}, "Error 5  at pgm-ctr: 100 - the terminal has 80 columns"},
        {"a folder that does not exist",
         25,
         {"1", "2", "3", "4", "5", "6", "1", "1", "1", "none\\out.txt"},
         "Error 76  at pgm-ctr: 200 - path not found: \"none\\out.txt\""},
        {"a number too large", 25, {"1E39"}, "Error 6  at pgm-ctr: 110 "},
    };
    for (const auto& c : cases) {
        ScratchFolder folder;
        Launch launch = windowsLaunch("spursearch.exe", folder, c.rows);
        launch.errors = Stream::pipe;
        PtySession session(launch);
        if (!c.answers.empty()) {
            ASSERT_TRUE(session.waitForRow(firstPromptRow, promptTexts[0] + "?", wineStart));
            ASSERT_TRUE(answerAll(session, c.answers)) << c.what;
        }
        EXPECT_EQ(session.waitForExit(wineStart), ExitStatus::ofCode(1)) << c.what;
        EXPECT_NE(session.standardError().find(c.report), std::string::npos)
            << c.what << ": " << session.standardError();
        EXPECT_TRUE(terminalGivenBack(session)) << c.what;
    }
}

// ---- The console, through console_probe.exe ----

// The probe started, its keys line shown.
testing::AssertionResult probeReady(PtySession& session) {
    if (auto shown = session.waitForRowContaining(2, "keys:", wineStart); !shown) return shown;
    return keysRaw(session);
}

// The values the probe printed for the keys, from its keys line on, where they wrap from row
// to row.
std::string printedValues(const PtySession& session) {
    std::string text;
    for (int row = 2; row <= session.rows(); ++row) text += session.rowTextUntrimmed(row);
    text.erase(text.find_last_not_of(' ') + 1);
    const std::size_t keys = text.find("keys:");
    return keys == std::string::npos ? std::string() : text.substr(keys + 5);
}

TEST(WindowsConsole, KeysArriveAsTheTerminalSentThem) {
    if (windowsBuild().empty()) GTEST_SKIP() << noWindowsBuild;
    ScratchFolder folder;
    PtySession session(windowsLaunch("console_probe.exe", folder));
    session.type("xyz");  // typed before the console is taken
    ASSERT_TRUE(probeReady(session));
    ASSERT_TRUE(session.waitUntil([&] { return printedValues(session) == " 120 121 122"; },
                                  "the keys typed ahead, in order"));
    // Wine's console turns some sequences into virtual keys, and ESC before a character into
    // Alt; the platform gives each back the terminal's bytes.
    const struct {
        const char* name;
        std::string typed;
        std::string values;
    } cases[] = {
        {"Enter", "\r", " 13"},
        {"Backspace", "\x7f", " 8"},
        {"Ctrl-Z", "\x1a", " 26"},
        {"Escape alone", "\x1b", " 27"},
        {"Up", std::string(keys::up), " 27 91 65"},
        {"Shift-Up", "\x1b[1;2A", " 27 91 49 59 50 65"},
        {"F1", std::string(keys::f1), " 27 79 80"},
        {"Ctrl-F1", "\x1b[1;5P", " 27 91 49 59 53 80"},
        {"F12", std::string(keys::f12), " 27 91 50 52 126"},
        {"Delete", std::string(keys::deleteKey), " 27 91 51 126"},
        {"Shift-Tab", "\x1b[Z", " 27 91 90"},
        {"Alt-x", "\x1bx", " 27 120"},
        {"e acute", "\xc3\xa9", " 195 169"},
        {"a character beyond U+FFFF", "\xf0\x9f\x98\x80", " 240 159 152 128"},
    };
    for (const auto& c : cases) {
        const std::string before = printedValues(session);
        session.type(c.typed);
        EXPECT_TRUE(session.waitUntil(
            [&] { return printedValues(session).size() >= before.size() + c.values.size(); },
            c.name));
        EXPECT_EQ(printedValues(session).substr(before.size()), c.values) << c.name;
    }
    session.type("q");
    EXPECT_EQ(session.waitForExit(wineStart), ExitStatus::ofCode(0));
}

// Wine's terminal never changes the console's size, but the console reports its own changes.
TEST(WindowsConsole, ANewSizeIsReported) {
    if (windowsBuild().empty()) GTEST_SKIP() << noWindowsBuild;
    ScratchFolder folder;
    PtySession session(windowsLaunch("console_probe.exe", folder));
    ASSERT_TRUE(probeReady(session));
    session.type("r");
    EXPECT_TRUE(session.waitUntil(
        [&] { return printedValues(session).find("resize=30x100") != std::string::npos; },
        "the new size"));
    session.type("q");
    EXPECT_EQ(session.waitForExit(wineStart), ExitStatus::ofCode(0));
}

// Each way out gives the console its state back (the probe checks) and the terminal its screen
// and modes. Wine raises no Ctrl-Break event (it refuses one asked for, and no key sends it);
// Ctrl-C, which wine's terminal turns into the console's Ctrl-C event, goes the same way.
TEST(WindowsConsole, EveryWayOutGivesTheConsoleBack) {
    if (windowsBuild().empty()) GTEST_SKIP() << noWindowsBuild;
    const struct {
        const char* what;
        std::string typed;
        int status;
        const char* said;  // the probe's own last line, when its own code ends it
    } cases[] = {
        {"its own end", "q", 0, "ended, console restored"},
        {"the quit key", std::string(keys::breakKey), 131,
         "terminated with status 131, console restored"},
        {"the Ctrl-C event", keys::ctrl('c'), 130, "terminated with status 130, console restored"},
        {"abort", "a", 3, nullptr},
        {"an access violation", "c", 5, nullptr},  // wine's status: the exception's low byte
    };
    for (const auto& c : cases) {
        ScratchFolder folder;
        Launch launch = windowsLaunch("console_probe.exe", folder);
        launch.screenBefore = "earlier\r\n";
        // Without the debugger wine would start for a crash, which waits to be told what to do.
        launch.environment = {{"WINEDLLOVERRIDES", "winedbg.exe=d"}};
        PtySession session(launch);
        ASSERT_TRUE(probeReady(session)) << c.what;
        EXPECT_TRUE(session.alternateScreen()) << c.what;
        session.type(c.typed);
        EXPECT_EQ(session.waitForExit(wineStart), ExitStatus::ofCode(c.status)) << c.what;
        EXPECT_TRUE(terminalGivenBack(session)) << c.what;
        EXPECT_EQ(session.rowText(1), "earlier") << c.what;
        if (c.said != nullptr) {
            EXPECT_NE(session.screenText().find(c.said), std::string::npos) << c.what << ":\n"
                                                                            << session.screenText();
        }
    }
}

}  // namespace
}  // namespace e2e
