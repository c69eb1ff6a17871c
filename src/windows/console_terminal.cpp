#include "windows/console_terminal.h"

#include "windows/files.h"
#include "windows/terminations.h"
#include "windows/wine_terminal.h"

namespace windows {

namespace {

// The modes of the run: the console interprets the renderer's sequences, and neither wraps at
// the right edge (the renderer places every cell itself) nor adds line ends; keys arrive as
// records, none of them taken by the console itself (no line editing, no echo, and Ctrl-C a key
// like any other), with the window's size changes among them.
constexpr DWORD outputModes =
    ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING | DISABLE_NEWLINE_AUTO_RETURN;
constexpr DWORD inputModes = ENABLE_VIRTUAL_TERMINAL_INPUT | ENABLE_WINDOW_INPUT;

// Takes the program's modes; false when the console cannot show the screen.
bool takeModes(HANDLE input, HANDLE output) {
    if (!::SetConsoleMode(output, outputModes)) return false;
    // Without virtual-terminal input the records still carry the keys, which key_records.h
    // turns into the same bytes.
    if (!::SetConsoleMode(input, inputModes)) (void)::SetConsoleMode(input, ENABLE_WINDOW_INPUT);
    return ::SetConsoleOutputCP(CP_UTF8) != 0;
}

}  // namespace

std::unique_ptr<ConsoleTerminal> ConsoleTerminal::open(std::string_view* refusal) {
    const auto refuse = [&](std::string_view why) {
        if (refusal != nullptr) *refusal = why;
        return nullptr;
    };
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (!::GetConsoleMode(input, &mode)) return refuse("standard input is not a console");
    if (!::GetConsoleMode(output, &mode)) return refuse("standard output is not a console");
    ConsoleState saved;
    if (!readConsoleState(input, output, saved)) return refuse("the console cannot be read");
    if (!takeModes(input, output)) {
        restoreConsoleState(input, output, saved);
        return refuse(
            "the console takes no virtual-terminal sequences or UTF-8 (Windows 10 or later)");
    }
    return std::unique_ptr<ConsoleTerminal>(new ConsoleTerminal(input, output, saved));
}

ConsoleTerminal::ConsoleTerminal(HANDLE input, HANDLE output, const ConsoleState& saved)
    : input_(input), output_(output), wineTerminal_(wineTerminal()), saved_(saved), keys_(input) {
    keys_.start();
}

void ConsoleTerminal::restoreOnCrash(std::string_view closingBytes) {
    closingOnCrash_ = closingBytes;
    if (!givenBack_) restoreConsoleOnCrash(input_, output_, stream(), saved_, closingOnCrash_);
}

void ConsoleTerminal::write(std::string_view bytes) { (void)writeAll(stream(), bytes); }

std::size_t ConsoleTerminal::read(char* buffer, std::size_t capacity, int timeoutMs) {
    throwIfTerminating();
    const std::size_t count = keys_.take(buffer, capacity, timeoutMs);
    throwIfTerminating();
    return count;
}

console::TerminalSize ConsoleTerminal::size() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(output_, &info)) return {};
    return {info.srWindow.Bottom - info.srWindow.Top + 1,
            info.srWindow.Right - info.srWindow.Left + 1};
}

// The reader stops before the modes go back, so that no key typed from now on is taken by it.
void ConsoleTerminal::giveBack(std::string_view closingBytes) noexcept {
    if (givenBack_) return;
    givenBack_ = true;
    forgetConsoleOnCrash();
    (void)writeAll(stream(), closingBytes);
    keys_.stop();
    restoreConsoleState(input_, output_, saved_);
}

void ConsoleTerminal::takeBack() {
    givenBack_ = false;
    (void)takeModes(input_, output_);
    keys_.start();
    if (!closingOnCrash_.empty()) {
        restoreConsoleOnCrash(input_, output_, stream(), saved_, closingOnCrash_);
    }
}

void ConsoleTerminal::checkTermination() { throwIfTerminating(); }

}  // namespace windows
