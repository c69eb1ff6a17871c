// The 80x25 screen as the user sees it: cells of a character code and two palette indices, the
// cursor, the text colour and the palette. Pure logic: the console renders it to a terminal.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace console {

inline constexpr int screenRows = 25;
inline constexpr int screenColumns = 80;
inline constexpr int textWindowRows = 24;  // row 25 is never written

// The control codes the screen acts on rather than draws; every other code draws its glyph.
namespace controlCodes {
inline constexpr char bell = 0x07;
inline constexpr char tab = 0x09;
inline constexpr char lineFeed = 0x0A;
inline constexpr char cursorHome = 0x0B;
inline constexpr char formFeed = 0x0C;  // clears the screen
inline constexpr char carriageReturn = 0x0D;
inline constexpr char cursorRight = 0x1C;
inline constexpr char cursorLeft = 0x1D;
inline constexpr char cursorUp = 0x1E;
inline constexpr char cursorDown = 0x1F;
}  // namespace controlCodes

// The palette's 16 entries; text is drawn in the last of them unless the program asks otherwise.
inline constexpr int paletteSize = 16;
inline constexpr std::uint8_t highestPaletteIndex = paletteSize - 1;

// The columns between tab stops: the stops are at columns 9, 17, ..., 73.
inline constexpr int tabStopSpacing = 8;

// A blank cell is the background colour; its foreground shows only when the cell is inverted.
struct Cell {
    std::uint8_t code = ' ';
    std::uint8_t foreground = highestPaletteIndex;  // palette index of the glyph strokes
    std::uint8_t background = 0;                    // palette index of the rest of the cell

    friend bool operator==(const Cell&, const Cell&) = default;
};

// A 6-bit colour value: bits 2, 1, 0 are strong red, green, blue; bits 5, 4, 3 the weak ones.
using ColourValue = std::uint8_t;
inline constexpr int colourValueMask = 0x3F;

inline constexpr std::array<ColourValue, paletteSize> standardPalette = {
    0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

class ScreenModel {
public:
    ScreenModel();

    // The state right after the display mode is selected: all cells background, standard
    // palette, cursor at row 1, column 1, text colour 15 (the highest palette index).
    void selectMode();

    void setBackground(int colourValue);
    void clearScreen();
    void printText(std::string_view text);
    void newLine();

    // The entry cursor of line entry: the cell at the cursor with every colour index c shown as
    // 15 - c. Applying it twice gives the cell back.
    void invertCursorCell();

    const Cell& cell(int row, int column) const { return cells_[row - 1][column - 1]; }
    int cursorRow() const { return cursorRow_; }
    int cursorColumn() const { return cursorColumn_; }
    std::uint8_t textColour() const { return textColour_; }
    void setTextColour(std::uint8_t index) { textColour_ = index & highestPaletteIndex; }
    const std::array<ColourValue, paletteSize>& palette() const { return palette_; }
    ColourValue borderColour() const { return borderColour_; }

    // Rows scrolled off the top since the last call; the renderer replays them on the terminal
    // before it draws the cells that changed.
    int takeScrolls();

    // BEL characters written since the last call; the terminal sounds them.
    int takeBells();

private:
    void drawAtCursor(std::uint8_t code);
    void newLineStep();
    void tab();
    void cursorLeft();

    std::array<std::array<Cell, screenColumns>, screenRows> cells_{};
    int cursorRow_ = 1;
    int cursorColumn_ = 1;
    std::uint8_t textColour_ = highestPaletteIndex;
    std::array<ColourValue, paletteSize> palette_ = standardPalette;
    ColourValue borderColour_ = 0;
    int scrolls_ = 0;
    int bells_ = 0;
};

}  // namespace console
