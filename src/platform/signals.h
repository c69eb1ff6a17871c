// Termination and resize signals. Handlers only record the signal and wake the key wait through
// a self-pipe; the program acts on them at its next check, so the terminal is always restored by
// ordinary code on the way out.
#pragma once

namespace platform {

// Thrown by a check when SIGQUIT, SIGINT, SIGTERM or SIGHUP has arrived; main restores the
// terminal and exits with 128 + signalNumber.
struct TerminationRequested {
    int signalNumber;
};

// Installs the handlers (once) and ignores SIGPIPE, so a broken pipe is an error of its write.
void installSignalHandlers();

// Throws TerminationRequested if a termination signal has arrived. Cheap: one atomic load.
void throwIfTerminating();

// True once after SIGWINCH.
bool takeResizeSignal();

// A descriptor that becomes readable when any handled signal arrives (the self-pipe), for poll().
int signalWakeDescriptor();

// Empties the self-pipe after a wake-up.
void drainSignalWake();

}  // namespace platform
