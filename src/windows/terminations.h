// Terminations asked for from outside, and crashes. A control event or the quit key only
// records the exit status and wakes the console's waits, for ordinary code to give the console
// back on the way out; only a crash gives it back from inside its handler.
#pragma once

#include <windows.h>

#include <string_view>

#include "core/exit_status.h"
#include "windows/console_state.h"

namespace windows {

// The exit statuses are those of the Linux program for the same cause: the status of the signal
// it would have met there, by that signal's number. SIGHUP: the window closed, or log-off;
// SIGINT: Ctrl-C as an event (from outside); SIGQUIT: Ctrl-Break, or the quit key Ctrl-\ ;
// SIGTERM: the system shutting down; SIGPIPE: standard output a pipe nobody reads.
inline constexpr int hangUpStatus = core::signalStatus(1);
inline constexpr int interruptStatus = core::signalStatus(2);
inline constexpr int quitStatus = core::signalStatus(3);
inline constexpr int shutDownStatus = core::signalStatus(15);
inline constexpr int readerGoneStatus = core::signalStatus(13);

// The exit status a console control event ends the run with; 0 for none.
int terminationStatusOf(DWORD controlEvent);

// Installs the control handler, the crash filter and the abort handler (once).
void installTerminationHandlers();

// Records a termination with `exitStatus` (the first one counts) and wakes every wait on
// terminationEvent(); where cancelWritesOnTermination() named a thread that is in a write,
// cancels it and returns once the thread has left it. Safe from any thread.
void requestTermination(int exitStatus) noexcept;

// Throws core::TerminationRequested with the recorded status once a termination is requested.
// Cheap: one atomic load.
void throwIfTerminating();

// Signalled, and left so, once a termination is requested.
HANDLE terminationEvent();

// For a program whose writes may wait on a reader that takes nothing (standard output into a
// full pipe): from now on a termination requested from another thread cancels the write of the
// calling thread that waits, and in that thread writeAll() ends with core::TerminationRequested
// rather than begin a write once one is requested. Once, from the thread that writes.
void cancelWritesOnTermination();

// For writeAll(), around each write request: true when the write may begin, marked as one a
// termination may cancel when it is the thread's that cancelWritesOnTermination() named; false
// there, and nothing marked, once a termination is requested. Every other thread may write.
bool beginCancellableWrite() noexcept;
void endCancellableWrite() noexcept;

// On a crash (an exception no code handles, or abort): writes `closingBytes` to `stream` and
// gives the console of `input` and `output` the state `saved`, then lets the crash take its
// course. Everything is copied; a later call replaces it.
void restoreConsoleOnCrash(HANDLE input, HANDLE output, HANDLE stream, const ConsoleState& saved,
                           std::string_view closingBytes);

// After the console has been given back: a crash leaves it alone.
void forgetConsoleOnCrash();

}  // namespace windows
