// The terminal given back on the ways out that are not the user's E: a results file that
// blocks, a file-size limit, a terminal that has stopped reading, other signals and a crash.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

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

// The system call the process's main thread waits in, from /proc/PID/syscall: its number and
// arguments; none once the process has ended or runs.
struct SystemCall {
    long number = -1;
    unsigned long long arguments[3] = {};
};

SystemCall systemCallOf(int processId) {
    std::istringstream text(PtySession::processFile(processId, "syscall"));
    SystemCall call;
    text >> call.number >> std::hex;
    for (unsigned long long& argument : call.arguments) text >> argument;
    return text ? call : SystemCall{};
}

// A poll of `descriptors` descriptors without a time-out; with one, of any.
bool pollsFor(const SystemCall& call, unsigned long long descriptors, bool endless) {
    if (call.number != SYS_poll || call.arguments[1] != descriptors) return false;
    return !endless || static_cast<int>(call.arguments[2]) < 0;
}

// Waits for `condition` without reading the terminal, as one that has stopped reading.
testing::AssertionResult waitWithoutReading(const std::function<bool()>& condition,
                                            std::string_view what) {
    const auto deadline = std::chrono::steady_clock::now() + defaultTimeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return testing::AssertionFailure()
                   << "not " << what << " after " << defaultTimeout.count() << " ms";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return testing::AssertionSuccess();
}

// A terminal that stops reading while the listing fills it: a termination gives it back, waiting
// a short while for room for the closing bytes (the alternate screen left, the cursor shown), but
// not for ever. A terminal that reads again during the wait gets them; one that never does
// still gets its modes back, and the program ends.
TEST(StoppedTerminal, ATerminationWaitsBrieflyForRoomToGiveItBackAndStillEnds) {
    for (const bool readsAgain : {true, false}) {
        SCOPED_TRACE(readsAgain ? "reads again" : "never reads again");
        ScratchFolder folder;
        PtySession session(spursearchLaunch(folder));
        // 143,222 hits: keys for 2,000 pages of them typed ahead, some 2 MB of screen.
        ASSERT_TRUE(answerAll(
            session, {"1000", "1100", "500", "900", "100", "300", "6", "6", "1", "wide.txt"}));
        session.type(std::string(2000, ' '));
        std::size_t unread = 0;
        ASSERT_TRUE(waitWithoutReading(
            [&] {
                // Full: the program waits for room, and the terminal holds what it wrote.
                const std::size_t before = std::exchange(unread, session.unreadTerminalBytes());
                return unread > 0 && unread == before &&
                       pollsFor(systemCallOf(session.processId()), 2, true);
            },
            "waiting for room on the terminal"));
        session.sendSignal(SIGTERM);
        if (readsAgain) {
            ASSERT_TRUE(waitWithoutReading(
                [&] { return pollsFor(systemCallOf(session.processId()), 1, false); },
                "waiting for room to give the terminal back"));
            EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(128 + SIGTERM));
            EXPECT_TRUE(terminalGivenBack(session));
        } else {
            ASSERT_TRUE(waitWithoutReading(
                [&] {
                    const std::string state = session.processState();
                    return state.empty() || state == "Z";
                },
                "ended"));
            EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(128 + SIGTERM));
            termios modes{};
            EXPECT_TRUE(session.terminalModes(modes) && cooked(modes));
        }
    }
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
