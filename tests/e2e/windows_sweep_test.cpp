// spursweep.exe under wine beside the Linux spursweep: the same bytes on standard output, in the
// file and on standard error for the same command; names in UTF-8 through the wide command line
// to the file system and back into its messages; a pipe whose reader leaves; the Ctrl-C event;
// the progress line on wine's console. SPURSEARCH_WINDOWS_BUILD names the Windows build's
// folder; without it the tests are skipped.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/spursearch_session.h"
#include "e2e/windows_session.h"
#include "unit/results/results_files.h"

namespace e2e {
namespace {

using Words = std::vector<std::string>;

Words plus(Words words, const Words& more) {
    words.insert(words.end(), more.begin(), more.end());
    return words;
}

ProgramRun runWindowsSweep(const Words& arguments, const ScratchFolder& folder) {
    Launch launch = windowsLaunch("spursweep.exe", folder);
    launch.arguments = plus(launch.arguments, arguments);
    return runCollected(launch, wineStart);
}

ProgramRun runLinuxSweep(const Words& arguments, const ScratchFolder& folder) {
    Launch launch;
    launch.program = SPURSWEEP_BINARY;
    launch.arguments = arguments;
    launch.workingDirectory = folder.path().string();
    return runCollected(launch);
}

std::string quoted(const Words& words) {
    std::string line;
    for (const std::string& word : words) line += " '" + word + "'";
    return line;
}

// A shell runs `pipeline` and then reports the exit status of each of its commands on standard
// error.
ProgramRun shellRun(const std::string& pipeline, const ScratchFolder& folder) {
    Launch launch;
    launch.program = "/bin/bash";
    launch.arguments = {"-c", pipeline + "; echo \"${PIPESTATUS[*]}\" >&2"};
    launch.workingDirectory = folder.path().string();
    return runCollected(launch, std::chrono::seconds(120));
}

std::size_t lineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

const Words someHits = {"-1E9", "1E9", "1000", "1000", "100", "133", ".5", ".5", "1"};
const Words runningSums = {"100", "3000", "1000.1", "2000", "400", "500", "2", "2", "100"};
const Words overflowAfterAHit = {"-3.4E38", "3.4E38", "1", "3", "1E38", "3E38", "1", "2", "1E38"};
// The wideband plan: 143,222 hits, a results file of 4.2 MB.
const Words widebandPlan = {"1000", "1100", "500", "900", "100", "300", "6", "6", "1"};
// Every product a hit, 2.56 * 10^9 of them: far more lines than a test waits for.
const Words everyProduct = {"-1E30", "1E30", "1", "100000", "1", "100", "8", "8", "1"};

struct Command {
    const char* name;
    Words words;
};

const Command commands[] = {
    {"--help", {"--help"}},
    {"--version", {"--version"}},
    {"too few answers", {"1", "2"}},
    {"no hits", {"990", "1010", "900", "900", "100", "100", "1", "1", "1"}},
    {"34 hits", someHits},
    {"34 hits into a file", plus(someHits, {"-o", "r.txt"})},
    {"running sums, into a file", plus(runningSums, {"-o", "r.txt"})},
    {"the number syntax's odd forms",
     {"-1.3e3", "-.12E4", "-1000.05MHz", "-999.5", "-2.5E2", "-2.4e2", "2", "&H3", "0.5x"}},
    {"an overflow after one hit", overflowAfterAHit},
    {"an overflow after one hit, into a file", plus(overflowAfterAHit, {"-o", "r.txt"})},
    {"an endless search", {"1", "2", "3", "4", "5", "6", "7", "8", "0"}},
    {"an endless search, into a file",
     {"1", "2", "3", "4", "5", "6", "1.3", "8", "1", "-o", "r.txt"}},
    {"an answer too large for a Single",
     {"1E39", "2", "3", "4", "5", "6", "7", "8", "9", "-o", "r.txt"}},
};

TEST(WindowsSweep, GivesTheLinuxProgramsBytesForTheSameCommand) {
    if (windowsBuild().empty()) GTEST_SKIP() << noWindowsBuild;
    for (const Command& c : commands) {
        SCOPED_TRACE(c.name);
        const ScratchFolder linuxFolder;
        const ScratchFolder windowsFolder;
        const ProgramRun expected = runLinuxSweep(c.words, linuxFolder);
        const ProgramRun run = runWindowsSweep(c.words, windowsFolder);
        EXPECT_EQ(run.status, expected.status);
        EXPECT_EQ(run.errors, expected.errors);
        EXPECT_EQ(firstDifference(expected.output, run.output), "");
        EXPECT_EQ(run.output, expected.output);
        const bool made = std::filesystem::exists(linuxFolder.path() / "r.txt");
        ASSERT_EQ(std::filesystem::exists(windowsFolder.path() / "r.txt"), made);
        if (made) {
            EXPECT_EQ(windowsFolder.read("r.txt"), linuxFolder.read("r.txt"));
        }
    }
}

// Wine hands the program its command line in UTF-16 and names its files in UTF-8, so a name
// comes back to the Linux side as its bytes only when no step lost a character.
TEST(WindowsSweep, NamesItsFilesAndTellsTheirNamesByteForByte) {
    if (windowsBuild().empty()) GTEST_SKIP() << noWindowsBuild;
    const ScratchFolder folder;
    const std::string name = "r\u00e9sultats \u20ac \U0001f4e1.txt";
    const ProgramRun made = runWindowsSweep(plus(someHits, {"-o", name}), folder);
    EXPECT_EQ(made.status, ExitStatus::ofCode(0)) << made.errors;
    EXPECT_EQ(made.errors, "");
    EXPECT_EQ(folder.read(name), runLinuxSweep(someHits, folder).output);

    const std::string missing = "n\u00e9ant\\" + name;
    const ProgramRun refused = runWindowsSweep(plus(someHits, {"-o", missing}), folder);
    EXPECT_EQ(refused.status, ExitStatus::ofCode(1));
    EXPECT_EQ(refused.errors,
              "spursweep: " + missing + ": Error 76  at pgm-ctr: 200 - path not found\n");
    EXPECT_EQ(refused.output, "");

    // On the console, in its own characters; wine's console shows none beyond U+FFFF.
    const std::string shown = "n\u00e9ant\\r\u00e9sultats \u20ac.txt";
    Launch onConsole = windowsLaunch("spursweep.exe", folder);
    onConsole.arguments = plus(onConsole.arguments, plus(someHits, {"-o", shown}));
    PtySession session(onConsole);
    EXPECT_EQ(session.waitForExit(wineStart), ExitStatus::ofCode(1));
    EXPECT_NE(session.screenText().find("spursweep: " + shown + ": Error 76"), std::string::npos)
        << session.screenText();
}

std::string linuxSweepCommand(const Words& words) { return SPURSWEEP_BINARY + quoted(words); }

std::string windowsSweepCommand(const Words& words) {
    return std::string(WINE_RUNNER) + " " + windowsBuild() + "/spursweep.exe" + quoted(words);
}

// The write that meets the closed pipe ends the run, without a word.
TEST(WindowsSweep, APipeWhoseReaderLeavesEndsItQuietlyWithStatus141) {
    if (windowsBuild().empty()) GTEST_SKIP() << noWindowsBuild;
    const ScratchFolder folder;
    const ProgramRun run = shellRun(windowsSweepCommand(widebandPlan) + " | head -n 3", folder);
    EXPECT_EQ(run.errors, "141 0\n");
    EXPECT_EQ(run.output,
              shellRun(linuxSweepCommand(widebandPlan) + " | head -n 3", folder).output);
    EXPECT_EQ(lineCount(run.output), 3u);
}

// Wine's terminal turns a typed Ctrl-C into the console's Ctrl-C event. Standard output is a
// pipe that the harness reads only while it waits, so that a write waits when the event comes as
// often as not.
TEST(WindowsSweep, TheCtrlCEventEndsItWithAnExactPrefixOfWholeLines) {
    if (windowsBuild().empty()) GTEST_SKIP() << noWindowsBuild;
    const ScratchFolder folder;
    Launch launch = windowsLaunch("spursweep.exe", folder);
    launch.arguments = plus(launch.arguments, everyProduct);
    launch.output = Stream::pipe;
    launch.errors = Stream::pipe;
    PtySession session(launch);
    ASSERT_TRUE(session.waitUntil([&] { return session.standardOutput().size() > (1u << 20); },
                                  "1 MB", wineStart));
    session.type(keys::ctrl('c'));
    EXPECT_EQ(session.waitForExit(wineStart), ExitStatus::ofCode(130));
    EXPECT_EQ(session.standardError(), "");
    const std::string& text = session.standardOutput();
    ASSERT_EQ(text.substr(text.size() - 2), "\r\n") << "whole lines";
    const ProgramRun expected = shellRun(
        linuxSweepCommand(everyProduct) + " | head -c " + std::to_string(text.size()), folder);
    EXPECT_EQ(firstDifference(expected.output, text), "");
    EXPECT_EQ(text, expected.output);
}

// 6.6 x 10^16 products without a hit, far longer than any test waits: whole-number LO and IF
// values on both sides of 0 and a band between two whole numbers, which most rows cross without a
// product in it, so that even rows decided from their ends take a binary search each, in 3 x 10^10
// rows.
const Words endlessInPractice = {"0.25",    "0.75", "-1000000", "1000000", "-1000000",
                                 "1000000", "64",   "64",       "1"};

// Standard error is wine's console, whose window is the terminal's 80 columns.
TEST(WindowsSweep, ShowsItsProgressOnTheConsoleAndClearsItAtTheEnd) {
    if (windowsBuild().empty()) GTEST_SKIP() << noWindowsBuild;
    const ScratchFolder folder;
    Launch launch = windowsLaunch("spursweep.exe", folder);
    launch.arguments = plus(launch.arguments, plus(endlessInPractice, {"-o", "out.txt"}));
    PtySession session(launch);
    ASSERT_TRUE(session.waitForScreenContaining(" products (", wineStart));
    const Position at = session.cursor();
    const std::string line = session.rowText(at.row);
    EXPECT_NE(line.find(" of 6.55e16 products ("), std::string::npos) << line;
    EXPECT_NE(line.find(" left, 0 hits"), std::string::npos) << line;
    EXPECT_LE(line.size(), 79u);
    session.type(keys::ctrl('c'));
    EXPECT_EQ(session.waitForExit(wineStart), ExitStatus::ofCode(130));
    EXPECT_EQ(session.rowText(at.row), "") << "cleared";
    EXPECT_EQ(folder.read("out.txt"), testing_support::resultsHead());
}

}  // namespace
}  // namespace e2e
