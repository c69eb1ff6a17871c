// A test program for the Windows console, run under wine in the pseudo-terminal harness: takes
// the console as the program does, shows an alternate screen, prints the value of every key
// byte it reads, and reports on the way out whether the console's state came back as it was.
// Keys: q ends it normally; r changes the console's size as a resized window does; c crashes
// (an access violation); a aborts. A termination ends it with its status.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/vt_renderer.h"
#include "core/termination.h"
#include "platform_seam/entry.h"
#include "windows/console_state.h"

namespace {

constexpr std::string_view screenStart = "\x1b[?1049h\x1b[H\x1b[2J";

bool sameState(const windows::ConsoleState& a, const windows::ConsoleState& b) {
    return a.inputMode == b.inputMode && a.outputMode == b.outputMode &&
           a.outputCodePage == b.outputCodePage;
}

windows::ConsoleState currentState() {
    windows::ConsoleState state;
    windows::readConsoleState(GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE),
                              state);
    return state;
}

// The console's buffer and window made 30 rows of 100 columns.
void resizeConsole() {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    SetConsoleScreenBufferSize(output, COORD{100, 30});
    const SMALL_RECT window{0, 0, 99, 29};
    SetConsoleWindowInfo(output, TRUE, &window);
}

void actOn(char key) {
    switch (key) {
        case 'r': resizeConsole(); break;
        case 'c': *static_cast<volatile int*>(nullptr) = 0; break;
        case 'a': std::abort();
        default: break;
    }
}

// Prints the keys until q; a termination ends the wait by its exception.
void echoKeys(console::TerminalIo& terminal) {
    for (;;) {
        char buffer[256];
        const std::size_t count = terminal.read(buffer, sizeof buffer, -1);
        if (terminal.takeResize()) {
            const console::TerminalSize size = terminal.size();
            terminal.write(" resize=" + std::to_string(size.rows) + "x" +
                           std::to_string(size.columns));
        }
        std::string values;
        bool quit = false;
        for (std::size_t i = 0; i < count; ++i) {
            values += ' ' + std::to_string(static_cast<unsigned char>(buffer[i]));
            quit |= buffer[i] == 'q';
        }
        terminal.write(values);
        if (quit) return;
        for (std::size_t i = 0; i < count; ++i) actOn(buffer[i]);
    }
}

}  // namespace

int main() {
    platform::watchTerminations();
    const windows::ConsoleState before = currentState();
    std::string_view refusal;
    const auto terminal = platform::takeTerminal(console::VtRenderer::finish(), &refusal);
    if (!terminal) {
        std::printf("no console: %.*s\n", static_cast<int>(refusal.size()), refusal.data());
        return 2;
    }
    const auto finish = [&](const std::string& how) {
        terminal->giveBack(console::VtRenderer::finish());
        const bool restored = sameState(before, currentState());
        terminal->write("\r\n" + how + ", console " + (restored ? "restored" : "changed") + "\r\n");
    };
    try {
        const console::TerminalSize size = terminal->size();
        terminal->write(std::string(screenStart) + "open size=" + std::to_string(size.rows) + "x" +
                        std::to_string(size.columns) + "\r\nkeys:");
        echoKeys(*terminal);
        finish("ended");
        return 0;
    } catch (const core::TerminationRequested& termination) {
        finish("terminated with status " + std::to_string(termination.exitStatus));
        return termination.exitStatus;
    }
}
