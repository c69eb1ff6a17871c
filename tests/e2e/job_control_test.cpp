// Job control from outside, under the parents a program meets: a job-control parent, whose job
// SIGTSTP of default action stops; sh -c without job control, where the program's process group
// is the session leader's and such a stop is void; and an interactive job-control shell with fg.
// After every stop and continue the program runs on with its whole screen and takes keys, also
// when they come while a request of the results file waits.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "e2e/spursearch_session.h"
#include "unit/results/results_files.h"

namespace e2e {
namespace {

enum class Parent { jobControl, shellWithoutJobControl };

struct ParentCase {
    const char* name;
    Parent parent;
    bool stops;  // whether SIGTSTP can stop the program there
};

constexpr ParentCase parents[] = {
    {"under a job-control parent", Parent::jobControl, true},
    {"under sh -c", Parent::shellWithoutJobControl, false},
};

Launch launchUnder(Parent parent, const ScratchFolder& folder) {
    Launch launch = spursearchLaunch(folder);
    switch (parent) {
        case Parent::jobControl:
            launch.program = JOB_CONTROL_PARENT;
            launch.arguments = {SPURSEARCH_BINARY};
            break;
        case Parent::shellWithoutJobControl:
            // A command after it, so that sh cannot hand its process over to the program.
            launch.program = "/bin/sh";
            launch.arguments = {"-c", "\"$0\"; exit $?", SPURSEARCH_BINARY};
            break;
    }
    return launch;
}

// The parent's child, from the parent process ids that /proc gives.
int childOf(int parentId) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = PtySession::processFile(std::stoi(name), "stat");
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        // ") state ppid ..."
        if (close + 2 < stat.size() &&
            std::atoi(stat.c_str() + stat.find(' ', close + 2) + 1) == parentId) {
            return std::stoi(name);
        }
    }
    return -1;
}

// spursearch started under a parent, and the process id of the program itself.
class ProgramUnderParent {
public:
    explicit ProgramUnderParent(Launch launch) : session(std::move(launch)) {}
    ProgramUnderParent(Parent parent, const ScratchFolder& folder)
        : ProgramUnderParent(launchUnder(parent, folder)) {}

    // Waits for the program itself to be started; false if it never is.
    testing::AssertionResult find() {
        return session.waitUntil(
            [&] {
                program = childOf(session.processId());
                return program > 0;
            },
            "for the program to be started");
    }

    void signal(int signalNumber) const { ::kill(program, signalNumber); }
    std::string state() const { return PtySession::processStateOf(program); }

    PtySession session;
    int program = -1;
};

// The program's screen as it was: the banner, and the first prompt with `typed` after it.
bool screenWhole(const PtySession& session, const std::string& typed) {
    for (int row = 0; row < 8; ++row) {
        if (session.rowText(2 + row) != bannerRows[row]) return false;
    }
    return terminalTaken(session) && session.rowText(firstPromptRow) ==
                                         (typed.empty() ? firstPrompt : firstPrompt + " " + typed);
}

// The key of pair `pair` and the answer it leaves: a digit, then Esc, which clears the line.
// Both reach the program as typed even when it has given the terminal back for a moment, where
// the terminal's own line editing would take a Backspace.
std::pair<std::string_view, std::string> keyOfPair(int pair) {
    if (pair % 2 == 1) return {keys::escape, ""};
    return {"3", pair == 0 ? "123" : "3"};
}

// A wait finer than a sleep's, whose timer slack alone is some 50 us.
void spinFor(std::chrono::microseconds span) {
    const auto until = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < until) {}
}

TEST(JobControl, QuickStopAndContinuePairsLeaveTheProgramRunningEveryTime) {
    constexpr int pairs = 200;
    for (const ParentCase& c : parents) {
        ScratchFolder folder;
        ProgramUnderParent run(c.parent, folder);
        ASSERT_TRUE(run.find()) << c.name;
        ASSERT_TRUE(startTyping(run.session)) << c.name;
        std::string typed = "12";
        for (int pair = 0; pair < pairs; ++pair) {
            run.signal(SIGTSTP);
            // The continue at varying distances after the stop, so that it meets the program
            // before, while and after it acts on the stop.
            spinFor(std::chrono::microseconds(pair % 25 * 8));
            run.signal(SIGCONT);
            ASSERT_TRUE(run.session.waitUntil(
                [&] { return run.state() != "T" && screenWhole(run.session, typed); },
                "running again with the whole screen"))
                << c.name << ", pair " << pair << ", state " << run.state();
            const auto [key, answer] = keyOfPair(pair);
            run.session.type(key);
            typed = answer;
            ASSERT_TRUE(run.session.waitUntil(
                [&] { return run.state() != "T" && screenWhole(run.session, typed); },
                "the key taken"))
                << c.name << ", pair " << pair << ", state " << run.state();
        }
        // Not the break key, whose SIGQUIT would reach sh as well.
        run.signal(SIGTERM);
        EXPECT_EQ(run.session.waitForExit(), ExitStatus::ofCode(128 + SIGTERM)) << c.name;
    }
}

