/*
 * Checks the screen model on its own, without a terminal: text and control codes go in, and
 * cursor, cells, palette and counters are read back. Tests start from a new ScreenModel, whose
 * cursor is at row 1, column 1. The expectations share one geometry: 80 columns, a text window of
 * rows 1 to 24 that scrolls, and a row 25 that stays blank. Starting positions are reached with
 * the same control codes that the cursor table tests, so a fault in those codes can show up in
 * other cases too.
 */
#include "console/screen_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "unit/console/screen_text.h"

namespace console {
namespace {

using testing_support::rowText;

// Homes, then steps down and right, so that no cell is drawn on the way: row 5, column 30 takes 4
// downs and 29 rights. The row must be 1 to 24, because the down code stops at row 24.
void placeCursor(ScreenModel& screen, int row, int column) {
    screen.printText("\x0b");  // home
    for (int i = 1; i < row; ++i) screen.printText("\x1f");
    for (int i = 1; i < column; ++i) screen.printText("\x1c");
}

struct CursorCase {
    const char* name;
    int startRow;
    int startColumn;
    // A std::string and not a char pointer, because one case prints code 0, which would end a C
    // string.
    std::string text;
    int endRow;
    int endColumn;
};

// Where the cursor ends after printText, the line-fit rule, TAB and the control codes.
TEST(ScreenModel, CursorAfterPrintText) {
    // Text longer than the rest of the row moves to the next row before it is drawn. From column
    // 71 ten cells remain, so 10 characters fit; from column 72 only nine do, so they start on row
    // 6 and end at column 11. TAB goes to the next of columns 1, 9, 17 and so on up to 73, and
    // from 73 onwards to the next row. In the last case 8 characters meet 6 free cells on row 24,
    // so the move scrolls and the text ends at column 9.
    const CursorCase cases[] = {
        {"10 chars at column 71 fit", 5, 71, std::string(10, 'x'), 6, 1},
        {"10 chars at column 72 move first", 5, 72, std::string(10, 'x'), 6, 11},
        {"80 chars at column 1", 5, 1, std::string(80, 'x'), 6, 1},
        {"81 chars at column 1", 5, 1, std::string(81, 'x'), 7, 2},
        {"empty text at column 80", 5, 80, "", 5, 80},
        {"TAB at column 1", 5, 1, "\t", 5, 9},
        {"TAB at column 9", 5, 9, "\t", 5, 17},
        {"TAB at column 70", 5, 70, "\t", 5, 73},
        {"TAB at column 73", 5, 73, "\t", 6, 1},
        {"TAB at column 80", 5, 80, "\t", 6, 1},
        {"one character at column 80 fits", 5, 80, "x", 6, 1},
        {"LF", 5, 30, "\n", 6, 1},
        {"CR", 5, 30, "\r", 6, 1},
        {"VT homes", 5, 30, "\x0b", 1, 1},
        {"FF clears and homes", 5, 30, "\x0c", 1, 1},
        {"28 right", 5, 30, "\x1c", 5, 31},
        {"29 left", 5, 30, "\x1d", 5, 29},
        {"29 left from column 1", 5, 1, "\x1d", 4, 80},
        {"29 left at the top left", 1, 1, "\x1d", 1, 1},
        {"30 up", 5, 30, "\x1e", 4, 30},
        {"30 up on row 1", 1, 30, "\x1e", 1, 30},
        {"31 down", 5, 30, "\x1f", 6, 30},
        {"31 down on row 24", 24, 30, "\x1f", 24, 30},
        {"BEL does not move", 5, 30, "\a", 5, 30},
        {"backspace is drawn", 5, 30, "\b", 5, 31},
        {"code 0 is drawn", 5, 30, std::string(1, '\0'), 5, 31},
        {"a line-fit move on row 24 scrolls", 24, 75, "abcdefgh", 24, 9},
    };
    for (const auto& c : cases) {
        ScreenModel screen;
        placeCursor(screen, c.startRow, c.startColumn);
        // Checks the starting position first, so that a misplaced cursor is not blamed on the text
        // under test. A failure here ends the whole table, while the checks after printing let
        // later cases run.
        ASSERT_EQ(screen.cursorRow(), c.startRow) << c.name;
        ASSERT_EQ(screen.cursorColumn(), c.startColumn) << c.name;
        screen.printText(c.text);
        EXPECT_EQ(screen.cursorRow(), c.endRow) << c.name;
        EXPECT_EQ(screen.cursorColumn(), c.endColumn) << c.name;
    }
}

// 81 characters cannot fit on any row, yet the move still happens from column 1. Row 1 stays
// blank, 80 characters fill row 2 and the last one lands on row 3.
TEST(ScreenModel, LineFitLeavesTheRowUntouchedAndFillsTheNext) {
    ScreenModel screen;
    screen.printText(std::string(81, 'x'));
    EXPECT_EQ(rowText(screen, 1), std::string(80, ' '));
    EXPECT_EQ(rowText(screen, 2), std::string(80, 'x'));
    EXPECT_EQ(rowText(screen, 3), "x" + std::string(79, ' '));
}

// Filling row 1 already puts the cursor at the start of row 2, so the new line goes on to row 3
// and leaves row 2 empty.
TEST(ScreenModel, TextFillingTheRowThenNewLineLeavesOneEmptyRow) {
    ScreenModel screen;
    screen.printText(std::string(80, 'x'));
    screen.newLine();
    screen.printText("y");
    EXPECT_EQ(rowText(screen, 2), std::string(80, ' '));
    EXPECT_EQ(screen.cell(3, 1).code, 'y');
}

TEST(ScreenModel, TabDrawsBlanksThatOverwrite) {
    ScreenModel screen;
    screen.printText("abcdefghij");
    // Homing first puts the tab at column 1, where its 8 blanks replace a to h and leave i and j.
    screen.printText("\x0b");
    screen.printText("\t");
    EXPECT_EQ(rowText(screen, 1).substr(0, 10), "        ij");
}

TEST(ScreenModel, NewLineOnRow24ScrollsAndKeepsRow25Blank) {
    ScreenModel screen;
    for (int row = 1; row <= 24; ++row) {
        screen.printText(std::string(1, static_cast<char>('A' + row - 1)));
        // No new line follows row 24, so rows 1 to 24 hold A to X without a scroll, and the one
        // made below is the only one counted.
        if (row < 24) screen.newLine();
    }
    ASSERT_EQ(screen.takeScrolls(), 0);
    screen.newLine();
    EXPECT_EQ(screen.takeScrolls(), 1);
    EXPECT_EQ(screen.cursorRow(), 24);
    EXPECT_EQ(screen.cursorColumn(), 1);
    EXPECT_EQ(screen.cell(1, 1).code, 'B');  // the old row 1 is gone
    EXPECT_EQ(screen.cell(23, 1).code, 'X');
    EXPECT_EQ(rowText(screen, 24), std::string(80, ' '));
    EXPECT_EQ(rowText(screen, 25), std::string(80, ' '));
}

TEST(ScreenModel, ControlCodesThatDrawNothingLeaveCellsAlone) {
    ScreenModel screen;
    screen.printText("abc");
    // Home, right, down, up and left bring the cursor back to column 1 across the drawn text, and
    // the bell is only counted.
    screen.printText("\x0b\x1c\x1f\x1e\x1d\a");
    EXPECT_EQ(rowText(screen, 1).substr(0, 4), "abc ");
    EXPECT_EQ(screen.takeBells(), 1);
    screen.printText("\x0c");
    EXPECT_EQ(rowText(screen, 1), std::string(80, ' '));
}

TEST(ScreenModel, BackgroundTakesTheLowSixBitsForPaletteZeroAndBorder) {
    // 68 is 64 + 4, so its low six bits give the same colour 4 as the plain value.
    for (const int value : {4, 68}) {
        ScreenModel screen;
        screen.printText("text");
        screen.setBackground(value);
        EXPECT_EQ(screen.palette()[0], 4) << value;
        EXPECT_EQ(screen.borderColour(), 4) << value;
        EXPECT_EQ(screen.textColour(), 15) << value;
        EXPECT_EQ(screen.cell(1, 1).code, 't') << "text stays";
        EXPECT_EQ(screen.cell(1, 1).background, 0) << "index 0 behind the text";
    }
}

TEST(ScreenModel, ClearScreenKeepsPaletteAndHomesTheCursor) {
    ScreenModel screen;
    screen.setBackground(4);
    screen.printText("abc");
    screen.clearScreen();
    EXPECT_EQ(screen.palette()[0], 4);
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 1);
    EXPECT_EQ(rowText(screen, 1), std::string(80, ' '));
}

TEST(ScreenModel, InvertingTwiceGivesTheCellBack) {
    ScreenModel screen;
    // Code 29 steps back onto the a, because inversion acts on the cell under the cursor and
    // printing had moved past it.
    screen.printText("a\x1d");
    // Held by value, so the later inversions cannot change what the result is compared with.
    const Cell before = screen.cell(1, 1);
    screen.invertCursorCell();
    EXPECT_EQ(screen.cell(1, 1).foreground, 0);
    EXPECT_EQ(screen.cell(1, 1).background, 15);
    screen.invertCursorCell();
    EXPECT_EQ(screen.cell(1, 1), before);
}

TEST(ScreenModel, NoOperationLeavesTheTextWindow) {
    // The amounts are chosen to overrun the window of 24 x 80 = 1920 cells: 2000 characters fill
    // 25 rows, and 3000 cursor moves would pass either end.
    const std::function<void(ScreenModel&)> steps[] = {
        [](ScreenModel& s) { s.printText(std::string(2000, 'x')); },
        [](ScreenModel& s) { s.printText(std::string(100, '\x1f')); },
        [](ScreenModel& s) { s.printText(std::string(100, '\t')); },
        [](ScreenModel& s) { s.printText(std::string(3000, '\x1c')); },
        [](ScreenModel& s) { s.printText(std::string(3000, '\x1d')); },
        [](ScreenModel& s) {
            for (int i = 0; i < 60; ++i) s.newLine();
        },
    };
    // One screen serves all steps, so each starts from wherever the previous one left the cursor.
    ScreenModel screen;
    for (const auto& step : steps) {
        step(screen);
        EXPECT_GE(screen.cursorRow(), 1);
        EXPECT_LE(screen.cursorRow(), 24);
        EXPECT_GE(screen.cursorColumn(), 1);
        EXPECT_LE(screen.cursorColumn(), 80);
        EXPECT_EQ(rowText(screen, 25), std::string(80, ' '));
    }
}

}  // namespace
}  // namespace console
