#include "linux/signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include "core/termination.h"

namespace {

bool wakeReadable() {
    pollfd wait{platform::signalWakeDescriptor(), POLLIN, 0};
    return ::poll(&wait, 1, 0) == 1;
}

// The exit code of a child that installs the handlers, raises `signals` in order and reports the
// exit status TerminationRequested carried (0 when nothing was thrown).
[[noreturn]] void raiseAndReport(std::initializer_list<int> signals) {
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
    platform::drainSignalWake();
    EXPECT_FALSE(wakeReadable());
    EXPECT_TRUE(platform::takeResizeSignal());
}

TEST(SignalSetupTest, ResizeIsTakenOnceAndWakesTheWait) {
    platform::installSignalHandlers();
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

// The job-control signal taken, waiting up to a few seconds for the stop watcher to report one.
platform::JobSignal jobSignalWithin(int tries) {
    for (int k = 0; k < tries; ++k) {
        pollfd wait{platform::signalWakeDescriptor(), POLLIN, 0};
        (void)::poll(&wait, 1, 100);
        platform::drainSignalWake();
        if (const auto taken = platform::takeJobSignal(); taken != platform::JobSignal::none) {
            return taken;
        }
    }
    return platform::JobSignal::none;
}

// The later of a stop and a continue counts, each taken once; a stop is taken only while its
// SIGTSTP is pending, which a later SIGCONT discards. Sent to the process, as from outside.
TEST(SignalSetupTest, JobControlSignalsTheLaterCounts) {
    using platform::JobSignal;
    platform::installSignalHandlers();
    const struct {
        std::initializer_list<int> sent;
        JobSignal taken;
    } cases[] = {
        {{SIGTSTP}, JobSignal::stop},
        {{SIGCONT}, JobSignal::resume},
        {{SIGCONT, SIGTSTP}, JobSignal::stop},
    };
    for (const auto& c : cases) {
        for (const int signalNumber : c.sent) ::kill(::getpid(), signalNumber);
        EXPECT_EQ(jobSignalWithin(50), c.taken);
        platform::discardStopRequest();
        EXPECT_EQ(platform::takeJobSignal(), JobSignal::none);
    }
    // The continue discards the stop, whenever the watcher reports it.
    ::kill(::getpid(), SIGTSTP);
    ::kill(::getpid(), SIGCONT);
    for (int take = 0; take < 2; ++take) EXPECT_NE(jobSignalWithin(5), JobSignal::stop);
}

// The stop as the program makes it, in stop_probe: `job` or its own session, the signals sent
// after the stop request, and whether it stops.
struct StopCase {
    const char* name;
    const char* where;
    std::vector<const char*> afterRequest;
    bool stops;
};

// Whether the probe stopped before it ended with status 0; each stop is continued at once.
testing::AssertionResult endsAfterStopping(pid_t child, bool& stopped) {
    stopped = false;
    for (;;) {
        int status = 0;
        if (::waitpid(child, &status, WUNTRACED) < 0) {
            if (errno == EINTR) continue;
            return testing::AssertionFailure() << "waitpid: " << std::strerror(errno);
        }
        if (WIFSTOPPED(status)) {
            stopped = true;
            ::kill(child, SIGCONT);
            continue;
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "ended with status " << status;
    }
}

TEST(StopTest, StopsUnlessContinuedSinceTheRequestOrTheStopIsVoid) {
    const StopCase cases[] = {
        {"a job, no continue since the request", "job", {}, true},
        {"a job continued after the request", "job", {"CONT"}, false},
        {"a job continued, then asked again", "job", {"CONT", "TSTP"}, true},
        {"a session leader's group, orphaned", "session", {}, false},
    };
    for (const StopCase& c : cases) {
        std::vector<const char*> arguments = {STOP_PROBE, c.where};
        arguments.insert(arguments.end(), c.afterRequest.begin(), c.afterRequest.end());
        arguments.push_back(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::execv(STOP_PROBE, const_cast<char* const*>(arguments.data()));
            _exit(127);
        }
        bool stopped = false;
        ASSERT_TRUE(endsAfterStopping(child, stopped)) << c.name;
        EXPECT_EQ(stopped, c.stops) << c.name;
    }
}

TEST(SignalSetupTest, AWriteBeyondTheFileSizeLimitFailsInsteadOfKilling) {
    auto child = [] {
        platform::installSignalHandlers();
        const rlimit limit{10, 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        char name[] = "/tmp/signals-test-XXXXXX";
        const int file = ::mkstemp(name);
        ::unlink(name);
        const ssize_t first = ::write(file, "0123456789abc", 13);
        errno = 0;
        const ssize_t second = ::write(file, "d", 1);
        _exit(first == 10 && second == -1 && errno == EFBIG ? 0 : 1);
    };
    EXPECT_EXIT(child(), testing::ExitedWithCode(0), "");
}

TEST(SignalSetupTest, BrokenPipeIsAWriteErrorNotADeath) {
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
