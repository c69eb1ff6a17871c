// Line entry driven by scripted key bytes, read back from the screen model.
#include "console/prompted_input.h"

#include <gtest/gtest.h>

#include "unit/console/fake_terminal.h"
#include "unit/console/screen_text.h"

namespace console {

using core::FatalError;
using core::Site;
namespace {

using testing_support::FakeTerminal;
using testing_support::ScriptExhausted;

constexpr std::string_view prompt = "RF lower frequency (MHz) ";  // 25 characters
// The 25 prompt characters and "? " fill columns 1 to 27, so 53 answer cells, columns 28 to 80,
// remain on the first row. The wrapping tests depend on that number.
constexpr int firstAnswerColumn = 28;                             // after the prompt and "? "

// A test calls enter and then inspects the screen through the helpers, which read console_ as the
// last call left it. The helpers dereference console_, so enter has to run first.
class LineEntryTest : public ::testing::Test {
protected:
    // Runs line entry from a fresh screen on the chunks of key bytes, each one read, with a
    // read that times out after each (so that a lone ESC is the Escape key). When the keys end
    // before Enter, the screen is left as it stands while line entry waits for the next key.
    std::optional<std::string> enter(std::initializer_list<std::string> chunks) {
        // A new terminal and console for each call let one test call enter repeatedly without
        // earlier text, cursor position or unread keys carrying over.
        terminal_ = std::make_unique<FakeTerminal>();
        console_ = std::make_unique<Console>(terminal_.get());
        console_->setDisplayMode(9);
        console_->setBackground(4);
        for (int i = 0; i < linesBefore_; ++i) console_->newLine();
        for (const std::string& chunk : chunks) {
            terminal_->type(chunk);
            terminal_->type("");
        }
        try {
            return readInputLine(*console_, prompt);
        } catch (const ScriptExhausted&) {
            // An empty optional means Enter never came, while an empty line that was entered comes
            // back as "". ASSERT_FALSE(enter(...)) therefore checks that line entry was still
            // waiting.
            return std::nullopt;
        }
    }

    std::string rowText(int row) const {
        return testing_support::trimmedRowText(console_->screen(), row);
    }

    // The cells shown inverted (white background) anywhere on the screen.
    std::vector<std::pair<int, int>> invertedCells() const {
        std::vector<std::pair<int, int>> cells;
        for (int row = 1; row <= 25; ++row) {
            for (int column = 1; column <= 80; ++column) {
                // Ordinary cells keep background index 0 even after setBackground(4), which
                // changes the palette and not the cells, so a nonzero index marks inversion.
                if (console_->screen().cell(row, column).background != 0)
                    cells.emplace_back(row, column);
            }
        }
        return cells;
    }

    std::pair<int, int> cursor() const {
        return {console_->screen().cursorRow(), console_->screen().cursorColumn()};
    }

