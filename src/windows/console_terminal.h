// The Windows console as the program's terminal: its modes and output code page saved and
// switched at start (virtual-terminal output and input, UTF-8), given back on every way out, and
// the byte-level write, read, size and resize behind the console's TerminalIo seam.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "console/seam/terminal_io.h"
#include "windows/console_state.h"
#include "windows/files.h"
#include "windows/key_reader.h"

namespace windows {

class ConsoleTerminal final : public console::TerminalIo {
public:
    // Null when standard input or standard output is no console, or the console cannot take
    // virtual-terminal sequences or UTF-8; `refusal` then says which in a few words. Otherwise
    // the console's state is saved and the program's modes taken at once, keeping any keys typed
    // ahead.
    static std::unique_ptr<ConsoleTerminal> open(std::string_view* refusal = nullptr);

    ~ConsoleTerminal() override { giveBack({}); }
    ConsoleTerminal(const ConsoleTerminal&) = delete;
    ConsoleTerminal& operator=(const ConsoleTerminal&) = delete;

    // A crash from now on sends `closingBytes` and restores the saved state while the console is
    // taken.
    void restoreOnCrash(std::string_view closingBytes);

    // On a console that has gone away the bytes are dropped without a word, since the run is
    // ending anyway.
    void write(std::string_view bytes) override;

    // Also wakes on a resize, returning 0 so the caller can act on it, and on a termination,
    // which it throws as core::TerminationRequested.
    std::size_t read(char* buffer, std::size_t capacity, int timeoutMs) override;

    // The window's size, which is what the program can draw on (a classic console's buffer is
    // taller).
    console::TerminalSize size() override;
    bool takeResize() override { return keys_.takeResize(); }

    // Every console that takes virtual-terminal sequences takes 24-bit colours too.
    bool trueColour() const override { return true; }

    void giveBack(std::string_view closingBytes) noexcept override;
    void takeBack() override;
    void checkTermination() override;

    // Windows has no job control: nothing ever asks for a stop.
    JobControl takeJobControl() override { return JobControl::none; }
    void stopUntilContinued() override {}

private:
    ConsoleTerminal(HANDLE input, HANDLE output, const ConsoleState& saved);

    // Where the bytes go: the console, or under wine the terminal it runs on (wine_terminal.h).
    HANDLE stream() const { return wineTerminal_.isOpen() ? wineTerminal_.handle() : output_; }

    HANDLE input_;
    HANDLE output_;
    FileHandle wineTerminal_;
    ConsoleState saved_;
    bool givenBack_ = false;
    std::string closingOnCrash_;
    KeyReader keys_;
};

}  // namespace windows