TEST(JobControl, AStopFromOutsideGivesTheTerminalBackAndTheScreenComesBackAfter) {
    ScratchFolder folder;
    Launch launch = launchUnder(Parent::jobControl, folder);
    launch.screenBefore = "shell$ spursearch\r\n";
    ProgramUnderParent run(launch);
    PtySession& session = run.session;
    ASSERT_TRUE(run.find());
    ASSERT_TRUE(startTyping(session));

    run.signal(SIGTSTP);
    ASSERT_TRUE(session.waitUntil([&] { return run.state() == "T"; }, "stopped"));
    ASSERT_TRUE(session.waitUntil([&] { return bool(terminalGivenBack(session)); }, "given back"));
    EXPECT_EQ(session.rowText(1), "shell$ spursearch");
    // Typed while stopped, under the shell's modes, where Enter reaches the queue as LF.
    session.type("5\r");

    const std::size_t beforeContinue = session.transcript().size();
    run.signal(SIGCONT);
    ASSERT_TRUE(session.waitUntil([&] { return terminalTaken(session); }, "taken again"));
    ASSERT_TRUE(session.waitForRow(firstPromptRow + 1, "RF upper frequency (MHz) ?"));
    EXPECT_EQ(session.rowText(firstPromptRow), firstPrompt + " 125");
    EXPECT_EQ(session.rowText(4), bannerRows[2]) << "the whole screen painted again";
    EXPECT_NE(session.transcript().find("\x1b[1;24r", beforeContinue), std::string::npos);
    session.type(keys::breakKey);
    EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(128 + SIGQUIT));
}

TEST(JobControl, AContinueAfterAnUnseenStopTakesTheTerminalAgain) {
    ScratchFolder folder;
    PtySession session(spursearchLaunch(folder));
    ASSERT_TRUE(startTyping(session));

    session.sendSignal(SIGSTOP);
    ASSERT_TRUE(session.waitUntil([&] { return session.processState() == "T"; }, "stopped"));
    // A shell takes the terminal while the program is stopped and sets its own modes.
    termios shellModes{};
    ASSERT_TRUE(session.terminalModes(shellModes));
    shellModes.c_lflag |= ICANON | ECHO;
    shellModes.c_iflag |= ICRNL;
    ASSERT_TRUE(session.setTerminalModes(shellModes));

    const std::size_t beforeContinue = session.transcript().size();
    session.sendSignal(SIGCONT);
    ASSERT_TRUE(session.waitUntil(
        [&] {
            return terminalTaken(session) &&
                   session.transcript().find("\x1b[1;24r", beforeContinue) != std::string::npos;
        },
        "raw modes and the screen painted again"));
    session.type("5\r");
    ASSERT_TRUE(session.waitForRow(firstPromptRow + 1, "RF upper frequency (MHz) ?"));
    EXPECT_EQ(session.rowText(firstPromptRow), firstPrompt + " 125");
}

// An interactive sh: each SIGTSTP stops the job and the shell says so; fg continues it.
TEST(JobControl, UnderAnInteractiveShellEachStopIsAStoppedJobThatFgResumes) {
    ScratchFolder folder;
    Launch launch = spursearchLaunch(folder);
    launch.program = "/bin/sh";
    launch.arguments = {"-i"};
    launch.environment = {{"PS1", "$ "}, {"ENV", ""}};
    PtySession session(launch);
    ASSERT_TRUE(session.waitForScreenContaining("$"));
    session.type(std::string(SPURSEARCH_BINARY) + "\r");
    ASSERT_TRUE(startTyping(session));
    const int program = session.foregroundProcessGroup();
    ASSERT_NE(program, session.processId()) << "the shell gives the job a group of its own";

    std::string typed = "12";
    for (int pair = 0; pair < 3; ++pair) {
        ::kill(program, SIGTSTP);
        ASSERT_TRUE(session.waitUntil(
            [&] {
                return PtySession::processStateOf(program) == "T" && terminalGivenBack(session) &&
                       session.foregroundProcessGroup() == session.processId();
            },
            "stopped, the terminal the shell's again"))
            << "pair " << pair;
        ASSERT_TRUE(session.waitForScreenContaining("Stopped")) << "pair " << pair;
        session.type("fg\r");
        ASSERT_TRUE(session.waitUntil([&] { return screenWhole(session, typed); },
                                      "continued with the whole screen"))
            << "pair " << pair;
        const auto [key, answer] = keyOfPair(pair);
        session.type(key);
        typed = answer;
        ASSERT_TRUE(session.waitUntil([&] { return screenWhole(session, typed); }, "the key taken"))
            << "pair " << pair;
    }
    session.type(keys::breakKey);
    ASSERT_TRUE(session.waitUntil([&] { return PtySession::processStateOf(program).empty(); },
                                  "the program ended"));
    session.type("exit\r");
    EXPECT_TRUE(session.waitForExit());
}

