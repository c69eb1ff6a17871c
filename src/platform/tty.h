// The user's terminal as the program holds it: its modes saved and switched to raw key input at
// start, given back by restore(), and the byte-level write, read, size and resize behind the
// console's TerminalIo seam.
#pragma once

#include <memory>

#include "platform/terminal_io.h"

struct termios;

namespace platform {

class Tty final : public TerminalIo {
public:
    // Null when standard input or standard output is not a terminal. Otherwise the terminal's
    // modes are saved and raw input taken at once, keeping any keys typed ahead.
    static std::unique_ptr<Tty> open();

    ~Tty() override;
    Tty(const Tty&) = delete;
    Tty& operator=(const Tty&) = delete;

    // Gives the terminal its saved modes back; later calls do nothing. Typed-ahead keys stay.
    void restore() noexcept;

    // Sends every byte; on a terminal that has gone away the bytes are dropped without a word,
    // since the run is ending anyway.
    void write(std::string_view bytes) override;

    // Also wakes on any handled signal: a termination signal throws TerminationRequested, a
    // resize returns 0 so the caller can repaint.
    std::size_t read(char* buffer, std::size_t capacity, int timeoutMs) override;

    TerminalSize size() override;
    bool takeResize() override;
    bool trueColour() const override { return trueColour_; }

private:
    Tty(std::unique_ptr<termios> savedModes, bool trueColour, std::size_t typedBeforeRawMode);

    void restoreTypedAheadEnters(char* bytes, std::size_t count);

    std::unique_ptr<termios> savedModes_;
    bool restored_ = false;
    bool trueColour_;
    std::size_t typedBeforeRawMode_;
};

}  // namespace platform
