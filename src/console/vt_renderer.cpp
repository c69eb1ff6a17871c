#include "console/vt_renderer.h"

#include <array>
#include <cstdlib>
#include <limits>

#include "console/cp437.h"

namespace console {

namespace {

constexpr std::string_view enterAlternateScreen = "\x1b[?1049h";
constexpr std::string_view leaveAlternateScreen = "\x1b[?1049l";
constexpr std::string_view hideCursor = "\x1b[?25l";
constexpr std::string_view showCursor = "\x1b[?25h";
constexpr std::string_view autowrapOff = "\x1b[?7l";
constexpr std::string_view autowrapOn = "\x1b[?7h";
constexpr std::string_view scrollRegionTextWindow = "\x1b[1;24r";
constexpr std::string_view scrollRegionReset = "\x1b[r";
constexpr std::string_view attributesReset = "\x1b[0m";
constexpr std::string_view eraseDisplay = "\x1b[2J";
constexpr std::string_view index =
    "\x1b"
    "D";

// A shown cell that matches no cell of the model, so that it is painted at the next update.
constexpr Cell unknownCell{0, 0xff, 0xff};

struct Rgb {
    int red, green, blue;
};

// Each of red, green and blue has a strong bit (2, 1, 0) worth 170 and a weak bit (5, 4, 3)
// worth 85.
Rgb rgbOf(ColourValue value) {
    auto level = [value](int strongBit, int weakBit) {
        return 170 * ((value >> strongBit) & 1) + 85 * ((value >> weakBit) & 1);
    };
    return {level(2, 5), level(1, 4), level(0, 3)};
}

// The colour value of each of the 16 colours a terminal without 24-bit colour offers, in SGR
// order (black, red, green, yellow, blue, magenta, cyan, white, then the bright ones).
constexpr std::array<ColourValue, 16> sgrColours = {0,  4,  2,  20, 1,  5,  3,  7,
                                                    56, 60, 58, 62, 57, 61, 59, 63};

int nearestSgrColour(ColourValue value) {
    const Rgb wanted = rgbOf(value);
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < static_cast<int>(sgrColours.size()); ++i) {
        const Rgb offered = rgbOf(sgrColours[i]);
        const int dr = offered.red - wanted.red;
        const int dg = offered.green - wanted.green;
        const int db = offered.blue - wanted.blue;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void appendNumber(std::string& out, int number) { out += std::to_string(number); }

void appendCursorPosition(std::string& out, int row, int column) {
    out += "\x1b[";
    appendNumber(out, row);
    out += ';';
    appendNumber(out, column);
    out += 'H';
}

}  // namespace

std::string VtRenderer::start(const ScreenModel& model) {
    std::string out;
    out += enterAlternateScreen;
    out += repaint(model);
    return out;
}

std::string VtRenderer::repaint(const ScreenModel& model) {
    std::string out;
    out += hideCursor;
    out += autowrapOff;
    out += scrollRegionTextWindow;
    paintAll(out, model);
    placeCursor(out, model);
    return out;
}

std::string VtRenderer::update(ScreenModel& model) {
    std::string out;
    const int scrolls = model.takeScrolls();
    if (model.palette() != shownPalette_ || model.borderColour() != shownBorder_ ||
        scrolls >= textWindowRows) {
        paintAll(out, model);
    } else if (scrolls > 0) {
        replayScrolls(out, model, scrolls);
    }
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            if (shown_[row - 1][column - 1] != model.cell(row, column)) {
                paintCell(out, model, row, column);
            }
        }
    }
    placeCursor(out, model);
    for (int bells = model.takeBells(); bells > 0; --bells) out += '\a';
    return out;
}

std::string VtRenderer::finish() {
    std::string out;
    out += showCursor;
    out += attributesReset;
    out += scrollRegionReset;
    out += autowrapOn;
    out += leaveAlternateScreen;
    return out;
}

// The whole terminal takes the border colour, the 80x25 screen is drawn at its top left.
void VtRenderer::paintAll(std::string& out, const ScreenModel& model) {
    penForeground_ = -1;
    penBackground_ = -1;
    selectColours(out, model.borderColour(), model.borderColour());
    out += eraseDisplay;
    shownPalette_ = model.palette();
    shownBorder_ = model.borderColour();
    penRow_ = 0;
    for (auto& row : shown_) row.fill(unknownCell);
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            paintCell(out, model, row, column);
        }
    }
}

// The terminal scrolls its own copy inside the scroll region (rows 1 to 24), which is far less
// to send than redrawing the rows; the rows that come in are painted afterwards as changed cells.
void VtRenderer::replayScrolls(std::string& out, const ScreenModel& model, int scrolls) {
    selectColours(out, model.borderColour(), model.borderColour());
    appendCursorPosition(out, textWindowRows, 1);
    for (int i = 0; i < scrolls; ++i) out += index;
    penRow_ = 0;
    for (int row = 0; row < textWindowRows; ++row) {
        if (row + scrolls < textWindowRows) {
            shown_[row] = shown_[row + scrolls];
        } else {
            shown_[row].fill(unknownCell);
        }
    }
}

// The terminal's cursor is hidden, but it is left where the model's cursor stands, so that the
// terminal agrees with the model even for programs that read its cursor position.
void VtRenderer::placeCursor(std::string& out, const ScreenModel& model) {
    if (penRow_ == model.cursorRow() && penColumn_ == model.cursorColumn()) return;
    appendCursorPosition(out, model.cursorRow(), model.cursorColumn());
    penRow_ = model.cursorRow();
    penColumn_ = model.cursorColumn();
}

void VtRenderer::paintCell(std::string& out, const ScreenModel& model, int row, int column) {
    const Cell& cell = model.cell(row, column);
    if (penRow_ != row || penColumn_ != column) appendCursorPosition(out, row, column);
    selectColours(out, model.palette()[cell.foreground & highestPaletteIndex],
                  model.palette()[cell.background & highestPaletteIndex]);
    out += cp437Glyph(cell.code);
    shown_[row - 1][column - 1] = cell;
    // With autowrap off the terminal's cursor stays on the last column after drawing there.
    penRow_ = row;
    penColumn_ = column < screenColumns ? column + 1 : 0;
}

void VtRenderer::selectColours(std::string& out, ColourValue foreground, ColourValue background) {
    if (penForeground_ == foreground && penBackground_ == background) return;
    out += "\x1b[";
    appendColour(out, foreground, false);
    out += ';';
    appendColour(out, background, true);
    out += 'm';
    penForeground_ = foreground;
    penBackground_ = background;
}

void VtRenderer::appendColour(std::string& out, ColourValue value, bool background) const {
    if (trueColour_) {
        const Rgb rgb = rgbOf(value);
        out += background ? "48;2;" : "38;2;";
        appendNumber(out, rgb.red);
        out += ';';
        appendNumber(out, rgb.green);
        out += ';';
        appendNumber(out, rgb.blue);
        return;
    }
    const int sgr = nearestSgrColour(value);
    const int base = sgr < 8 ? (background ? 40 : 30) : (background ? 100 : 90);
    appendNumber(out, base + sgr % 8);
}

}  // namespace console
