// The console's output read back through a real terminal emulator: the terminal must show
// exactly what the screen model holds, after every operation.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "console/console.h"
#include "console/cp437.h"
#include "core/fatal_error.h"
#include "core/request_sites.h"
#include "unit/console/fake_terminal.h"

namespace console {

using core::FatalError;
using core::Site;
namespace {

using testing_support::FakeTerminal;
using testing_support::VtermScreen;

// Decodes the first character of a UTF-8 text of one, two or three bytes; the text must not be
// empty, and a four-byte sequence is not handled. The lead byte gives the length: below 0x80 one,
// below 0xe0 two, otherwise three. The bytes e2 96 92 give 0x2000 | 0x580 | 0x12 = 0x2592.
std::uint32_t firstCodePoint(std::string_view utf8) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(utf8[i]); };
    if (byte(0) < 0x80) return byte(0);
    if (byte(0) < 0xe0) return (byte(0) & 0x1f) << 6 | (byte(1) & 0x3f);
    return (byte(0) & 0x0f) << 12 | (byte(1) & 0x3f) << 6 | (byte(2) & 0x3f);
}

// Bits 2, 1 and 0 add 170 to red, green and blue, and bits 5, 4 and 3 add 85 to the same channels.
// So 4 becomes {170, 0, 0} and 63 becomes {255, 255, 255}.
VtermScreen::Rgb rgbOf(ColourValue value) {
    const auto level = [value](int strong, int weak) {
        return 170 * ((value >> strong) & 1) + 85 * ((value >> weak) & 1);
    };
    return {level(2, 5), level(1, 4), level(0, 3)};
}

class ShownScreen : public ::testing::Test {
protected:
    // Builds a fresh terminal, emulator and console, so a test can call it again for each case.
    // The closing sync leaves the output empty: what a test finds there later was written after
    // the setup.
    void start(console::TerminalSize size = {25, 80}) {
        terminal_ = std::make_unique<FakeTerminal>(size);
        vterm_ = std::make_unique<VtermScreen>(size.rows, size.columns);
        console_ = std::make_unique<Console>(terminal_.get());
        console_->setDisplayMode(9);
        console_->setBackground(4);
        sync();
    }

    // Clearing after the feed makes the emulator see each byte once; feeding the same output again
    // would repeat its scrolls and cursor moves.
    void sync() {
        vterm_->feed(terminal_->output);
        terminal_->output.clear();
    }

    // Every cell as the model holds it: the glyph, and the colours the palette gives them.
    void expectTerminalShowsModel(const std::string& when) {
        sync();
        const ScreenModel& model = console_->screen();
        for (int row = 1; row <= screenRows; ++row) {
            for (int column = 1; column <= screenColumns; ++column) {
                const Cell& cell = model.cell(row, column);
                const std::uint32_t glyph = firstCodePoint(cp437Glyph(cell.code));
                // A fatal assertion returns from this helper at the first wrong cell, which keeps
                // one fault from being reported up to 2000 times. It does not end the calling
                // test.
                ASSERT_EQ(vterm_->character(row, column), glyph)
                    << when << " at " << row << "," << column;
                ASSERT_EQ(vterm_->background(row, column), rgbOf(model.palette()[cell.background]))
                    << when << " at " << row << "," << column;
                // A blank or a no-break space (0xa0) shows no foreground, so only its background
                // has to match.
                if (glyph != U' ' && glyph != 0xa0) {
                    ASSERT_EQ(vterm_->foreground(row, column),
                              rgbOf(model.palette()[cell.foreground]))
                        << when << " at " << row << "," << column;
                }
            }
        }
    }

    // Members are destroyed in reverse order, so the console goes before the terminal whose raw
    // pointer it was given.
    std::unique_ptr<FakeTerminal> terminal_;
    std::unique_ptr<VtermScreen> vterm_;
    std::unique_ptr<Console> console_;
};

TEST_F(ShownScreen, StartsAllRedWithWhiteText) {
    start();
    console_->printText("hello");
    expectTerminalShowsModel("after hello");
    // The last cell is far from the five letters, so its red comes from the background and not
    // from printed text.
    EXPECT_EQ(vterm_->background(25, 80), (VtermScreen::Rgb{170, 0, 0}));
    EXPECT_EQ(vterm_->foreground(1, 1), (VtermScreen::Rgb{255, 255, 255}));
}

