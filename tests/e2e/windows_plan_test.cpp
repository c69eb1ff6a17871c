// spurplan.exe under wine beside the Linux spurplan: a plan, the spur table it names beside it and
// the outputs, named in UTF-8, reach the file system as they were given, through the wide command
// line, and the zones, the report and the JSON are the Linux program's. SPURSEARCH_WINDOWS_BUILD
// names the Windows build's folder; without it the tests are skipped.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/spursearch_session.h"
#include "e2e/windows_session.h"

namespace e2e {
namespace {

using Words = std::vector<std::string>;

ProgramRun runLinuxPlan(const Words& arguments, const ScratchFolder& folder) {
    Launch launch;
    launch.program = SPURPLAN_BINARY;
    launch.arguments = arguments;
    launch.workingDirectory = folder.path().string();
    return runCollected(launch);
}

ProgramRun runWindowsPlan(const Words& arguments, const ScratchFolder& folder) {
    Launch launch = windowsLaunch("spurplan.exe", folder);
    launch.arguments.insert(launch.arguments.end(), arguments.begin(), arguments.end());
    return runCollected(launch, wineStart);
}

// The C runtime writes standard output in text mode, a CR before each LF.
std::string withoutCarriageReturns(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

TEST(WindowsPlan, ReadsAndWritesFilesByTheirNamesInUtf8AsLinuxDoes) {
    if (windowsBuild().empty()) GTEST_SKIP() << noWindowsBuild;
    const ScratchFolder folder;
    const std::string inner = "pl\u00e4ne \u20ac", plan = inner + "/2,4 GHz \U0001f4e1.toml";
    std::filesystem::create_directory(folder.path() / inner);
    std::ofstream(folder.path() / plan, std::ios::binary)
        << "conversion = \"up\"\ninjection = \"low\"\n[rf]\nfrom = 2400\nto = 2483.5\n"
           "[if]\nfrom = 50\nto = 500\n[mixer]\nlo_harmonics = 5\nif_harmonics = 5\n"
           "max_order = 5\nlevels = \"m\u00e9lange.txt\"\nlimit = -40\n";
    std::ofstream(folder.path() / inner / "m\u00e9lange.txt", std::ios::binary)
        << "M\\N 0 1 2\n0 - -20 -40\n1 -30 0 -35\n2 -50 -45 -60\n";
    for (const Words& words : {Words{plan}, Words{plan, "--at", "70"}}) {
        const ProgramRun expected = runLinuxPlan(words, folder);
        const ProgramRun run = runWindowsPlan(words, folder);
        EXPECT_EQ(run.status, ExitStatus::ofCode(0)) << run.errors;
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(withoutCarriageReturns(run.output), expected.output);
    }
    ASSERT_EQ(runLinuxPlan({plan, "--json", "a.json"}, folder).status, ExitStatus::ofCode(0));
    EXPECT_EQ(runWindowsPlan({plan, "--json", "\u00e9t\u00e9.json"}, folder).status,
              ExitStatus::ofCode(0));
    EXPECT_EQ(folder.read("\u00e9t\u00e9.json"), folder.read("a.json"));

    const ProgramRun refused = runWindowsPlan({plan, "--csv", inner + "/m\u00e9lange.txt"}, folder);
    EXPECT_EQ(refused.status, ExitStatus::ofCode(2));
    EXPECT_NE(refused.errors.find("m\u00e9lange.txt"), std::string::npos) << refused.errors;
}

}  // namespace
}  // namespace e2e