    // Set before enter to move the prompt down: 23 new lines from row 1 put it on row 24.
    int linesBefore_ = 0;
    // Declared before console_ so that it is destroyed after it, since the console holds a plain
    // pointer to the terminal.
    std::unique_ptr<FakeTerminal> terminal_;
    std::unique_ptr<Console> console_;
};

TEST_F(LineEntryTest, EnterEndsTheLineAndStartsANewRow) {
    EXPECT_EQ(enter({"12.5\r"}), "12.5");
    EXPECT_EQ(rowText(1), std::string(prompt) + "? 12.5");
    EXPECT_EQ(cursor(), std::make_pair(2, 1));
    EXPECT_TRUE(invertedCells().empty()) << "no entry cursor outside line entry";
}

// Each case is one chunk, so an arrow or function key sequence arrives whole and its ESC is not
// taken as Escape. Left arrow erases like backspace: 123 with two of them leaves 1. Some literals
// are split because a hex escape takes in every hex digit after it, so "\x7f" directly followed by
// 5 or c would be read as one longer escape.
TEST_F(LineEntryTest, EditingKeys) {
    const struct {
        const char* name;
        std::string keys;
        std::string line;
    } cases[] = {
        {"backspace as 127", "123\x7f\r", "12"},
        {"backspace as 8", "123\b\r", "12"},
        {"left arrow", "123\x1b[D\r", "12"},
        {"left arrow SS3 form", "123\x1bOD\r", "12"},
        {"backspace on an empty line",
         "\x7f\x7f"
         "5\r",
         "5"},

        {"enter on an empty line", "\r", ""},
        {"left arrow after escape", "123\x1b[D\x1b[D\r", "1"},
        {"ctrl-m is enter", "9\x0d", "9"},
        {"function keys, cursor keys and controls are ignored",
         "1\x1bOP\x1b[A\x1b[H\x1b[3~\x1b[6~\t\x01\x03\x1a"
         "2\r",
         "12"},
        {"typed-ahead keys arrive in order",
         "ab\x7f"
         "c\r",
         "ac"},
    };
    for (const auto& c : cases) EXPECT_EQ(enter({c.keys}), c.line) << c.name;
}

// The timed-out read between the chunks makes the ESC stand alone, so 123 is dropped and only the
// 7 typed afterwards is returned.
TEST_F(LineEntryTest, EscapeClearsTheLine) {
    EXPECT_EQ(enter({"123\x1b", "7\r"}), "7");
    EXPECT_EQ(enter({"\x1b", "\x1b", "8\r"}), "8") << "escape on an empty line does nothing";
}

// The first backspace meets an empty line and must not eat into the prompt. Two more then take abc
// back to a, which leaves the cursor at column 29.
TEST_F(LineEntryTest, ErasedCharactersLeaveTheScreenAndThePromptStays) {
    ASSERT_FALSE(
        enter({"\x7f"
               "abc\x7f\x7f"}));
    EXPECT_EQ(rowText(1), std::string(prompt) + "? a");
    EXPECT_EQ(cursor(), std::make_pair(1, firstAnswerColumn + 1));
}

// With nothing typed the mark sits at column 28, and after xy at column 30. Comparing the whole
// list also shows that no inverted cell was left behind at an earlier position.
TEST_F(LineEntryTest, TheEntryCursorIsTheInvertedCellAtTheCursor) {
    ASSERT_FALSE(enter({}));
    EXPECT_EQ(invertedCells(), (std::vector<std::pair<int, int>>{{1, firstAnswerColumn}}));
    ASSERT_FALSE(enter({"xy"}));
    EXPECT_EQ(invertedCells(), (std::vector<std::pair<int, int>>{{1, firstAnswerColumn + 2}}));
    const Cell& mark = console_->screen().cell(1, firstAnswerColumn + 2);
    EXPECT_EQ(mark.foreground, 0) << "red on white";
    EXPECT_EQ(mark.background, 15);
    ASSERT_FALSE(enter({"xy\x1bOP\x1b[B"}));
    EXPECT_EQ(invertedCells(), (std::vector<std::pair<int, int>>{{1, firstAnswerColumn + 2}}))
        << "ignored keys leave the mark where it is";
}

// Of the 60 characters, 53 end at column 80 and 7 go to row 2, leaving the cursor at column 8.
// Escape has to erase backwards across the row boundary and stop at column 28. The expected first
// row ends in "?" because rowText trims the blank after it.
TEST_F(LineEntryTest, EchoWrapsAtTheRightEdgeAndEscapeWalksBack) {
    const std::string typed(60, 'w');  // 53 fit on the first row
    ASSERT_FALSE(enter({typed}));
    EXPECT_EQ(rowText(2), std::string(7, 'w'));
    EXPECT_EQ(cursor(), std::make_pair(2, 8));
    ASSERT_FALSE(enter({typed, "\x1b"}));
    EXPECT_EQ(rowText(1), std::string(prompt) + "?");
    EXPECT_EQ(rowText(2), "");
    EXPECT_EQ(cursor(), std::make_pair(1, firstAnswerColumn));
    EXPECT_EQ(invertedCells(), (std::vector<std::pair<int, int>>{{1, firstAnswerColumn}}));
}

// Exactly 53 characters fill the row, and the cursor moves on to row 2 at once instead of waiting
// for the next character. The mark must go with it and leave column 80 plain.
TEST_F(LineEntryTest, TheMarkFollowsAnEchoIntoTheLastColumn) {
    ASSERT_FALSE(enter({std::string(80 - firstAnswerColumn + 1, 'q')}));
    EXPECT_EQ(cursor(), std::make_pair(2, 1));
    EXPECT_EQ(invertedCells(), (std::vector<std::pair<int, int>>{{2, 1}}));
}

// Of 300 characters the first 255 are kept, and the backspace then removes the 255th, leaving 254.
// Had the 45 surplus ones been counted, the backspace would have removed one of those instead.
TEST_F(LineEntryTest, AtMost255CharactersAreKeptAndShown) {
    std::string typed;
    for (int i = 0; i < 300; ++i) typed += static_cast<char>('a' + i % 26);
    const auto line = enter({typed + "\x7f\r"});
    ASSERT_TRUE(line);
    EXPECT_EQ(*line, typed.substr(0, 254));
    std::string shown;
    // Trimmed rows are padded back to 80 so that offset 27 is column 28 of row 1. The 255 cells
    // from there end in row 4, and the last must be blank because its character was erased.
    for (int row = 1; row <= 5; ++row)
        shown += rowText(row) + std::string(80 - rowText(row).size(), ' ');
    EXPECT_EQ(shown.substr(27, 255), typed.substr(0, 254) + " ");
}

// The prompt starts on row 24, and the 53rd z fills that row. The wrap scrolls everything up by
// one, so the prompt ends on row 23 and the other 7 characters on row 24, with row 25 still blank.
TEST_F(LineEntryTest, EchoOnRow24ScrollsTheScreen) {
    linesBefore_ = 23;
    ASSERT_FALSE(enter({std::string(60, 'z')}));
    EXPECT_EQ(cursor(), std::make_pair(24, 8));
    EXPECT_EQ(rowText(23), std::string(prompt) + "? " + std::string(53, 'z'));
    EXPECT_EQ(rowText(25), "");
}

TEST(PromptNumber, TooLargeForASingleEndsTheRunAtItsSite) {
    FakeTerminal terminal;
    Console console(&terminal);
    // 1E39 is a well-formed number but exceeds the largest single, about 3.4E38, so the failure
    // comes from its range and not its syntax.
    terminal.type("1E39\r");
    try {
        promptNumber(console, prompt, Site::rfLowerStore);
        FAIL() << "no error";
    } catch (const FatalError& failure) {
        EXPECT_EQ(errorNumberValue(failure.errorNumber), 6);
        EXPECT_EQ(failure.site, Site::rfLowerStore);
    }
}

TEST(PromptNumber, FirstItemOfTheLine) {
    FakeTerminal terminal;
    Console console(&terminal);
    // Three lines are queued at once, and each prompt call uses one up to its "\r". Leading blanks
    // are skipped and the number stops at the M, giving 100. The comma opening the second line
    // makes its first item empty. Quotes keep the comma inside a,b and are themselves dropped, as
    // is the tail.
    terminal.type("  100MHz and more\r,x\r\"a,b\" tail\r");
    EXPECT_EQ(promptNumber(console, prompt, Site::rfLowerStore), 100.0f);
    EXPECT_EQ(promptText(console, prompt, Site::resultsFileNameStore), "");
    EXPECT_EQ(promptText(console, prompt, Site::resultsFileNameStore), "a,b");
}

}  // namespace
}  // namespace console