// Blocked in a request of the results file, not in the key wait (where the kernel names its
// functions).
bool blockedInRequest(int program) {
    return PtySession::processStateOf(program) == "S" &&
           PtySession::waitChannelOf(program).find("poll") == std::string::npos;
}

// Everything a FIFO's reader gets until its writer closes it, read while the session goes on.
testing::AssertionResult readToTheEnd(PtySession& session, int reader, std::string& received) {
    return session.waitUntil(
        [&] {
            char buffer[4096];
            for (;;) {
                const ssize_t count = ::read(reader, buffer, sizeof buffer);
                if (count > 0) {
                    received.append(buffer, static_cast<std::size_t>(count));
                    continue;
                }
                return count == 0;
            }
        },
        "for the results file's writer to close it");
}

// A reader comes for the results FIFO of oneHitSearch and gets the whole file; the search ends.
void readTheOneHitAndEnd(PtySession& session, const std::filesystem::path& fifo, const char* name) {
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0) << name;
    std::string received;
    EXPECT_TRUE(readToTheEnd(session, reader, received)) << name;
    ::close(reader);
    EXPECT_EQ(received, testing_support::resultsHead() + "\t 0 \t 1 \t 100 \t 900 \t 900 \r\n")
        << name;
    ASSERT_TRUE(session.waitForScreenContaining("press (R) to retry or (E) to exit")) << name;
    session.type("E");
    EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(0)) << name;
}

// A stop while the open of a results FIFO waits for a reader: where a stop can happen it is
// taken at once, the terminal given back; after the continue the open waits again, and the
// reader that comes gets the whole file.
TEST(BlockedResultsFile, AStopWhileTheFifoHasNoReaderIsTakenAtOnceAndTheFileIsWholeAfter) {
    for (const ParentCase& c : parents) {
        ScratchFolder folder;
        const auto fifo = folder.path() / "fifo";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        ProgramUnderParent run(c.parent, folder);
        PtySession& session = run.session;
        ASSERT_TRUE(run.find()) << c.name;
        ASSERT_TRUE(answerAll(session, oneHitSearch("fifo"))) << c.name;
        ASSERT_TRUE(
            session.waitUntil([&] { return blockedInRequest(run.program); }, "blocked in the open"))
            << c.name;
        ASSERT_TRUE(session.waitForQuiet()) << c.name;
        const std::string screen = session.screenText();

        run.signal(SIGTSTP);
        if (c.stops) {
            ASSERT_TRUE(
                session.waitUntil([&] { return run.state() == "T" && terminalGivenBack(session); },
                                  "stopped, the terminal given back"))
                << c.name;
        }
        run.signal(SIGCONT);
        ASSERT_TRUE(session.waitUntil(
            [&] {
                return terminalTaken(session) && session.screenText() == screen &&
                       blockedInRequest(run.program);
            },
            "the screen whole again, the open waiting again"))
            << c.name;

        readTheOneHitAndEnd(session, fifo, c.name);
    }
}

// A stop that comes just before the open of a results FIFO begins, after the wake-up it gave
// has passed: the preloaded shim holds the open until the stop request is pending and a while
// more, and then the open blocks with the stop untaken unless the program is woken again. It
// still stops, the terminal given back, and once continued opens the FIFO for a reader.
TEST(BlockedResultsFile, AStopJustBeforeTheOpenBlocksIsTakenWhileTheOpenWaits) {
    ScratchFolder folder;
    const auto fifo = folder.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Launch launch = launchUnder(Parent::jobControl, folder);
    // The sanitized program's runtime then comes after the shim, which it otherwise refuses.
    const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
    launch.environment = {{"LD_PRELOAD", SLOW_OPEN_SHIM},
                          {"SLOW_OPEN_PATH", "fifo"},
                          {"ASAN_OPTIONS", std::string(sanitizerOptions ? sanitizerOptions : "") +
                                               ":verify_asan_link_order=0"}};
    ProgramUnderParent run(launch);
    PtySession& session = run.session;
    ASSERT_TRUE(run.find());
    ASSERT_TRUE(answerAll(session, oneHitSearch("fifo")));
    ASSERT_TRUE(session.waitUntil([&] { return std::filesystem::exists(fifo.string() + ".held"); },
                                  "the open held by the shim"));
    ASSERT_TRUE(session.waitForQuiet());
    const std::string screen = session.screenText();

    run.signal(SIGTSTP);
    ASSERT_TRUE(session.waitUntil([&] { return run.state() == "T" && terminalGivenBack(session); },
                                  "stopped while the open waits, the terminal given back"))
        << "state " << run.state() << ", waiting in " << PtySession::waitChannelOf(run.program);
    run.signal(SIGCONT);
    ASSERT_TRUE(session.waitUntil(
        [&] {
            return terminalTaken(session) && session.screenText() == screen &&
                   blockedInRequest(run.program);
        },
        "the screen whole again, the open waiting again"));
    readTheOneHitAndEnd(session, fifo, "after a stop held back");
}

