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
// a SIGTSTP not yet acted on cancels the stop.
enum class JobSignal : int { none, stop, resume };

// The job-control signal waiting, once.
JobSignal takeJobSignal();

// True while a resize or a job-control signal waits to be taken.
bool terminalSignalWaiting();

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
