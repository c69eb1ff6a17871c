// The user's terminal as the program holds it: its modes saved and switched to raw key input at
// start, given back and taken again around a stop, and the byte-level write, read, size and
// resize behind the console's TerminalIo seam.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "console/seam/terminal_io.h"
#include "linux/files.h"

struct termios;

namespace platform {

class Tty final : public console::TerminalIo {
public:
    // Null when standard input or standard output is not a terminal, or the terminal refuses
    // raw input; `refusal` then says which in a few words. Otherwise the terminal's modes are
    // saved and raw input taken at once, keeping any keys typed ahead.
    static std::unique_ptr<Tty> open(std::string_view* refusal = nullptr);

    ~Tty() override;
    Tty(const Tty&) = delete;
    Tty& operator=(const Tty&) = delete;

    // Gives the terminal its saved modes back; later calls do nothing. Typed-ahead keys stay.
    void restore() noexcept { giveBack({}); }

    // A crash from now on sends `closingBytes` and restores the saved modes while the terminal
    // is taken (see restoreTerminalOnCrash).
    void restoreOnCrash(std::string_view closingBytes);

    // Sends every byte, waiting for a terminal that is slow to take them; a termination signal
    // during the wait throws core::TerminationRequested. On a terminal that has gone away the bytes
    // are dropped without a word, since the run is ending anyway.
    void write(std::string_view bytes) override;

    // Also wakes on any handled signal: a termination signal throws core::TerminationRequested, a
    // resize or job-control signal returns 0 so the caller can act on it.
    std::size_t read(char* buffer, std::size_t capacity, int timeoutMs) override;

    console::TerminalSize size() override;
    bool takeResize() override;
    bool trueColour() const override { return trueColour_; }

    void giveBack(std::string_view closingBytes) noexcept override;
    void takeBack() override;
    JobControl takeJobControl() override;
    void checkTermination() override;
    void stopUntilContinued() override;

private:
    Tty(std::unique_ptr<termios> savedModes, FileHandle output, bool trueColour,
        std::size_t typedBeforeRawMode);

    int outputDescriptor() const;
    void sendWithinShortWait(std::string_view bytes) noexcept;
    void waitForRoom();
    void restoreCookedEnters(char* bytes, std::size_t count);

    std::unique_ptr<termios> savedModes_;
    // A description of the terminal of its own, non-blocking, so that a wait for room can be
    // woken by a signal or given up without touching the flags the shell shares; closed when
    // the terminal could not be opened again, and standard output is used as it is.
    FileHandle output_;
    bool givenBack_ = false;
    bool trueColour_;
    std::string closingOnCrash_;
    // The keys waiting in the terminal's queue: the first `rawAhead_` arrived in raw mode, the
    // next `cookedAhead_` under the saved modes, where the terminal turned each Enter into LF.
    std::size_t rawAhead_ = 0;
    std::size_t cookedAhead_;
};

}  // namespace platform
