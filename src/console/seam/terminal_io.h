// The seam between the console and the user's terminal: the console renders into it and reads
// key bytes from it. The platform implements it (linux/tty.h); tests use a fake.
#pragma once

#include <cstddef>
#include <string_view>

namespace console {

struct TerminalSize {
    int rows = 0;
    int columns = 0;
};

class TerminalIo {
public:
    virtual ~TerminalIo() = default;

    // Sends all of the bytes, in one write request where the device takes them at once.
    virtual void write(std::string_view bytes) = 0;

    // Reads the key bytes waiting now into `buffer`; when none wait, waits up to `timeoutMs`
    // (0: not at all, -1: until a byte or a signal arrives) for the first. Returns the count,
    // 0 when the wait ended without input.
    virtual std::size_t read(char* buffer, std::size_t capacity, int timeoutMs) = 0;

    virtual TerminalSize size() = 0;

    // True once after the terminal has changed size.
    virtual bool takeResize() = 0;

    // Gives the terminal back as it was found: sends `closingBytes`, waiting only a short time
    // for a terminal that has stopped reading, then restores the modes found at start. Later
    // calls do nothing until takeBack().
    virtual void giveBack(std::string_view closingBytes) noexcept = 0;

    // Takes raw key input again after giveBack() or after someone else changed the modes; keys
    // typed meanwhile are kept.
    virtual void takeBack() = 0;

    // A stop asked for from outside, or a continue after a stop the program could not see. A
    // stop that the system could not carry out is none.
    enum class JobControl { none, stopRequested, continued };
    virtual JobControl takeJobControl() = 0;

    // Stops the process until it is continued, then takes the terminal back; when a continue
    // has come since the stop was asked for, it takes the terminal back without stopping. The
    // caller has given the terminal back before.
    virtual void stopUntilContinued() = 0;

    // Ends the run with core::TerminationRequested once a termination has been asked for from
    // outside; the destructors on the way give the terminal back.
    virtual void checkTermination() = 0;

    // The terminal announced 24-bit colour.
    virtual bool trueColour() const = 0;
};

}  // namespace console
