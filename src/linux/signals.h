// Termination, job-control and resize signals, and the crash signals. Handlers only record the
// signal and wake the key wait through a self-pipe; the program acts on them at its next check,
// so the terminal is restored by ordinary code on the way out. Only a crash, after which no
// ordinary code can be trusted, restores the terminal from inside its handler.
#pragma once

#include <string_view>

struct termios;

namespace platform {

// Installs the handlers (once), ignores SIGPIPE, so a broken pipe is an error of its write, and
// SIGXFSZ, so a write beyond the file-size limit fails with EFBIG.
void installSignalHandlers();

// Throws core::TerminationRequested with the exit status 128 + the signal number once a
// termination signal has arrived (SIGQUIT, SIGINT, SIGTERM, SIGHUP and every other signal whose
// default is to end the process, see signals.cpp). Cheap: one atomic load.
void throwIfTerminating();

// The same for a terminal that has hung up, as its SIGHUP would end the run.
[[noreturn]] void throwHangUp();

// True once after SIGWINCH.
bool takeResizeSignal();

// Job control from outside: SIGTSTP asks for a stop (Ctrl-Z typed is an ordinary key), SIGCONT
// says the process runs again, whoever stopped it. The later of the two counts: a SIGCONT after
// a SIGTSTP not yet acted on cancels the stop. Either cuts a blocked system call short (in the
// thread that installed the handlers), so that a request waiting for a FIFO or a device can give
// way to it; a stop does so again every few milliseconds until it is taken, so that a call that
// began just after it is cut short as well.
enum class JobSignal : int { none, stop, resume };

// The job-control signal waiting, once. A stop is taken only while its SIGTSTP is still pending,
// that is while no SIGCONT has come since.
JobSignal takeJobSignal();

// True while a job-control signal waits to be taken.
bool jobSignalWaiting();

// True while a resize or a job-control signal waits to be taken.
bool terminalSignalWaiting();

// True where SIGTSTP's default action cannot stop the process: in the process group of its
// session's leader, which is orphaned, since the leader's parent is in another session and no
// job-control shell could ever continue it (the kernel then discards the signal).
bool stopWouldBeVoid();

// Stops the process on the pending SIGTSTP, by its default action; returns once it is continued,
// or at once when there is nothing to stop on any more (a SIGCONT came, or the stop was void).
// Called from the thread that installed the handlers.
void stopUnlessContinued();

// Drops a pending SIGTSTP without stopping, where a stop would be void.
void discardStopRequest();

// For a program that leaves job control to the shell: SIGTSTP no longer blocked in the calling
// thread (nor in the threads it starts from then on) and no longer watched, so that its default
// action stops the process at once.
void leaveStopsToTheKernel();

// A descriptor that becomes readable when any handled signal arrives (the self-pipe), for poll().
int signalWakeDescriptor();

// Empties the self-pipe after a wake-up.
void drainSignalWake();

// On SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP and SIGSYS: writes `screenRestore` to
// `terminal` and gives the terminal on `terminal` the modes `saved`, then lets the signal take
// its default action (a core dump, and the status naming the signal). The handler runs on a
// stack of its own, so a stack overflow is caught too. Both are copied; a later call replaces
// them.
void restoreTerminalOnCrash(int terminal, const termios& saved, std::string_view screenRestore);

// After the terminal has been given back: a crash leaves it alone.
void forgetTerminalOnCrash();

}  // namespace platform
