// The signal handlers and their self-pipe. A handler only stores the signal and writes one byte
// to the pipe: both are async-signal-safe, and everything else happens in ordinary code.
#include "platform/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace platform {

namespace {

// A handler may only touch lock-free atomics.
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

std::atomic<int> terminationSignal{0};
std::atomic<bool> resizePending{false};
int wakeReadEnd = -1;
int wakeWriteEnd = -1;

constexpr int terminationSignals[] = {SIGQUIT, SIGINT, SIGTERM, SIGHUP};

// A full pipe already holds a wake-up, so a failed write loses nothing.
void wake() {
    const int savedErrno = errno;
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(wakeWriteEnd, &byte, 1);
    errno = savedErrno;
}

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

}  // namespace

void installSignalHandlers() {
    static const bool installed = [] {
        createWakePipe();
        // No SA_RESTART: a termination signal should cut a blocking call short, so the caller
        // reaches its next check soon. A resize may restart whatever it interrupted.
        for (const int signalNumber : terminationSignals) {
            installHandler(signalNumber, onTerminationSignal, 0);
        }
        installHandler(SIGWINCH, onResizeSignal, SA_RESTART);
        installHandler(SIGPIPE, SIG_IGN, 0);
        return true;
    }();
    (void)installed;
}

void throwIfTerminating() {
    const int signalNumber = terminationSignal.load(std::memory_order_relaxed);
    if (signalNumber != 0) throw TerminationRequested{signalNumber};
}

bool takeResizeSignal() { return resizePending.exchange(false); }

int signalWakeDescriptor() { return wakeReadEnd; }

void drainSignalWake() {
    if (wakeReadEnd < 0) return;
    char bytes[64];
    while (::read(wakeReadEnd, bytes, sizeof bytes) > 0) {}
}

}  // namespace platform