TEST_F(ShownScreen, FollowsTheModelThroughRandomOperations) {
    start();
    // The fixed seed gives the same sequence on every run, so the step number in a failure message
    // is enough to reproduce it.
    std::mt19937 random(12345);
    for (int step = 0; step < 400; ++step) {
        // Of ten choices five print, three end the line and one inverts the cursor cell. The tenth
        // clears the screen one time in eight, about five times in 400 steps, and otherwise does
        // nothing.
        const int choice = static_cast<int>(random() % 10);
        std::string text;
        if (choice < 5) {
            // The length runs from 0 to 29, so empty texts occur, and the bytes take any value,
            // control codes included.
            const std::size_t length = random() % 30;
            for (std::size_t i = 0; i < length; ++i) text += static_cast<char>(random() % 256);
            console_->printText(text);
        } else if (choice < 8) {
            console_->newLine();
        } else if (choice == 8) {
            console_->invertCursorCell();
        } else if (random() % 8 == 0) {
            console_->clearScreen();
        }
        expectTerminalShowsModel("step " + std::to_string(step));
        ASSERT_EQ(vterm_->cursor(),
                  (std::pair{console_->screen().cursorRow(), console_->screen().cursorColumn()}));
    }
}

TEST_F(ShownScreen, ScrollingManyRowsAtOnce) {
    start();
    console_->printText("top");
    // Thirty line ends exceed the 25 rows, so "top" must scroll away within a single call.
    console_->printText(std::string(30, '\n') + "bottom");
    expectTerminalShowsModel("after 30 line ends in one text");
}

TEST_F(ShownScreen, LargerTerminalShowsTheScreenTopLeftAndTheRestRed) {
    start({30, 100});
    // 79 letters stay one short of the row width, so the line end and not a full row moves the
    // cursor down. The thirty lines also force the 25 rows to scroll.
    for (int i = 0; i < 30; ++i) console_->printText(std::string(79, 'a' + i % 26) + "\n");
    expectTerminalShowsModel("after scrolling on a large terminal");
    for (int row = 1; row <= 30; ++row) {
        // Beside the screen only columns 81 to 100 lie outside it; in rows 26 to 30 the whole row
        // does.
        for (int column = row <= 25 ? 81 : 1; column <= 100; ++column) {
            ASSERT_EQ(vterm_->character(row, column), U' ') << row << "," << column;
            ASSERT_EQ(vterm_->background(row, column), (VtermScreen::Rgb{170, 0, 0}))
                << row << "," << column;
        }
    }
}

TEST_F(ShownScreen, ResizeRepaintsFromTheModel) {
    start();
    console_->printText("keep me");
    sync();
    // Fed straight to the emulator, behind the console's back, so model and terminal now disagree
    // until a full repaint.
    vterm_->feed("\x1b[2J\x1b[0mgarbage");  // the terminal loses its content
    terminal_->resized = true;
    console_->printText("!");
    expectTerminalShowsModel("after the repaint");
}

// A stop from outside gives the screen back before the process stops and takes it again after;
// a continue after an unseen stop takes it again. Either way the whole screen comes back from
// the model, whatever the terminal showed meanwhile.
TEST_F(ShownScreen, JobControlGivesTheScreenBackAndPaintsItAgain) {
    using JobControl = console::TerminalIo::JobControl;
    const struct {
        const char* name;
        JobControl request;
        int stops;
    } cases[] = {{"stop asked for", JobControl::stopRequested, 1},
                 {"continued after an unseen stop", JobControl::continued, 0}};
    for (const auto& c : cases) {
        start();
        console_->printText("keep me");
        // Empties the output, so the searches below can't match a sequence written during the
        // setup.
        sync();
        terminal_->jobControl = c.request;
        console_->followTerminal();
        const std::string& output = terminal_->output;
        // The sequence ending in l leaves the alternate screen and the one ending in h enters it,
        // so the first must come earlier.
        const std::size_t left = output.find("\x1b[?1049l");
        const std::size_t entered = output.find("\x1b[?1049h");
        ASSERT_NE(left, std::string::npos) << c.name;
        ASSERT_NE(entered, std::string::npos) << c.name;
        EXPECT_LT(left, entered) << c.name;
        EXPECT_EQ(terminal_->stops, c.stops) << c.name;
        EXPECT_FALSE(terminal_->givenBack) << c.name << ": taken again";
        vterm_->feed("\x1b[2J\x1b[0mgarbage");  // what the shell drew before the repaint came
        vterm_->feed(output.substr(left));
        // The output was already fed by hand from the leaving sequence on; without this the sync
        // inside the next check would feed it again.
        terminal_->output.clear();
        expectTerminalShowsModel(c.name);
    }
}

