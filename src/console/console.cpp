#include "console/console.h"

#include <array>
#include <string>

#include "core/fatal_error.h"
#include "core/request_sites.h"

namespace console {

using core::ErrorNumber;
using core::fail;
using core::Site;

namespace {

constexpr int displayMode9 = 9;

// How long a lone ESC waits for the rest of a sequence. Terminals send a sequence in one burst;
// over a slow link its bytes may arrive a few milliseconds apart.
constexpr int escapeWaitMs = 40;

bool fitsScreen(console::TerminalSize size) {
    return size.rows >= screenRows && size.columns >= screenColumns;
}

}  // namespace

Console::Console(console::TerminalIo* terminal)
    : terminal_(terminal), renderer_(terminal != nullptr && terminal->trueColour()) {}

void Console::setDisplayMode(int mode) {
    if (mode == displayMode9 && displayed_) {
        model_.setTextColour(15);
        return;
    }
    if (mode != displayMode9) fail(ErrorNumber::displayModeUnavailable, Site::displayMode);
    if (terminal_ == nullptr) {
        displayRefusal_ = "no terminal";
        fail(ErrorNumber::displayModeUnavailable, Site::displayMode);
    }
    if (const console::TerminalSize size = terminal_->size(); !fitsScreen(size)) {
        const std::string rows = std::to_string(screenRows);
        const std::string columns = std::to_string(screenColumns);
        displayRefusal_ = "the terminal has " + std::to_string(size.columns) + " columns and " +
                          std::to_string(size.rows) + " rows, and the screen needs at least " +
                          columns + " columns and " + rows +
                          " rows: make the window larger (in xterm: resize -s " + rows + " " +
                          columns + ")";
        fail(ErrorNumber::displayModeUnavailable, Site::displayMode);
    }
    model_.selectMode();
    terminal_->takeResize();
    terminal_->write(renderer_.start(model_));
    displayed_ = true;
}

void Console::setBackground(int colourValue) {
    model_.setBackground(colourValue);
    render();
}

// The function-key labels are never shown, so there is nothing to hide.
void Console::hideKeyLabels() {}

void Console::clearScreen() {
    model_.clearScreen();
    render();
}

void Console::printText(std::string_view text) {
    model_.printText(text);
    render();
}

void Console::newLine() {
    model_.newLine();
    render();
}

void Console::printCharacters(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) model_.printText(text.substr(i, 1));
    render();
}

void Console::printReport(std::string_view text) {
    model_.setTextColour(15);
    printCharacters(text);
}

void Console::invertCursorCell() {
    model_.invertCursorCell();
    render();
}

KeyText Console::pollKey() {
    if (!decoder_.hasKey()) readKeys(0);
    return decoder_.hasKey() ? decoder_.takeKey() : KeyText{};
}

KeyText Console::waitForKey() {
    for (;;) {
        KeyText key = pollKey();
        if (!key.empty()) return key;
        readKeys(-1);
    }
}

void Console::readKeys(int timeoutMs) {
    if (terminal_ == nullptr) return;
    std::array<char, 256> buffer;
    std::size_t count = terminal_->read(buffer.data(), buffer.size(), timeoutMs);
    decoder_.feed(std::string_view(buffer.data(), count));
    while (decoder_.pending()) {
        count = terminal_->read(buffer.data(), buffer.size(), escapeWaitMs);
        if (count == 0) {
            decoder_.timeout();
            break;
        }
        decoder_.feed(std::string_view(buffer.data(), count));
    }
    // A resize signal also ends the wait; the keys' reader is where it is noticed at rest.
    render();
}

void Console::endProgram() noexcept {
    if (terminal_ == nullptr) return;
    terminal_->giveBack(displayed_ ? VtRenderer::finish() : std::string());
    displayed_ = false;
}

void Console::followTerminal() {
    if (displayed_ && batchDepth_ == 0) (void)repaintIfDisturbed();
}

bool Console::repaintIfDisturbed() {
    using JobControl = console::TerminalIo::JobControl;
    switch (terminal_->takeJobControl()) {
        case JobControl::stopRequested:
            terminal_->giveBack(VtRenderer::finish());
            terminal_->stopUntilContinued();
            retake({});
            return true;
        case JobControl::continued:
            // Whoever stopped the program may have changed the modes and drawn on the screen.
            // Leaving the alternate screen first keeps the cursor saved at start for the end.
            terminal_->takeBack();
            retake(VtRenderer::finish());
            return true;
        case JobControl::none: break;
    }
    if (!terminal_->takeResize()) return false;
    repaint();
    return true;
}

void Console::render() {
    if (!displayed_ || batchDepth_ > 0 || repaintIfDisturbed()) return;
    const std::string bytes = renderer_.update(model_);
    if (!bytes.empty()) terminal_->write(bytes);
}

void Console::repaint() {
    terminal_->write(renderer_.repaint(model_));
    model_.takeScrolls();
}

void Console::retake(std::string before) {
    (void)terminal_->takeResize();
    terminal_->write(before + renderer_.start(model_));
    model_.takeScrolls();
}

}  // namespace console
