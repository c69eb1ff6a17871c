#include <algorithm>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/prompted_input.h"
#include "console/screen_model.h"
#include "console/seam/terminal_io.h"
#include "fuzz/properties.h"

namespace fuzzing {

namespace {

using console::Cell;
using console::screenColumns;
using console::ScreenModel;
using console::screenRows;
using console::textWindowRows;

constexpr std::string_view prompt = "RF lower frequency (MHz) ";
constexpr std::string_view promptEnd = "? ";

// Blocking reads after the script may go to a decoder that swallows the first Enter (inside a
// string or a mouse report); the time-out that follows frees it, so the next Enter ends the line.
constexpr int enterPressesAllowed = 3;

struct EnterIgnored {};

bool isBlank(const Cell& cell) { return cell.code == ' ' && cell.background == 0; }

// Cells are blank or text, white on the background, except one inverted cell: the entry cursor.
bool inverted(const Cell& cell) { return cell.background != 0; }

void requireCursorInTextWindow(const ScreenModel& screen) {
    require(screen.cursorRow() >= 1 && screen.cursorRow() <= textWindowRows,
            "the cursor left rows 1 to 24");
    require(screen.cursorColumn() >= 1 && screen.cursorColumn() <= screenColumns,
            "the cursor left columns 1 to 80");
}

void requireBlankLastRow(const ScreenModel& screen) {
    for (int column = 1; column <= screenColumns; ++column) {
        require(isBlank(screen.cell(screenRows, column)), "row 25 is not blank");
    }
}

// While line entry waits for a key, the cell at the cursor is inverted and no other is.
void requireWaitingScreen(const ScreenModel& screen) {
    requireCursorInTextWindow(screen);
    requireBlankLastRow(screen);
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            const bool atCursor = row == screen.cursorRow() && column == screen.cursorColumn();
            require(inverted(screen.cell(row, column)) == atCursor,
                    "the inverted cell is not the cursor's alone while waiting for a key");
        }
    }
}

// The terminal: the fuzz input, then nothing but Enter whenever the console waits for a key.
// Each read is a moment when line entry waits, so the screen is checked there.
class ScriptedTerminal : public console::TerminalIo {
public:
    explicit ScriptedTerminal(std::string_view script) : script_(script) {}

    void watch(const console::Console& console) { console_ = &console; }

    void write(std::string_view) override {}

    std::size_t read(char* buffer, std::size_t capacity, int timeoutMs) override {
        if (console_ != nullptr && console_->displayed()) requireWaitingScreen(console_->screen());
        if (!script_.empty()) {
            const std::size_t count = std::min(capacity, script_.size());
            script_.copy(buffer, count);
            script_.remove_prefix(count);
            return count;
        }
        if (timeoutMs >= 0) return 0;
        if (++enterPresses_ > enterPressesAllowed) throw EnterIgnored{};
        buffer[0] = '\r';
        return 1;
    }

    console::TerminalSize size() override { return {screenRows, screenColumns}; }
    bool takeResize() override { return false; }
    bool trueColour() const override { return false; }
    void giveBack(std::string_view) noexcept override {}
    void takeBack() override {}
    JobControl takeJobControl() override { return JobControl::none; }
    void checkTermination() override {}
    void stopUntilContinued() override {}

private:
    std::string_view script_;
    const console::Console* console_ = nullptr;
    int enterPresses_ = 0;
};

// Where nothing scrolled: from the prompt's row on, the prompt, "? " and the line fill the
// cells in order, every other cell is blank, and the cursor is at the start of the next row.
void requireScreenShows(const ScreenModel& screen, int promptRow, const std::string& line) {
    const std::string expected = std::string(prompt) + std::string(promptEnd) + line;
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            const Cell& cell = screen.cell(row, column);
            const int index = (row - promptRow) * screenColumns + column - 1;
            if (index >= 0 && index < static_cast<int>(expected.size())) {
                require(
                    cell.code == static_cast<std::uint8_t>(expected[index]) && cell.background == 0,
                    "the screen does not show the prompt and the typed line");
            } else {
                require(isBlank(cell), "a cell outside the prompt and the line is not blank");
            }
        }
    }
    const int endRow = promptRow + static_cast<int>(expected.size()) / screenColumns;
    require(screen.cursorRow() == endRow + 1 && screen.cursorColumn() == 1,
            "the cursor is not at the start of the row after the line");
}

}  // namespace

void checkLineEntry(const std::uint8_t* data, std::size_t size) {
    const int promptRow = size == 0 ? 1 : 1 + data[0] % textWindowRows;
    const std::string_view keys =
        size == 0 ? std::string_view{}
                  : std::string_view{reinterpret_cast<const char*>(data) + 1, size - 1};
    ScriptedTerminal terminal(keys);
    console::Console console(&terminal);
    console.setDisplayMode(9);
    std::string line;
    try {
        // The screen model is what is checked; rendering it once at the end, not after every
        // key, keeps the fuzzer fast.
        const console::Console::Batch oneRender(console);
        console.setBackground(4);
        console.clearScreen();
        for (int row = 1; row < promptRow; ++row) console.newLine();
        terminal.watch(console);
        line = console::readInputLine(console, prompt);
    } catch (const EnterIgnored&) {
        require(false, "line entry did not end on Enter");
    }
    require(line.size() <= console::maxLineLength, "the line holds more than 255 characters");
    require(std::all_of(line.begin(), line.end(), [](char c) { return c >= 32 && c <= 126; }),
            "the line holds a character outside 32 to 126");

    const ScreenModel& screen = console.screen();
    requireCursorInTextWindow(screen);
    requireBlankLastRow(screen);
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            require(!inverted(screen.cell(row, column)), "an inverted cell remains after Enter");
        }
    }
    // The prompt, "? " and a full line take four rows, and Enter moves to a fifth.
    const int rowsTaken =
        static_cast<int>(prompt.size() + promptEnd.size() + console::maxLineLength) /
            screenColumns +
        2;
    if (promptRow + rowsTaken - 1 <= textWindowRows) requireScreenShows(screen, promptRow, line);
}

}  // namespace fuzzing
