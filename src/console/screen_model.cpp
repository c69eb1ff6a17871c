#include "console/screen_model.h"

namespace console {

namespace {

constexpr Cell blankCell{};

}  // namespace

ScreenModel::ScreenModel() { selectMode(); }

void ScreenModel::selectMode() {
    palette_ = standardPalette;
    borderColour_ = 0;
    textColour_ = highestPaletteIndex;
    clearScreen();
}

void ScreenModel::setBackground(int colourValue) {
    const auto value = static_cast<ColourValue>(colourValue & colourValueMask);
    palette_[0] = value;
    borderColour_ = value;
}

void ScreenModel::clearScreen() {
    for (auto& row : cells_) row.fill(blankCell);
    cursorRow_ = 1;
    cursorColumn_ = 1;
}

// The line-fit rule first: a text that does not fit the rest of the row starts on the next one.
// Then each character is drawn or acts as a control code.
void ScreenModel::printText(std::string_view text) {
    if (text.empty()) return;
    if (static_cast<int>(cursorColumn_ - 1 + text.size()) > screenColumns) newLineStep();
    for (const char character : text) {
        switch (character) {
            case controlCodes::bell: ++bells_; break;
            case controlCodes::tab: tab(); break;
            case controlCodes::lineFeed:
            case controlCodes::carriageReturn: newLineStep(); break;
            case controlCodes::cursorHome:
                cursorRow_ = 1;
                cursorColumn_ = 1;
                break;
            case controlCodes::formFeed: clearScreen(); break;
            case controlCodes::cursorRight:
                if (++cursorColumn_ > screenColumns) newLineStep();
                break;
            case controlCodes::cursorLeft: cursorLeft(); break;
            case controlCodes::cursorUp:
                if (cursorRow_ > 1) --cursorRow_;
                break;
            case controlCodes::cursorDown:
                if (cursorRow_ < textWindowRows) ++cursorRow_;
                break;
            default: drawAtCursor(static_cast<std::uint8_t>(character));
        }
    }
}

void ScreenModel::newLine() { newLineStep(); }

void ScreenModel::invertCursorCell() {
    Cell& cell = cells_[cursorRow_ - 1][cursorColumn_ - 1];
    cell.foreground = static_cast<std::uint8_t>(highestPaletteIndex - cell.foreground);
    cell.background = static_cast<std::uint8_t>(highestPaletteIndex - cell.background);
}

int ScreenModel::takeScrolls() { return std::exchange(scrolls_, 0); }

int ScreenModel::takeBells() { return std::exchange(bells_, 0); }

void ScreenModel::drawAtCursor(std::uint8_t code) {
    cells_[cursorRow_ - 1][cursorColumn_ - 1] = Cell{code, textColour_, 0};
    if (++cursorColumn_ > screenColumns) newLineStep();
}

// The cursor never leaves the text window: on row 24 the screen scrolls instead, and row 25,
// always blank, moves up into row 24.
void ScreenModel::newLineStep() {
    cursorColumn_ = 1;
    if (cursorRow_ < textWindowRows) {
        ++cursorRow_;
        return;
    }
    for (int row = 0; row < screenRows - 1; ++row) cells_[row] = cells_[row + 1];
    cells_[screenRows - 1].fill(blankCell);
    ++scrolls_;
}

// Blanks up to the next tab stop (columns 9, 17, ..., 73); from column 73 on they fill the row
// and the ordinary wrap ends it.
void ScreenModel::tab() {
    const int blanks = tabStopSpacing - (cursorColumn_ - 1) % tabStopSpacing;
    for (int i = 0; i < blanks; ++i) drawAtCursor(' ');
}

void ScreenModel::cursorLeft() {
    if (cursorColumn_ > 1) {
        --cursorColumn_;
    } else if (cursorRow_ > 1) {
        --cursorRow_;
        cursorColumn_ = screenColumns;
    }
}

}  // namespace console
