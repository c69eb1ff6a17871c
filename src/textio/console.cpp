#include "textio/console.h"

#include <array>

#include "textio/failure.h"
#include "textio/program_locations.h"

namespace textio {

namespace {

constexpr int displayMode9 = 9;

// How long a lone ESC waits for the rest of a sequence. Terminals send a sequence in one burst;
// over a slow link its bytes may arrive a few milliseconds apart.
constexpr int escapeWaitMs = 40;

bool fitsScreen(platform::TerminalSize size) {
    return size.rows >= screenRows && size.columns >= screenColumns;
}

}  // namespace

Console::Console(platform::TerminalIo* terminal)
    : terminal_(terminal), renderer_(terminal != nullptr && terminal->trueColour()) {}

void Console::setDisplayMode(int mode) {
    if (mode == displayMode9 && displayed_) {
        model_.setTextColour(15);
        return;
    }
    if (mode != displayMode9 || terminal_ == nullptr || !fitsScreen(terminal_->size())) {
        fail(5, Site::displayMode);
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
    if (!displayed_) return;
    displayed_ = false;
    try {
        terminal_->write(VtRenderer::finish());
    } catch (...) {
        // The terminal is gone; there is nothing left to give back.
    }
}

void Console::repaintIfResized() {
    if (displayed_ && batchDepth_ == 0 && terminal_->takeResize()) repaint();
}

void Console::render() {
    if (!displayed_ || batchDepth_ > 0) return;
    if (terminal_->takeResize()) {
        repaint();
        return;
    }
    const std::string bytes = renderer_.update(model_);
    if (!bytes.empty()) terminal_->write(bytes);
}

void Console::repaint() {
    terminal_->write(renderer_.repaint(model_));
    model_.takeScrolls();
}

}  // namespace textio
