/*
 * Interprets the fuzz input as a small program of screen operations and runs it against one
 * ScreenModel. Each opcode byte is mapped to an operation, which reads its operands from the same
 * byte cursor, so a changed length byte shifts the meaning of what follows. Printing, new lines
 * and clearing go through helpers that compare the screen before and after the call; the other
 * operations call the model directly. The general invariants are then checked after every
 * operation, against a background value the loop tracks itself.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "console/screen_model.h"
#include "fuzz/properties.h"

namespace fuzzing {

namespace {

using console::Cell;
using console::screenColumns;
using console::ScreenModel;
using console::screenRows;
using console::textWindowRows;

enum class Operation : std::uint8_t {
    print,  // operands: a length byte, then that many bytes of text
    newLine,
    clearScreen,
    setBackground,  // operands: a signed 16-bit value, low byte first
    invertCursor,
    setTextColour,  // operand: the index
};

// The operation byte, taken modulo 32: most values print and many start a new line, so texts
// and scrolling dominate; clearing, which undoes everything before it, is rare.
Operation operationOf(std::uint8_t byte) {
    // Of the 32 values 20 print, 8 start a new line and the other four operations get one each;
    // byte 61, for example, gives 29 and sets the background.
    const int value = byte % 32;
    if (value < 20) return Operation::print;
    if (value < 28) return Operation::newLine;
    switch (value) {
        case 28: return Operation::clearScreen;
        case 29: return Operation::setBackground;
        case 30: return Operation::invertCursor;
        default: return Operation::setTextColour;
    }
}

// Lengths are taken modulo 100, so some texts are too long for any row; a text is cut short
// where the program ends.
constexpr int maxPrintLength = 100;

// A forward-only reader over the input. The position never passes the size, because next() stops
// at the end and text() takes no more than what is left.
class Program {
public:
    Program(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool done() const { return position_ >= size_; }
    // Past the end this yields 0 instead of failing, so an operation whose operands are cut off
    // still runs, with zeros in their place.
    std::uint8_t next() { return done() ? 0 : data_[position_++]; }

    std::string_view text(std::size_t length) {
        // With 10 bytes in the program, position 7 and length 50, this takes 3. The view points
        // into the input and is not a copy.
        const std::size_t taken = std::min(length, size_ - std::min(position_, size_));
        const std::string_view text(reinterpret_cast<const char*>(data_) + position_, taken);
        position_ += taken;
        return text;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

// The foreground is left out on purpose of the comparison: a space shows none of it, so blanks may
// differ in text colour.
bool isBlank(const Cell& cell) { return cell.code == ' ' && cell.background == 0; }

bool rowIsBlank(const ScreenModel& screen, int row) {
    for (int column = 1; column <= screenColumns; ++column) {
        if (!isBlank(screen.cell(row, column))) return false;
    }
    return true;
}

// The codes printText acts on instead of drawing them.
bool isControl(std::uint8_t code) {
    return code == 7 || (code >= 9 && code <= 13) || (code >= 28 && code <= 31);
}

// Zero-based index in reading order from one-based coordinates: with 80 columns row 1, column 1 is
// 0 and row 24, column 80 is 1919. A difference of two indexes thus counts cells across row ends.
int cellIndex(int row, int column) { return (row - 1) * screenColumns + column - 1; }

void requireInvariants(const ScreenModel& screen, std::uint8_t background) {
    require(screen.cursorRow() >= 1 && screen.cursorRow() <= textWindowRows,
            "the cursor left rows 1 to 24");
    require(screen.cursorColumn() >= 1 && screen.cursorColumn() <= screenColumns,
            "the cursor left columns 1 to 80");
    require(rowIsBlank(screen, screenRows), "row 25 is not blank");
    require(screen.textColour() <= 15, "a text colour outside the palette");
    // Entry 0 and the border must both follow the background. The caller does not reset its value
    // on a clear, so clearing has to keep the background too.
    require(screen.palette()[0] == background && screen.borderColour() == background,
            "the background is not the last one set");
    require(std::equal(screen.palette().begin() + 1, screen.palette().end(),
                       console::standardPalette.begin() + 1),
            "palette entries 1 to 15 changed");
}

// A text of 1 to 80 plain characters fits one row: the row it starts on when it fits the rest
// of it, the next row's first column otherwise. Either way it ends right before the cursor.
void requirePlainTextOnOneRow(const ScreenModel& screen, std::string_view text, int columnBefore) {
    const int length = static_cast<int>(text.size());
    // Positions are worked out backwards from the cursor after printing, so the check also holds
    // when the text made the screen scroll and moved up with it.
    const int end = cellIndex(screen.cursorRow(), screen.cursorColumn());
    const int start = end - length;
    // The last character is at end - 1, not end: a text that fills a row leaves the cursor in
    // column 1 of the next one. The length must be at least 1, which the caller ensures, and start
    // is tested for being negative before the division, which would round -1 to row 0.
    require(start >= 0 && start / screenColumns == (end - 1) / screenColumns,
            "a short text is not on one row before the cursor");
    // From column 75 a text of 6 gives 74 + 6 = 80 and stays at column 75; a text of 7 gives 81
    // and must begin at column 1.
    const int expectedColumn = columnBefore - 1 + length <= screenColumns ? columnBefore : 1;
    require(start % screenColumns + 1 == expectedColumn,
            "a short text does not start where the line-fit rule puts it");
    for (int i = 0; i < length; ++i) {
        const Cell& cell =
            screen.cell((start + i) / screenColumns + 1, (start + i) % screenColumns + 1);
        // The cast matters where char is signed: byte 233 would otherwise be -23 and never equal
        // the unsigned cell code.
        require(cell.code == static_cast<std::uint8_t>(text[i]) &&
                    cell.foreground == screen.textColour() && cell.background == 0,
                "a printed character is not in its cell in the text colour");
    }
}

// Prints and checks what can be predicted without repeating the model's logic. Texts of 81 to 99
// characters, or with a control code among them, are covered here by the general invariants alone.
void print(ScreenModel& screen, std::string_view text) {
    const int rowBefore = screen.cursorRow();
    const int columnBefore = screen.cursorColumn();
    screen.printText(text);
    if (text.empty()) {
        require(screen.cursorRow() == rowBefore && screen.cursorColumn() == columnBefore,
                "an empty text moved the cursor");
    } else if (text.size() <= screenColumns && std::none_of(text.begin(), text.end(), [](char c) {
                   return isControl(static_cast<std::uint8_t>(c));
               })) {
        requirePlainTextOnOneRow(screen, text, columnBefore);
    }
}

void newLine(ScreenModel& screen) {
    const int rowBefore = screen.cursorRow();
    // Row 24 is copied before the call, since scrolling overwrites it; the copy is later compared
    // with row 23.
    std::array<Cell, screenColumns> lastTextRow;
    for (int column = 1; column <= screenColumns; ++column) {
        lastTextRow[column - 1] = screen.cell(textWindowRows, column);
    }
    screen.newLine();
    require(screen.cursorColumn() == 1, "a new line does not start at column 1");
    // From row 23 the cursor goes to 24, and from 24 it stays there while the text window scrolls.
    require(screen.cursorRow() == std::min(rowBefore + 1, textWindowRows),
            "a new line is not on the next row");
    if (rowBefore == textWindowRows) {
        require(rowIsBlank(screen, textWindowRows), "the row scrolled in is not blank");
        for (int column = 1; column <= screenColumns; ++column) {
            require(screen.cell(textWindowRows - 1, column) == lastTextRow[column - 1],
                    "scrolling did not move row 24 up");
        }
    }
}

void clear(ScreenModel& screen) {
    screen.clearScreen();
    require(screen.cursorRow() == 1 && screen.cursorColumn() == 1,
            "clearing does not put the cursor at the top left");
    // The loop covers all rows of the screen, including row 25 below the text window.
    for (int row = 1; row <= screenRows; ++row) {
        require(rowIsBlank(screen, row), "clearing left a cell that is not blank");
    }
}

}  // namespace

void checkScreenModel(const std::uint8_t* data, std::size_t size) {
    ScreenModel screen;
    std::uint8_t background = 0;
    Program program(data, size);
    while (!program.done()) {
        switch (operationOf(program.next())) {
            case Operation::print:
                print(screen, program.text(program.next() % maxPrintLength));
                break;
            case Operation::newLine: newLine(screen); break;
            case Operation::clearScreen: clear(screen); break;
            case Operation::setBackground: {
                const std::uint8_t low = program.next();
                // The low byte is read in its own statement because the two sides of | have no
                // fixed order of evaluation. The shift binds tighter than the |, so bytes 1 and 2
                // give 513, and 255 twice gives -1, whose background is 63.
                const auto value = static_cast<std::int16_t>(low | program.next() << 8);
                screen.setBackground(value);
                background = static_cast<std::uint8_t>(value & 63);  // also v modulo 64 for v < 0
                break;
            }
            case Operation::invertCursor: screen.invertCursorCell(); break;
            // The operand may be any byte from 0 to 255; the invariants then require that the
            // resulting text colour is still at most 15.
            case Operation::setTextColour: screen.setTextColour(program.next()); break;
        }
        requireInvariants(screen, background);
    }
}

}  // namespace fuzzing
