// The signal handlers and their self-pipe. A handler only stores the signal and writes one byte
// to the pipe: both are async-signal-safe, and everything else happens in ordinary code. The
// crash handler is the exception: it uses only write, poll, tcsetattr, sigaction and raise, all
// async-signal-safe, on data prepared before the crash.
#include "platform/signals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "core/termination.h"

namespace platform {

namespace {

// A handler may only touch lock-free atomics.
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<JobSignal>::is_always_lock_free);

std::atomic<int> terminationSignal{0};
std::atomic<bool> resizePending{false};
std::atomic<JobSignal> jobSignal{JobSignal::none};
int wakeReadEnd = -1;
int wakeWriteEnd = -1;

// Every signal whose default action ends the process and that the program can leave in order:
// all but SIGKILL, SIGPIPE and SIGXFSZ (ignored, so the write fails instead) and the crash
// signals below. The real-time signals end the process by default too; they are added at
// installation, since their range is known only at run time.
constexpr int terminationSignals[] = {
    SIGQUIT,   SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

// Signals that come from a fault of the program itself (or are sent to look like one): nothing
// but the handler can be trusted after them. SIGSYS is what a forbidden system call gets.
constexpr int crashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

// What the crash handler gives back, prepared in ordinary code.
struct CrashRestore {
    int terminal = -1;
    termios modes{};
    char bytes[256]{};
    std::size_t byteCount = 0;
};
CrashRestore crashRestore;
std::atomic<bool> crashRestoreReady{false};

// Big enough for the handler's few calls whatever SIGSTKSZ says; static, so it exists before
// any allocation could fail.
alignas(16) char crashStack[64 * 1024];

// A full pipe already holds a wake-up, so a failed write loses nothing.
void wake() {
    const int savedErrno = errno;
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(wakeWriteEnd, &byte, 1);
    errno = savedErrno;
}

// The status a shell shows for a process its signal ended.
constexpr int terminationStatus(int signalNumber) { return 128 + signalNumber; }

// Only the first termination signal counts: it decides the exit status.
extern "C" void onTerminationSignal(int signalNumber) {
    int expected = 0;
    terminationSignal.compare_exchange_strong(expected, signalNumber);
    wake();
}

extern "C" void onResizeSignal(int) {
    resizePending.store(true);
    wake();
}

extern "C" void onStopSignal(int) {
    jobSignal.store(JobSignal::stop);
    wake();
}

extern "C" void onContinueSignal(int) {
    jobSignal.store(JobSignal::resume);
    wake();
}

// Sends what it can within a short wait: a terminal that has stopped reading must not keep the
// crashed process from ending.
void writeWithinShortWait(int descriptor, const char* bytes, std::size_t count) {
    constexpr int waitMs = 200;
    while (count > 0) {
        const ssize_t taken = ::write(descriptor, bytes, count);
        if (taken > 0) {
            bytes += taken;
            count -= static_cast<std::size_t>(taken);
            continue;
        }
        if (taken < 0 && errno == EINTR) continue;
        if (taken < 0 && errno != EAGAIN) return;
        pollfd wait{descriptor, POLLOUT, 0};
        if (::poll(&wait, 1, waitMs) <= 0) return;
    }
}

extern "C" void onCrashSignal(int signalNumber) {
    if (crashRestoreReady.exchange(false)) {
        writeWithinShortWait(crashRestore.terminal, crashRestore.bytes, crashRestore.byteCount);
        (void)::tcsetattr(crashRestore.terminal, TCSANOW, &crashRestore.modes);
    }
    // Blocked while this handler runs, the raised signal is delivered with its default action
    // as the handler returns; a fault that recurs on return meets the default action as well.
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    ::sigaction(signalNumber, &defaultAction, nullptr);
    ::raise(signalNumber);
}

void installHandler(int signalNumber, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signalNumber, &action, nullptr);
}

void createWakePipe() {
    int ends[2];
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) return;  // no wake-ups; checks still work
    wakeReadEnd = ends[0];
    wakeWriteEnd = ends[1];
}

void installCrashHandlers() {
    stack_t stack{};
    stack.ss_sp = crashStack;
    stack.ss_size = sizeof crashStack;
    const bool ownStack = ::sigaltstack(&stack, nullptr) == 0;
    for (const int signalNumber : crashSignals) {
        installHandler(signalNumber, onCrashSignal, ownStack ? SA_ONSTACK : 0);
    }
}

}  // namespace

void installSignalHandlers() {
    static const bool installed = [] {
        createWakePipe();
        // No SA_RESTART: a termination signal should cut a blocking call short, so the caller
        // reaches its next check soon. The others may restart whatever they interrupted.
        for (const int signalNumber : terminationSignals) {
            installHandler(signalNumber, onTerminationSignal, 0);
        }
        for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) {
            installHandler(signalNumber, onTerminationSignal, 0);
        }
        installHandler(SIGWINCH, onResizeSignal, SA_RESTART);
        installHandler(SIGTSTP, onStopSignal, SA_RESTART);
        installHandler(SIGCONT, onContinueSignal, SA_RESTART);
        installHandler(SIGPIPE, SIG_IGN, 0);
        installHandler(SIGXFSZ, SIG_IGN, 0);
        installCrashHandlers();
        return true;
    }();
    (void)installed;
}

void throwIfTerminating() {
    const int signalNumber = terminationSignal.load(std::memory_order_relaxed);
    if (signalNumber != 0) throw core::TerminationRequested{terminationStatus(signalNumber)};
}

void throwHangUp() { throw core::TerminationRequested{terminationStatus(SIGHUP)}; }

bool takeResizeSignal() { return resizePending.exchange(false); }

JobSignal takeJobSignal() { return jobSignal.exchange(JobSignal::none); }

bool terminalSignalWaiting() { return resizePending.load() || jobSignal.load() != JobSignal::none; }

int signalWakeDescriptor() { return wakeReadEnd; }

void drainSignalWake() {
    if (wakeReadEnd < 0) return;
    char bytes[64];
    while (::read(wakeReadEnd, bytes, sizeof bytes) > 0) {}
}

void restoreTerminalOnCrash(int terminal, const termios& saved, std::string_view screenRestore) {
    crashRestoreReady.store(false);
    crashRestore.terminal = terminal;
    crashRestore.modes = saved;
    crashRestore.byteCount = std::min(screenRestore.size(), sizeof crashRestore.bytes);
    std::memcpy(crashRestore.bytes, screenRestore.data(), crashRestore.byteCount);
    crashRestoreReady.store(true);
}

void forgetTerminalOnCrash() { crashRestoreReady.store(false); }

}  // namespace platform
