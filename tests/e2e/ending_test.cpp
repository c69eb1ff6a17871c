// The terminal given back on the ways out that are not the user's E: a results file that
// blocks, a file-size limit, other signals and a crash.
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <string>

#include "e2e/spursearch_session.h"

namespace e2e {
namespace {

// The results name is a FIFO that no reader opens, so the program's blocking open of it waits
// until a signal arrives. Either way out must exit normally with 128 plus the signal number: 131
// for SIGQUIT, 143 for SIGTERM.
TEST(BlockedResultsFile, AFifoWithoutAReaderIsLeftByTheBreakKeyOrATermination) {
    const std::pair<int, std::string_view> endings[] = {{SIGQUIT, keys::breakKey}, {SIGTERM, ""}};
    for (const auto& [signalNumber, key] : endings) {
        ScratchFolder folder;
        ASSERT_EQ(::mkfifo((folder.path() / "fifo").c_str(), 0600), 0);
        PtySession session(spursearchLaunch(folder));
        ASSERT_TRUE(answerAll(session, oneHitSearch("fifo")));
        // Blocked in the open, not in the key wait (where the kernel names its functions).
        ASSERT_TRUE(session.waitUntil(
            [&] {
                return session.processState() == "S" &&
                       session.waitChannel().find("poll") == std::string::npos;
            },
            "blocked in the open"));
        // An empty key marks the ending sent straight to the process; the break key goes through
        // the terminal, which raises SIGQUIT itself.
        if (key.empty()) {
            session.sendSignal(signalNumber);
        } else {
            session.type(key);
        }
        EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(128 + signalNumber)) << signalNumber;
        EXPECT_TRUE(terminalGivenBack(session)) << signalNumber;
    }
}

// Ten hits, all on the first page: N = M = -0.5, IF 100 to 109.
std::vector<std::string> tenHits(std::string name) {
    return {"-1E9", "1E9", "1000", "1000", "100", "109", "0.5", "0.5", "1", std::move(name)};
}

TEST(FileSizeLimit, EndsWithErrorSixtyOneAndTheFileHoldsAPrefixOfTheListing) {
    ScratchFolder folder;
    {
        PtySession full(spursearchLaunch(folder));
        ASSERT_TRUE(answerAll(full, tenHits("full.txt")));
        ASSERT_TRUE(full.waitForScreenContaining("press (R) to retry or (E) to exit"));
        full.type("E");
        ASSERT_EQ(full.waitForExit(), ExitStatus::ofCode(0));
    }
    // The unlimited run supplies the reference text, so the limited run needs the same answers
    // apart from the file name.
    const std::string listing = folder.read("full.txt");
    constexpr std::size_t limit = 300;
    // A listing of 300 bytes or fewer would never reach the limit, and the second run would prove
    // nothing.
    ASSERT_GT(listing.size(), limit);

    Launch launch = spursearchLaunch(folder);
    launch.limits = {{RLIMIT_FSIZE, limit}};
    PtySession session(launch);
    ASSERT_TRUE(answerAll(session, tenHits("limited.txt")));
    // A write past RLIMIT_FSIZE raises SIGXFSZ, whose default action kills the process. Exit code
    // 1 shows that the limit was met as an error instead.
    EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(1));
    EXPECT_TRUE(terminalGivenBack(session));
    EXPECT_NE(session.screenText().find("Error 61  at pgm-ctr: 2"), std::string::npos)
        << session.screenText();
    EXPECT_EQ(folder.read("limited.txt"), listing.substr(0, limit));
}

TEST(Crash, TheTerminalComesBackAndTheSignalStillEndsTheProcess) {
    for (const int signalNumber : {SIGSEGV, SIGBUS, SIGABRT}) {
        ScratchFolder folder;
        Launch launch = spursearchLaunch(folder);
        // These signals dump core by default; a zero limit keeps core files from being written.
        launch.limits = {{RLIMIT_CORE, 0}};
        launch.screenBefore = "earlier\r\n";
        PtySession session(launch);
        ASSERT_TRUE(startTyping(session));
        session.sendSignal(signalNumber);
        // The status must be death by the signal, not a code of 128 plus its number as for
        // SIGTERM, so a handler that restores the terminal still has to let the signal take
        // effect.
        EXPECT_EQ(session.waitForExit(), ExitStatus::ofSignal(signalNumber)) << signalNumber;
        EXPECT_TRUE(terminalGivenBack(session)) << signalNumber;
        EXPECT_EQ(session.rowText(1), "earlier") << signalNumber;
    }
}

}  // namespace
}  // namespace e2e
