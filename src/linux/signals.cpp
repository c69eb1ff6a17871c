// The signal handlers and their self-pipe. A handler only stores the signal and writes one byte
// to the pipe: both are async-signal-safe, and everything else happens in ordinary code. The
// crash handler is the exception: it uses only write, poll, tcsetattr, sigaction and raise, all
// async-signal-safe, on data prepared before the crash. SIGTSTP has no handler at all: it stays
// pending, and a thread of its own tells the program that it came (see watchStopSignals).
#include "linux/signals.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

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
// The thread that installed the handlers, whose waits a stop cuts short.
pthread_t mainThread;
// Cleared for a program that leaves job control to the shell: the watcher then ends.
std::atomic<bool> stopsWatched{false};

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

extern "C" void onContinueSignal(int) {
    jobSignal.store(JobSignal::resume);
    wake();
}

// Only there to cut a blocked request short: the stop watcher sends it to the main thread.
extern "C" void onInterruption(int) {}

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

sigset_t stopSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    return set;
}

bool stopSignalPending() {
    sigset_t pending;
    return ::sigpending(&pending) == 0 && sigismember(&pending, SIGTSTP) == 1;
}

// A stop that the program asks the kernel for itself, by raising a stop signal, would leave a
// window: the kernel discards every pending SIGCONT when a stop signal is generated, so a
// continue sent just before would be lost, and the stop would wait for it. Instead the sender's
// own SIGTSTP stays pending, blocked in every thread, with its default action, until the program
// stops on it by unblocking it; the kernel discards a pending stop signal when a SIGCONT is
// generated, so a continue at any moment after the stop request cancels it. This thread, which
// blocks every signal, learns of each SIGTSTP that comes from a signalfd (edge-triggered: once
// a signal) and wakes the main thread: the self-pipe for its key wait, SIGURG for a blocked
// request.
//
// One SIGURG is not enough: it may land just before the main thread enters a request that then
// blocks (an open or a write on a FIFO without a reader), and further SIGTSTPs merge into the
// pending one without a new event. So while a stop waits untaken, SIGURG comes again every
// 10 ms: short beside the time a person takes to see that nothing stopped, long beside the few
// microseconds a wake-up costs. Nothing is sent once the stop is taken or a SIGCONT cancelled it.
void watchStopSignals(int events) {
    constexpr int repeatMs = 10;
    bool stopUntaken = false;
    for (;;) {
        epoll_event event{};
        const int ready = ::epoll_wait(events, &event, 1, stopUntaken ? repeatMs : -1);
        if ((ready < 0 && errno != EINTR) || !stopsWatched.load()) return;
        if (ready == 1) {
            jobSignal.store(JobSignal::stop);
            wake();
        }
        stopUntaken = jobSignal.load() == JobSignal::stop && stopSignalPending();
        if (stopUntaken) ::pthread_kill(mainThread, SIGURG);
    }
}

// False when the system refuses a part; SIGTSTP then keeps its default action, unblocked. The
// two descriptors live as long as the thread, to the end of the process.
bool startStopWatcher() {
    const sigset_t stopSignal = stopSignalSet();
    const int stops = ::signalfd(-1, &stopSignal, SFD_CLOEXEC | SFD_NONBLOCK);
    const int events = ::epoll_create1(EPOLL_CLOEXEC);
    epoll_event interest{};
    interest.events = EPOLLIN | EPOLLET;
    if (stops < 0 || events < 0 || ::epoll_ctl(events, EPOLL_CTL_ADD, stops, &interest) != 0) {
        for (const int descriptor : {stops, events}) {
            if (descriptor >= 0) ::close(descriptor);
        }
        return false;
    }
    // Every signal blocked while the thread starts, so that it inherits them all blocked.
    sigset_t all;
    sigfillset(&all);
    sigset_t previous;
    ::pthread_sigmask(SIG_BLOCK, &all, &previous);
    bool started = true;
    try {
        std::thread(watchStopSignals, events).detach();
    } catch (const std::system_error&) {
        started = false;
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return started;
}

// Blocked first, so that a SIGTSTP arriving meanwhile waits; every thread started from here on
// inherits the mask. The default action even where the parent had the signal ignored, as the
// stop is the user's to ask for.
void watchForStops() {
    const sigset_t stopSignal = stopSignalSet();
    ::pthread_sigmask(SIG_BLOCK, &stopSignal, nullptr);
    installHandler(SIGTSTP, SIG_DFL, 0);
    stopsWatched.store(true);
    if (!startStopWatcher()) leaveStopsToTheKernel();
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
        // No SA_RESTART: a termination or job-control signal should cut a blocking call short,
        // so the caller reaches its next check soon. A resize may restart what it interrupted.
        for (const int signalNumber : terminationSignals) {
            installHandler(signalNumber, onTerminationSignal, 0);
        }
        for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) {
            installHandler(signalNumber, onTerminationSignal, 0);
        }
        installHandler(SIGWINCH, onResizeSignal, SA_RESTART);
        installHandler(SIGCONT, onContinueSignal, 0);
        installHandler(SIGURG, onInterruption, 0);
        installHandler(SIGPIPE, SIG_IGN, 0);
        installHandler(SIGXFSZ, SIG_IGN, 0);
        installCrashHandlers();
        mainThread = ::pthread_self();
        watchForStops();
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

// A SIGTSTP still pending has had no continue since it came: the kernel would have discarded it.
JobSignal takeJobSignal() {
    const JobSignal taken = jobSignal.exchange(JobSignal::none);
    if (taken == JobSignal::none) return taken;
    if (stopSignalPending()) return JobSignal::stop;
    return taken == JobSignal::resume ? taken : JobSignal::none;
}

bool jobSignalWaiting() { return jobSignal.load() != JobSignal::none; }

bool terminalSignalWaiting() { return resizePending.load() || jobSignalWaiting(); }

bool stopWouldBeVoid() { return ::getpgrp() == ::getsid(0); }

void stopUnlessContinued() {
    const sigset_t stopSignal = stopSignalSet();
    ::pthread_sigmask(SIG_UNBLOCK, &stopSignal, nullptr);
    ::pthread_sigmask(SIG_BLOCK, &stopSignal, nullptr);
}

void leaveStopsToTheKernel() {
    stopsWatched.store(false);
    const sigset_t stopSignal = stopSignalSet();
    ::pthread_sigmask(SIG_UNBLOCK, &stopSignal, nullptr);
}

void discardStopRequest() {
    const sigset_t stopSignal = stopSignalSet();
    const timespec noWait{};
    while (::sigtimedwait(&stopSignal, nullptr, &noWait) == SIGTSTP) {}
}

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