TEST_F(ShownScreen, EveryOperationIsOneWrite) {
    start();
    int before = terminal_->writes;
    console_->printText("\tM(IF)\tN(LO)");
    EXPECT_EQ(terminal_->writes, before + 1);
    before = terminal_->writes;
    console_->newLine();
    EXPECT_EQ(terminal_->writes, before + 1) << "the hidden cursor follows";
    // The cursor is on row 2 after the first line end, so 23 more bring it to row 25. The 200
    // characters then fill 80 + 80 + 40 cells, and each of the two row changes scrolls.
    for (int i = 0; i < 23; ++i) console_->newLine();
    before = terminal_->writes;
    console_->printText(std::string(200, 'x'));
    EXPECT_EQ(terminal_->writes, before + 1) << "three rows and two scrolls";
}

// Codes outside 32..126 reach the terminal as their glyphs, never as control bytes.
TEST_F(ShownScreen, TextNeverSendsControlBytes) {
    start();
    std::string text;
    for (int code = 0; code < 256; ++code) {
        // The 246 codes left fill three rows and six cells, so nothing scrolls away before the
        // final comparison. Code 27 stays in and is followed by 32, so a raw escape byte would
        // fail the '[' check below.
        if (code == 7 || (code >= 9 && code <= 13) || (code >= 28 && code <= 31)) continue;
        text += static_cast<char>(code);
    }
    console_->printText(text);
    for (std::size_t i = 0; i < terminal_->output.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(terminal_->output[i]);
        if (byte == 0x1b) {
            ASSERT_LT(i + 1, terminal_->output.size());
            ASSERT_EQ(terminal_->output[i + 1], '[') << "only our own CSI sequences";
        } else {
            ASSERT_GE(byte, 0x20) << "control byte at " << i;
        }
    }
    expectTerminalShowsModel("after every glyph");
}

TEST(Colours, WithoutTrueColourTheStandardRedAndBrightWhite) {
    class SixteenColours : public FakeTerminal {
    public:
        bool trueColour() const override { return false; }
    } terminal;
    Console console(&terminal);
    console.setDisplayMode(9);
    console.setBackground(4);
    console.printText("x");
    // 97 is the bright white foreground and 41 the red background; 38;2 would start a direct RGB
    // foreground.
    EXPECT_NE(terminal.output.find("\x1b[97;41m"), std::string::npos) << terminal.output;
    EXPECT_EQ(terminal.output.find("38;2"), std::string::npos);
}

TEST(DisplayMode, FailsWithErrorFiveWithoutAFullSizeTerminal) {
    // One column short, one row short, and no size at all: either dimension alone must be enough
    // to refuse.
    const console::TerminalSize sizes[] = {{25, 79}, {24, 80}, {0, 0}};
    for (const auto size : sizes) {
        FakeTerminal terminal(size);
        Console console(&terminal);
        try {
            console.setDisplayMode(9);
            ADD_FAILURE() << size.rows << "x" << size.columns << " accepted";
        } catch (const FatalError& failure) {
            EXPECT_EQ(errorNumberValue(failure.errorNumber), 5);
            EXPECT_EQ(failure.site, Site::displayMode);
        }
        EXPECT_TRUE(terminal.output.empty()) << "the screen is not changed";
    }
    // A console without a terminal can be constructed; the error comes when the display mode is
    // selected.
    Console noTerminal(nullptr);
    EXPECT_THROW(noTerminal.setDisplayMode(9), FatalError);
}

TEST(DisplayMode, SelectingItAgainKeepsTheScreen) {
    FakeTerminal terminal;
    Console console(&terminal);
    console.setDisplayMode(9);
    console.printText("abc");
    console.setDisplayMode(9);
    EXPECT_EQ(console.screen().cell(1, 1).code, 'a');
    // Columns count from 1, so after three characters the cursor stands in column 4.
    EXPECT_EQ(console.screen().cursorColumn(), 4);
}

TEST(Keys, PollKeyNeverWaitsAndKeepsTheOrderTyped) {
    FakeTerminal terminal;
    // One chunk holds two keys: the letter r, and ESC O P, the sequence terminals send for F1.
    terminal.type("r\x1bOP");
    Console console(&terminal);
    EXPECT_EQ(console.pollKey(), "r");
    // The explicit length is needed because the key's first byte is NUL, at which a plain literal
    // would end.
    EXPECT_EQ(console.pollKey(), std::string("\0\x3b", 2));
    EXPECT_EQ(console.pollKey(), "");
}

TEST(Keys, ALoneEscapeIsTheEscapeKeyAfterAShortWait) {
    FakeTerminal terminal;
    terminal.type("\x1b");
    terminal.type("");  // nothing follows within the wait
    terminal.type("a");
    Console console(&terminal);
    EXPECT_EQ(console.pollKey(), "\x1b");
    // The later letter must arrive as its own key and not be taken as the rest of an escape
    // sequence.
    EXPECT_EQ(console.pollKey(), "a");
}

}  // namespace
}  // namespace console
