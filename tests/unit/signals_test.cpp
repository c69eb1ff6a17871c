/*
 * Checks signal handling by its effects: a handler records the signal, and the program acts on it
 * later, when it calls throwIfTerminating, takeResizeSignal or takeJobSignal. Tests that raise a
 * termination signal or lower a process limit run in a child and report through its exit code. The
 * others share the test process, where handlers, wake pipe and recorded signals outlast a single
 * test, so they clear what could disturb the next.
 */
#include "platform/signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "core/termination.h"

namespace {

// The timeout of 0 makes this a look at the present state without waiting. It reads nothing, so
// the descriptor stays readable until it is drained.
bool wakeReadable() {
    pollfd wait{platform::signalWakeDescriptor(), POLLIN, 0};
    return ::poll(&wait, 1, 0) == 1;
}

// The exit code of a child that installs the handlers, raises `signals` in order and reports the
// exit status TerminationRequested carried (0 when nothing was thrown).
[[noreturn]] void raiseAndReport(std::initializer_list<int> signals) {
    // Installing comes first, since the default action of these signals would end the child. raise
    // returns only after the handler has run, so the signals are recorded in list order before the
    // check.
    platform::installSignalHandlers();
    for (const int signalNumber : signals) std::raise(signalNumber);
    try {
        platform::throwIfTerminating();
    } catch (const core::TerminationRequested& termination) {
        _exit(termination.exitStatus);
    }
    _exit(0);
}

TEST(TerminationSignalTest, EachSignalIsRecordedAndThrownNotActedOn) {
    for (const int signalNumber :
         {SIGQUIT, SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
          SIGPOLL, SIGPWR, SIGRTMIN, SIGRTMAX}) {
        // SIGTERM, 15 on Linux, must give 143. ExitedWithCode also demands a normal exit, so a
        // child killed by the signal fails the test.
        EXPECT_EXIT(raiseAndReport({signalNumber}), testing::ExitedWithCode(128 + signalNumber), "")
            << "signal " << signalNumber;
    }
}

TEST(TerminationSignalTest, TheFirstSignalDecides) {
    EXPECT_EXIT(raiseAndReport({SIGHUP, SIGTERM, SIGQUIT}), testing::ExitedWithCode(128 + SIGHUP),
                "");
}

TEST(TerminationSignalTest, KeepsThrowingOnceRequested) {
    auto child = [] {
        platform::installSignalHandlers();
        ::kill(::getpid(), SIGTERM);
        // Three checks must throw three times; if the first throw cleared the request, the child
        // would exit with 1.
        int throws = 0;
        for (int check = 0; check < 3; ++check) {
            try {
                platform::throwIfTerminating();
            } catch (const core::TerminationRequested&) {
                ++throws;
            }
        }
        _exit(throws);
    };
    EXPECT_EXIT(child(), testing::ExitedWithCode(3), "");
}

// The tests below run in the test process itself and raise no termination signal.
TEST(SignalSetupTest, InstallingTwiceKeepsOneWakePipe) {
    platform::installSignalHandlers();
    const int descriptor = platform::signalWakeDescriptor();
    platform::installSignalHandlers();
    EXPECT_EQ(platform::signalWakeDescriptor(), descriptor);
    // Without this, two equal failure values such as -1 would satisfy the comparison above.
    ASSERT_GE(descriptor, 0);
    EXPECT_NO_THROW(platform::throwIfTerminating());
}

TEST(SignalSetupTest, WakePipeIsNonBlockingAndClosedOnExec) {
    platform::installSignalHandlers();
    const int readEnd = platform::signalWakeDescriptor();
    EXPECT_TRUE(::fcntl(readEnd, F_GETFL) & O_NONBLOCK);
    EXPECT_TRUE(::fcntl(readEnd, F_GETFD) & FD_CLOEXEC);
    // The write end is only reachable through a handler: a burst of resizes, far more than the
    // pipe holds, must neither block the handler nor lose the wake-up.
    for (int i = 0; i < 100000; ++i) std::raise(SIGWINCH);
    EXPECT_TRUE(wakeReadable());
    // One drain has to empty the pipe, however many resizes filled it.
    platform::drainSignalWake();
    EXPECT_FALSE(wakeReadable());
    // The resize record is separate from the pipe and survives the drain.
    EXPECT_TRUE(platform::takeResizeSignal());
}

TEST(SignalSetupTest, ResizeIsTakenOnceAndWakesTheWait) {
    platform::installSignalHandlers();
    // Clears whatever earlier tests left in the pipe and the resize record, so that the wake-up
    // below can only come from this test's signal.
    platform::drainSignalWake();
    (void)platform::takeResizeSignal();
    EXPECT_FALSE(wakeReadable());

    ASSERT_EQ(::kill(::getpid(), SIGWINCH), 0);
    EXPECT_TRUE(wakeReadable());
    EXPECT_TRUE(platform::takeResizeSignal());
    EXPECT_FALSE(platform::takeResizeSignal());
    platform::drainSignalWake();
    EXPECT_FALSE(wakeReadable());
    EXPECT_NO_THROW(platform::throwIfTerminating());
}

// The later of a stop and a continue counts, and each is taken once.
TEST(SignalSetupTest, JobControlSignalsTheLaterCounts) {
    using platform::JobSignal;
    platform::installSignalHandlers();
    const struct {
        std::initializer_list<int> sent;
        JobSignal taken;
    } cases[] = {
        {{SIGTSTP}, JobSignal::stop},
        {{SIGCONT}, JobSignal::resume},
        {{SIGTSTP, SIGCONT}, JobSignal::resume},
        {{SIGCONT, SIGTSTP}, JobSignal::stop},
    };
    // Without the installed handler, SIGTSTP would stop the test process itself.
    for (const auto& c : cases) {
        for (const int signalNumber : c.sent) std::raise(signalNumber);
        EXPECT_TRUE(platform::terminalSignalWaiting());
        EXPECT_EQ(platform::takeJobSignal(), c.taken);
        EXPECT_EQ(platform::takeJobSignal(), JobSignal::none);
    }
    platform::drainSignalWake();
}

TEST(SignalSetupTest, AWriteBeyondTheFileSizeLimitFailsInsteadOfKilling) {
    auto child = [] {
        platform::installSignalHandlers();
        // Both the soft and the hard limit become 10 bytes. An unprivileged process cannot raise
        // its hard limit again, hence the child.
        const rlimit limit{10, 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        char name[] = "/tmp/signals-test-XXXXXX";
        const int file = ::mkstemp(name);
        ::unlink(name);
        // Only 10 of the 13 bytes fit, so this write is cut short and succeeds. The next one
        // starts at the limit, where the kernel sends SIGXFSZ, deadly by default, and fails the
        // write with EFBIG.
        const ssize_t first = ::write(file, "0123456789abc", 13);
        errno = 0;
        const ssize_t second = ::write(file, "d", 1);
        _exit(first == 10 && second == -1 && errno == EFBIG ? 0 : 1);
    };
    EXPECT_EXIT(child(), testing::ExitedWithCode(0), "");
}

TEST(SignalSetupTest, BrokenPipeIsAWriteErrorNotADeath) {
    // With the read end closed, the write raises SIGPIPE, whose default action would end the test
    // process before errno could be checked.
    platform::installSignalHandlers();
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    errno = 0;
    EXPECT_EQ(::write(ends[1], "x", 1), -1);
    EXPECT_EQ(errno, EPIPE);
    ::close(ends[1]);
}

}  // namespace