const std::string pausePrompt = std::string(8, ' ') + "press any key to continue ...";
constexpr int pauseRow = 23;
constexpr int firstResultRow = 5;

// 200 hits on twelve pages, some 6 KB: N and M -1 and 0, LO 1000, IF 100 to 149.
std::vector<std::string> twoHundredHits(std::string name) {
    return {"-1E9", "1E9", "1000", "1000", "100", "149", "1", "1", "1", std::move(name)};
}

// Pages on with a key at each pause until the end of the search, or until `stopWhen` holds.
testing::AssertionResult pageOn(PtySession& session, const std::function<bool()>& stopWhen) {
    for (;;) {
        bool paused = false;
        if (auto waited = session.waitUntil(
                [&] {
                    paused = session.rowText(pauseRow) == pausePrompt;
                    return paused || stopWhen() ||
                           session.screenText().find("END OF SEARCH") != std::string::npos;
                },
                "for a pause, the end, or the state asked for");
            !waited || !paused || stopWhen()) {
            return waited;
        }
        const std::string page = session.rowText(firstResultRow);
        session.type(" ");
        if (auto next = session.waitUntil(
                [&] { return session.rowText(firstResultRow) != page || stopWhen(); },
                "for the next page");
            !next) {
            return next;
        }
    }
}

// A stop while a write waits for a reader that takes no more: the pipe holds one page, and the
// program waits in a write once the reader has left it full. After the continue every byte
// arrives once, in order, as in a file on disk.
TEST(BlockedResultsFile, AStopWhileAWriteWaitsIsTakenAtOnceAndNoByteIsLostOrDoubled) {
    ScratchFolder folder;
    std::string onDisk;
    {
        PtySession session(spursearchLaunch(folder));
        ASSERT_TRUE(answerAll(session, twoHundredHits("disk.txt")));
        ASSERT_TRUE(pageOn(session, [] { return false; }));
        session.type("E");
        ASSERT_EQ(session.waitForExit(), ExitStatus::ofCode(0));
        onDisk = folder.read("disk.txt");
    }
    constexpr int pipeSize = 4096;
    ASSERT_GT(onDisk.size(), std::size_t{pipeSize});

    const auto fifo = folder.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(::fcntl(reader, F_SETPIPE_SZ, pipeSize), pipeSize);
    ProgramUnderParent run(Parent::jobControl, folder);
    PtySession& session = run.session;
    ASSERT_TRUE(run.find());
    ASSERT_TRUE(answerAll(session, twoHundredHits("fifo")));
    const auto pipeFullAndWaiting = [&] {
        int held = 0;
        return ::ioctl(reader, FIONREAD, &held) == 0 && held > pipeSize - 64 &&
               blockedInRequest(run.program);
    };
    ASSERT_TRUE(pageOn(session, pipeFullAndWaiting));
    ASSERT_TRUE(pipeFullAndWaiting()) << "the search ended before the pipe was full";
    // The screen line of the hit whose file piece waits may still be on its way.
    ASSERT_TRUE(session.waitForQuiet());
    const std::string screen = session.screenText();

    run.signal(SIGTSTP);
    ASSERT_TRUE(session.waitUntil([&] { return run.state() == "T" && terminalGivenBack(session); },
                                  "stopped, the terminal given back"));
    run.signal(SIGCONT);
    ASSERT_TRUE(
        session.waitUntil([&] { return terminalTaken(session) && session.screenText() == screen; },
                          "the screen whole again"));

    std::string received;
    ASSERT_TRUE(pageOn(session, [&] {
        char buffer[4096];
        ssize_t count;
        while ((count = ::read(reader, buffer, sizeof buffer)) > 0) {
            received.append(buffer, static_cast<std::size_t>(count));
        }
        return false;
    }));
    EXPECT_TRUE(readToTheEnd(session, reader, received));
    ::close(reader);
    EXPECT_EQ(received.size(), onDisk.size());
    EXPECT_TRUE(received == onDisk) << "bytes lost, doubled or out of order";
    session.type("E");
    EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(0));
}

}  // namespace
}  // namespace e2e
