// spurchart.exe under wine beside the Linux spurchart: a results file and its outputs named in
// UTF-8 reach the file system as they were given, through the wide command line, and the table
// and the CSV are the Linux program's. SPURSEARCH_WINDOWS_BUILD names the Windows build's
// folder; without it the tests are skipped.
#include <algorithm>
#include <string>
#include <vector>

#include "e2e/spursearch_session.h"
#include "e2e/windows_session.h"

namespace e2e {
namespace {

using Words = std::vector<std::string>;

ProgramRun runProgram(const std::string& program, const Words& arguments,
                      const ScratchFolder& folder) {
    Launch launch;
    launch.program = program;
    launch.arguments = arguments;
    launch.workingDirectory = folder.path().string();
    return runCollected(launch);
}

ProgramRun runWindowsChart(const Words& arguments, const ScratchFolder& folder) {
    Launch launch = windowsLaunch("spurchart.exe", folder);
    launch.arguments.insert(launch.arguments.end(), arguments.begin(), arguments.end());
    return runCollected(launch, wineStart);
}

// The C runtime writes the table in text mode, a CR before each LF, as Windows' text files have.
std::string withoutCarriageReturns(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// The 2.4 GHz plan: 612 hits in three families.
const Words plan = {"2400", "2483.5", "2000", "2450", "50", "400", "3", "3", "10"};

TEST(WindowsChart, ReadsAndWritesFilesByTheirNamesInUtf8AsLinuxDoes) {
    if (windowsBuild().empty()) GTEST_SKIP() << noWindowsBuild;
    const ScratchFolder folder;
    const std::string results = "r\u00e9sultats \u20ac \U0001f4e1.txt";
    Words sweep = plan;
    sweep.insert(sweep.end(), {"-o", results});
    ASSERT_EQ(runProgram(SPURSWEEP_BINARY, sweep, folder).status, ExitStatus::ofCode(0));

    const ProgramRun expected = runProgram(SPURCHART_BINARY, {results, "--csv", "a.csv"}, folder);
    const ProgramRun run = runWindowsChart({results, "--csv", "\u00e9t\u00e9.csv"}, folder);
    EXPECT_EQ(run.status, ExitStatus::ofCode(0)) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(withoutCarriageReturns(run.output), expected.output);
    EXPECT_EQ(folder.read("\u00e9t\u00e9.csv"), folder.read("a.csv"));

    const std::string missing = "n\u00e9ant \u20ac.txt";
    const ProgramRun refused = runWindowsChart({missing}, folder);
    EXPECT_EQ(refused.status, ExitStatus::ofCode(2));
    EXPECT_EQ(refused.errors.rfind("spurchart: " + missing + ": cannot read it: ", 0), 0u)
        << refused.errors;
}

}  // namespace
}  // namespace e2e
