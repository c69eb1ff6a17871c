#include "windows/terminations.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>

#include "core/termination.h"

namespace windows {

namespace {

std::atomic<int> terminationStatus{0};

// The thread whose writes a termination cancels, once named, and whether it is in a write.
std::atomic<HANDLE> writerThread{nullptr};
std::atomic<DWORD> writerThreadId{0};
std::atomic<bool> writerWriting{false};

// What the crash handlers give back, prepared in ordinary code.
struct CrashRestore {
    HANDLE input = INVALID_HANDLE_VALUE;
    HANDLE output = INVALID_HANDLE_VALUE;
    HANDLE stream = INVALID_HANDLE_VALUE;
    ConsoleState saved{};
    char bytes[256]{};
    DWORD byteCount = 0;
};
CrashRestore crashRestore;
constexpr ULONG crashStackReserve = 64 * 1024;
std::atomic<bool> crashRestoreReady{false};
LPTOP_LEVEL_EXCEPTION_FILTER earlierFilter = nullptr;

void giveBackOnCrash() noexcept {
    if (!crashRestoreReady.exchange(false)) return;
    DWORD written = 0;
    (void)::WriteFile(crashRestore.stream, crashRestore.bytes, crashRestore.byteCount, &written,
                      nullptr);
    restoreConsoleState(crashRestore.input, crashRestore.output, crashRestore.saved);
}

// Windows runs a control handler on a thread of its own. After the window is closed, the user
// logged off or the system began to shut down, the process ends as soon as the handler returns,
// so it waits until the program has ended on its own (within the few seconds the system allows).
BOOL WINAPI onControlEvent(DWORD controlEvent) {
    const int status = terminationStatusOf(controlEvent);
    if (status == 0) return FALSE;
    requestTermination(status);
    if (controlEvent != CTRL_C_EVENT && controlEvent != CTRL_BREAK_EVENT) ::Sleep(INFINITE);
    return TRUE;
}

// The earlier filter is the C runtime's, which turns some exceptions into its signals.
LONG WINAPI onUnhandledException(EXCEPTION_POINTERS* exception) {
    giveBackOnCrash();
    return earlierFilter != nullptr ? earlierFilter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

// The C runtime ends the process after this handler returns.
extern "C" void onAbort(int) { giveBackOnCrash(); }

bool isWriterThread() { return writerThreadId.load() == ::GetCurrentThreadId(); }

// The writer marks its write before it reads the status, and a termination is recorded before
// this reads the mark: either the writer sees the termination and does not begin, or this sees
// the write and cancels it until the writer has left it. A cancel that comes before the writer's
// wait begins finds nothing to cancel, hence the repetition.
void cancelTheWritersWait() {
    const HANDLE thread = writerThread.load();
    if (thread == nullptr || isWriterThread()) return;
    while (writerWriting.load()) {
        (void)::CancelSynchronousIo(thread);
        ::Sleep(10);
    }
}

}  // namespace

int terminationStatusOf(DWORD controlEvent) {
    switch (controlEvent) {
        case CTRL_C_EVENT: return interruptStatus;
        case CTRL_BREAK_EVENT: return quitStatus;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT: return hangUpStatus;
        case CTRL_SHUTDOWN_EVENT: return shutDownStatus;
        default: return 0;
    }
}

void installTerminationHandlers() {
    static const bool installed = [] {
        (void)terminationEvent();
        ::SetConsoleCtrlHandler(onControlEvent, TRUE);
        // A stack overflow leaves the filter only what this keeps back: enough for it to give
        // the console back (a margin, not a measure), as the alternate stack does on Linux.
        ULONG keptForTheFilter = crashStackReserve;
        (void)::SetThreadStackGuarantee(&keptForTheFilter);
        earlierFilter = ::SetUnhandledExceptionFilter(onUnhandledException);
        std::signal(SIGABRT, onAbort);
        return true;
    }();
    (void)installed;
}

void requestTermination(int exitStatus) noexcept {
    int expected = 0;
    terminationStatus.compare_exchange_strong(expected, exitStatus);
    ::SetEvent(terminationEvent());
    cancelTheWritersWait();
}

void throwIfTerminating() {
    const int status = terminationStatus.load(std::memory_order_relaxed);
    if (status != 0) throw core::TerminationRequested{status};
}

HANDLE terminationEvent() {
    static const HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return event;
}

// CancelSynchronousIo asks for THREAD_TERMINATE on the thread's handle.
void cancelWritesOnTermination() {
    static const bool named = [] {
        HANDLE thread = nullptr;
        if (!::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(), ::GetCurrentProcess(),
                               &thread, THREAD_TERMINATE, FALSE, 0)) {
            return false;
        }
        writerThread.store(thread);
        writerThreadId.store(::GetCurrentThreadId());
        return true;
    }();
    (void)named;
}

bool beginCancellableWrite() noexcept {
    if (!isWriterThread()) return true;
    writerWriting.store(true);
    if (terminationStatus.load() == 0) return true;
    writerWriting.store(false);
    return false;
}

void endCancellableWrite() noexcept {
    if (isWriterThread()) writerWriting.store(false);
}

void restoreConsoleOnCrash(HANDLE input, HANDLE output, HANDLE stream, const ConsoleState& saved,
                           std::string_view closingBytes) {
    crashRestoreReady.store(false);
    crashRestore.input = input;
    crashRestore.output = output;
    crashRestore.stream = stream;
    crashRestore.saved = saved;
    crashRestore.byteCount =
        static_cast<DWORD>(std::min(closingBytes.size(), sizeof crashRestore.bytes));
    std::memcpy(crashRestore.bytes, closingBytes.data(), crashRestore.byteCount);
    crashRestoreReady.store(true);
}

void forgetConsoleOnCrash() { crashRestoreReady.store(false); }

}  // namespace windows
