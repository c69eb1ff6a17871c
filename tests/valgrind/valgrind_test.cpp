// The Release build, as the package ships it, under valgrind's memcheck through a whole search:
// the questions, a page of hits on the screen and in the results file, a stop and continue, and
// the end. The test command names the program (SPURSEARCH_RELEASE_BUILD); without it the test
// skips. The false reports that valgrind makes of the build are in release.supp, with why.
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "e2e/spursearch_session.h"
#include "unit/results/results_files.h"

namespace e2e {
namespace {

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Valgrind, AWholeSearchOfTheReleaseBuildMeetsNoMemoryError) {
    const char* program = std::getenv("SPURSEARCH_RELEASE_BUILD");
    if (program == nullptr || *program == '\0') {
        GTEST_SKIP() << "SPURSEARCH_RELEASE_BUILD names no Release build of the program";
    }
    constexpr int memoryErrorStatus = 99;
    ScratchFolder folder;
    const std::string log = (folder.path() / "valgrind.log").string();
    Launch launch = spursearchLaunch(folder);
    launch.program = "valgrind";
    launch.arguments = {"--quiet", "--error-exitcode=" + std::to_string(memoryErrorStatus),
                        "--suppressions=" VALGRIND_SUPPRESSIONS, "--log-file=" + log, program};
    PtySession session(launch);
    // Ten hits on the first page: N = M = -0.5, IF 100 to 109.
    ASSERT_TRUE(answerAll(
        session, {"-1E9", "1E9", "1000", "1000", "100", "109", "0.5", "0.5", "1", "hits.txt"}))
        << fileText(log);
    ASSERT_TRUE(session.waitForScreenContaining("press (R) to retry or (E) to exit"));
    session.sendSignal(SIGSTOP);
    ASSERT_TRUE(session.waitUntil([&] { return session.processState() == "T"; }, "stopped"));
    const std::size_t beforeContinue = session.transcript().size();
    session.sendSignal(SIGCONT);
    ASSERT_TRUE(session.waitUntil(
        [&] {
            return session.transcript().find("\x1b[1;24r", beforeContinue) != std::string::npos;
        },
        "the screen painted again"));
    session.type("E");
    EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(0)) << fileText(log);
    const std::string hits = folder.read("hits.txt");
    EXPECT_EQ(hits.rfind(testing_support::resultsHead(), 0), 0u) << hits;
    EXPECT_EQ(std::count(hits.begin(), hits.end(), '\n'), 2 + 10) << hits;
}

}  // namespace
}  // namespace e2e
