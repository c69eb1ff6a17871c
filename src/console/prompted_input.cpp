#include "console/prompted_input.h"

#include <new>

#include "console/screen_model.h"
#include "core/ascii.h"
#include "number_text/number_syntax.h"

namespace console {

using core::ErrorNumber;
using core::isPrintable;
using core::Single;
using core::Site;
using number_text::roundEnteredNumber;
using number_text::takeNumberItem;
using number_text::takeTextItem;

namespace {

constexpr char backspaceKey = 8;
constexpr char enterKey = 13;
constexpr char escapeKey = 27;
constexpr std::string_view leftArrowKey{"\0\x4b", 2};
constexpr std::string_view cursorLeft{&controlCodes::cursorLeft, 1};

// The entry cursor is the inverted cell at the cursor; inverting it again gives the cell back.
class LineEntry {
public:
    explicit LineEntry(Console& console) : console_(console) { line_.reserve(maxLineLength); }

    std::string run() {
        console_.invertCursorCell();
        for (;;) {
            const KeyText key = console_.waitForKey();
            if (key.size() == 1 && key[0] == enterKey) break;
            handle(key);
        }
        console_.invertCursorCell();
        return std::move(line_);
    }

private:
    void handle(const KeyText& key) {
        if (key == leftArrowKey || (key.size() == 1 && key[0] == backspaceKey)) {
            if (!line_.empty()) eraseCharacters(1);
        } else if (key.size() == 1 && key[0] == escapeKey) {
            if (!line_.empty()) eraseCharacters(line_.size());
        } else if (key.size() == 1 && isPrintable(key[0])) {
            if (line_.size() < maxLineLength) echo(key[0]);
        }
    }

    // Drawing the character replaces the inverted cell; the mark moves on with the cursor.
    void echo(char character) {
        Console::Batch batch(console_);
        line_ += character;
        console_.printText(std::string_view(&character, 1));
        console_.invertCursorCell();
    }

    // Each erase steps left, blanks the cell and steps left again onto it, so it walks back
    // across a row boundary to characters that wrapped.
    void eraseCharacters(std::size_t count) {
        Console::Batch batch(console_);
        console_.invertCursorCell();
        for (std::size_t i = 0; i < count; ++i) {
            line_.pop_back();
            console_.printText(cursorLeft);
            console_.printText(" ");
            console_.printText(cursorLeft);
        }
        console_.invertCursorCell();
    }

    Console& console_;
    std::string line_;
};

}  // namespace

std::string readInputLine(Console& console, std::string_view prompt) {
    {
        Console::Batch batch(console);
        console.printCharacters(prompt);
        console.printCharacters("? ");
    }
    std::string line = LineEntry(console).run();
    console.newLine();
    return line;
}

Single promptNumber(Console& console, std::string_view prompt, Site site) {
    return roundEnteredNumber(takeNumberItem(readInputLine(console, prompt)), site);
}

std::string promptText(Console& console, std::string_view prompt, Site site) {
    const std::string line = readInputLine(console, prompt);
    try {
        return takeTextItem(line);
    } catch (const std::bad_alloc&) {
        fail(ErrorNumber::outOfRoom, site);
    }
}

}  // namespace console
