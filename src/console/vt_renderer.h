// Turns the screen model into the bytes of a VT/xterm-compatible terminal: the alternate screen,
// a scroll region of rows 1 to 24, autowrap off, every cell placed explicitly, the PC character
// set shown through UTF-8. Pure: it returns bytes and keeps a copy of what the terminal shows.
#pragma once

#include <array>
#include <string>

#include "console/screen_model.h"

namespace console {

class VtRenderer {
public:
    explicit VtRenderer(bool trueColour = false) : trueColour_(trueColour) {}

    // Takes over the terminal: alternate screen, cursor hidden, autowrap off, scroll region, and
    // a full paint of `model`.
    std::string start(const ScreenModel& model);

    // What changed since the last call: the model's scrolls, then every cell that differs.
    std::string update(ScreenModel& model);

    // Everything again, after a resize or anything else that may have disturbed the terminal.
    std::string repaint(const ScreenModel& model);

    // Gives the terminal back: colours and scroll region reset, autowrap on, cursor shown,
    // alternate screen left.
    static std::string finish();

private:
    void paintAll(std::string& out, const ScreenModel& model);
    void replayScrolls(std::string& out, const ScreenModel& model, int scrolls);
    void placeCursor(std::string& out, const ScreenModel& model);
    void paintCell(std::string& out, const ScreenModel& model, int row, int column);
    void selectColours(std::string& out, ColourValue foreground, ColourValue background);
    void appendColour(std::string& out, ColourValue value, bool background) const;

    bool trueColour_;
    std::array<std::array<Cell, screenColumns>, screenRows> shown_{};
    std::array<ColourValue, paletteSize> shownPalette_{};
    ColourValue shownBorder_ = 0;
    // Where the terminal's (hidden) cursor and its colours stand; 0 and -1 when not known.
    int penRow_ = 0;
    int penColumn_ = 0;
    int penForeground_ = -1;
    int penBackground_ = -1;
};

}  // namespace console
