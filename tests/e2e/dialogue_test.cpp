// The dialogue on a real terminal: banner, prompts, line editing, R and E, and the terminal
// given back on every way out.
#include <termios.h>

#include <chrono>
#include <csignal>
#include <string_view>
#include <thread>

#include "e2e/spursearch_session.h"

namespace e2e {
namespace {

// Builds the whole row a prompt and its answer should show. For index 0 the prompt with its
// question mark and blank fills columns 1 to 27, so typed text begins at column 28, the column the
// tests use for the empty entry cursor.
std::string promptRow(int index, std::string_view typed) {
    return promptTexts[index] + "? " + std::string(typed);
}

// Every cell of the 80x25 screen white on red, but the entry cursor's.
testing::AssertionResult allWhiteOnRed(const PtySession& session, Position entryCursor) {
    // Rows and columns count from 1. The entry cursor's cell must show the two colours swapped,
    // and the first cell that differs is reported with its position.
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            const Cell cell = session.cell(row, column);
            const bool atCursor = Position{row, column} == entryCursor;
            const Rgb background = atCursor ? white : red;
            if (cell.shownBackground() != background) {
                return testing::AssertionFailure() << "background " << cell.shownBackground()
                                                   << " at " << Position{row, column};
            }
            // A blank cell shows no glyph, so its foreground is not compared; its background has
            // already been checked above.
            if (cell.text != " " && cell.shownForeground() != (atCursor ? red : white)) {
                return testing::AssertionFailure() << "foreground " << cell.shownForeground()
                                                   << " at " << Position{row, column};
            }
        }
    }
    return testing::AssertionSuccess();
}

// Runs one full dialogue in step with the screen: each answer is typed only after its prompt is
// shown, and Enter only after the answer is echoed. A failure therefore points at the row where
// the dialogue stopped.
TEST(Dialogue, BannerPromptsAndAnswersEachOnTheirOwnRow) {
    ScratchFolder folder;
    PtySession session(spursearchLaunch(folder));
    ASSERT_TRUE(session.waitForRow(firstPromptRow, "RF lower frequency (MHz) ?"));
    // The prompt's text can reach the screen before the cursor cell does, so the colours are
    // checked only once the cell at column 28 has turned white.
    ASSERT_TRUE(session.waitUntil(
        [&] { return session.cell(firstPromptRow, 28).shownBackground() == white; },
        "the entry cursor shown"));
    EXPECT_TRUE(session.alternateScreen());
    // The terminal's own cursor stays hidden, because the entry cursor is drawn as a cell with
    // inverted colours.
    EXPECT_FALSE(session.cursorVisible());
    EXPECT_EQ(session.rowText(1), "");
    for (int i = 0; i < 8; ++i) EXPECT_EQ(session.rowText(2 + i), bannerRows[i]);
    EXPECT_EQ(session.rowText(10), "");
    EXPECT_TRUE(allWhiteOnRed(session, {firstPromptRow, 28}));

    const std::string_view answers[] = {"990", "1010", "900", "900", "100",
                                        "100", "1",    "1",   "1",   "out.txt"};
    for (int i = 0; i < 10; ++i) {
        // Row text comes without trailing blanks, so the blank after the question mark is cut from
        // the expected text. For the first prompt that leaves 26 characters.
        ASSERT_TRUE(session.waitForRow(firstPromptRow + i,
                                       promptRow(i, "").substr(0, promptTexts[i].size() + 1)));
        session.type(answers[i]);
        ASSERT_TRUE(session.waitForRow(firstPromptRow + i, promptRow(i, answers[i])));
        session.type(keys::enter);
    }
    ASSERT_TRUE(session.waitForScreenContaining("press (R) to retry or (E) to exit"));
    // Position {0, 0} lies outside the screen, so no cell is excused as the entry cursor: at the
    // closing prompt the whole screen must be white on red.
    EXPECT_TRUE(allWhiteOnRed(session, {0, 0}));
    session.type("E");
    EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(0));
}

// Typing overwrites at the cursor instead of inserting, and keys without an editing role change
// nothing. The steps share one line of input, so each expected row depends on all the keys typed
// before it.
TEST(Dialogue, LineEditingKeys) {
    ScratchFolder folder;
    PtySession session(spursearchLaunch(folder));
    ASSERT_TRUE(session.waitForRow(firstPromptRow, "RF lower frequency (MHz) ?"));
    // Backspace turns 12x into 12, y makes it 12y, and Left puts the cursor on the y at column 30.
    // The 5 then replaces the y and gives 125. Had Home moved to the start of the line, the 5
    // would have landed on the first character instead.
    session.type("12x");
    session.type(keys::backspace);
    session.type("y");
    session.type(keys::left);
    session.type(keys::f1);
    session.type(keys::up);
    session.type(keys::home);
    session.type(keys::deleteKey);
    session.type(keys::f12);
    session.type(keys::tab);
    session.type("5");
    ASSERT_TRUE(session.waitForRow(firstPromptRow, promptRow(0, "125")));
    // Three characters from column 28 fill columns 28 to 30, so the cursor rests on column 31.
    EXPECT_EQ(session.cursor(), (Position{firstPromptRow, 31}));
    const Cell mark = session.cell(firstPromptRow, 31);
    EXPECT_EQ(mark.shownBackground(), white) << "the entry cursor is the inverted cell";

    // A line that wraps onto a second row, then Escape erases both rows' characters.
    session.type(std::string(60, 'w'));
    // The prompt's row has 53 cells from column 28 to 80. The 3 characters already there and the
    // 60 new ones make 63, so 10 pass to the next row.
    ASSERT_TRUE(session.waitForRow(firstPromptRow + 1, std::string(10, 'w')));
    session.type(keys::escape);
    ASSERT_TRUE(session.waitForRow(firstPromptRow + 1, ""));
    ASSERT_TRUE(session.waitForRow(firstPromptRow, promptRow(0, "").substr(0, 26)));
    EXPECT_EQ(session.cell(firstPromptRow, 28).shownBackground(), white);
    session.type(keys::backspace);  // nothing left to erase: the prompt stays
    session.type("7");
    session.type(keys::enter);
    ASSERT_TRUE(session.waitForRow(firstPromptRow, promptRow(0, "7")));
    // The second prompt comes directly below the first: the row that the erased text had wrapped
    // onto is used again.
    ASSERT_TRUE(session.waitForRow(firstPromptRow + 1, "RF upper frequency (MHz) ?"));
}

// Over a slow link a key's bytes arrive apart: an arrow key whose three bytes come 10 ms apart
// is still the arrow key, not Escape and two characters.
TEST(Dialogue, AnArrowKeyWhoseBytesArriveApartIsStillTheArrowKey) {
    ScratchFolder folder;
    PtySession session(spursearchLaunch(folder));
    ASSERT_TRUE(session.waitForRow(firstPromptRow, "RF lower frequency (MHz) ?"));
    session.type("12");
    ASSERT_TRUE(session.waitForRow(firstPromptRow, promptRow(0, "12")));
    // Were the first byte taken alone as Escape, it would erase the 12, and the bracket and the D
    // would be entered as text. Taken together, the bytes move the cursor back onto the 2.
    for (const std::string_view part : {"\x1b", "[", "D"}) {
        session.type(part);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    session.type("5");
    ASSERT_TRUE(session.waitForRow(firstPromptRow, promptRow(0, "15")));  // 5 over the 2
}

TEST(Dialogue, AtMost255CharactersOnALine) {
    ScratchFolder folder;
    PtySession session(spursearchLaunch(folder));
    ASSERT_TRUE(session.waitForRow(firstPromptRow, "RF lower frequency (MHz) ?"));
    // Of the 300 characters the last 45 must be dropped. Those kept fill 53 cells, then two rows
    // of 80, and leave 42 for the fourth row.
    session.type(std::string(300, '9'));
    // 53 on the prompt's row, then 80 a row: 255 characters end on the fourth row.
    ASSERT_TRUE(session.waitForRow(firstPromptRow + 3, std::string(255 - 53 - 160, '9')));
    // The fourth row passes through 42 characters even if more are still being accepted. Waiting
    // until output stops makes the next two checks see the final screen, where a 256th character
    // would show as a 43rd on that row.
    ASSERT_TRUE(session.waitForQuiet());
    EXPECT_EQ(session.rowText(firstPromptRow + 3), std::string(42, '9'));
    EXPECT_EQ(session.rowText(firstPromptRow + 4), "");
}

// No prompt is waited for after the first, so the exit code and the output file are the evidence
// that every answer reached its own question and that E was kept until the end.
TEST(Dialogue, KeysTypedAheadAreNotLost) {
    ScratchFolder folder;
    PtySession session(spursearchLaunch(folder));
    ASSERT_TRUE(session.waitForRow(firstPromptRow, "RF lower frequency (MHz) ?"));
    // Everything at once: each later answer is typed before its prompt is shown, and E before
    // the end of the search.
    session.type("990\r1010\r900\r900\r100\r100\r1\r1\r1\rahead.txt\rE");
    EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(0));
    EXPECT_EQ(folder.read("ahead.txt").size(), 26u);
}

// Typed while the terminal is still in its ordinary modes, before the program has started: the
// terminal turns each Enter into LF, and the program still reads every key as typed.
TEST(Dialogue, KeysTypedBeforeStartUpAreNotLost) {
    ScratchFolder folder;
    Launch launch = spursearchLaunch(folder);
    launch.program = "/bin/sh";
    // The sleep leaves time for the keys to arrive while the shell still holds the terminal. With
    // exec the program replaces the shell in the same process, so the exit status waited for is
    // the program's own.
    launch.arguments = {"-c", std::string("sleep 0.5; exec ") + SPURSEARCH_BINARY};
    PtySession session(launch);
    session.type("990\r1010\r900\r900\r100\r100\r1\r1\r1\rearly.txt\rE");
    EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(0));
    EXPECT_EQ(folder.read("early.txt").size(), 26u);
}

// Runs the search twice in one session, then leaves. The text put on the screen beforehand shows
// at the end whether the ordinary screen came back unchanged.
TEST(Dialogue, RStartsAgainAndEGivesTheTerminalBack) {
    ScratchFolder folder;
    Launch launch = spursearchLaunch(folder);
    launch.screenBefore = "user@host:~$ earlier output\r\n";
    PtySession session(launch);
    ASSERT_TRUE(
        answerAll(session, {"990", "1010", "900", "900", "100", "100", "1", "1", "1", "a.txt"}));
    ASSERT_TRUE(session.waitForScreenContaining("press (R) to retry or (E) to exit"));
    session.type(keys::f1);  // neither R nor E
    session.type("x");
    // Lower case is accepted here as well as the capitals the prompt names; the same holds for the
    // e below.
    session.type("r");
    // The first run left 990 after this prompt, so a row with the bare prompt can only come from
    // the new start.
    ASSERT_TRUE(session.waitForRow(firstPromptRow, "RF lower frequency (MHz) ?"));
    EXPECT_EQ(session.rowText(1), "");
    EXPECT_EQ(session.rowText(4), bannerRows[2]);
    EXPECT_EQ(session.rowText(firstPromptRow + 1), "") << "the screen was cleared";
    ASSERT_TRUE(
        answerAll(session, {"990", "1010", "900", "900", "100", "100", "1", "1", "1", "a.txt"}));
    ASSERT_TRUE(session.waitForScreenContaining("press (R) to retry or (E) to exit"));
    session.type("e");
    EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(0));
    EXPECT_FALSE(session.alternateScreen());
    EXPECT_TRUE(session.cursorVisible());
    EXPECT_EQ(session.rowText(1), "user@host:~$ earlier output");
}

// Compares the terminal's modes at three moments: at launch, while the first prompt waits, and
// after E. The middle reading has to follow the prompt, since by then the program has set its own
// modes.
TEST(Dialogue, TheTtyModesComeBack) {
    ScratchFolder folder;
    PtySession session(spursearchLaunch(folder));
    termios before{};
    ASSERT_TRUE(session.terminalModes(before));
    ASSERT_TRUE(session.waitForRow(firstPromptRow, "RF lower frequency (MHz) ?"));
    termios during{};
    ASSERT_TRUE(session.terminalModes(during));
    EXPECT_EQ(during.c_lflag & (ECHO | ICANON), 0u);
    EXPECT_EQ(during.c_cc[VINTR], _POSIX_VDISABLE) << "Ctrl-C is an ordinary key";
    EXPECT_EQ(during.c_cc[VQUIT], before.c_cc[VQUIT]) << "Ctrl-\\ stays the break key";
    session.type("990\r1010\r900\r900\r100\r100\r1\r1\r1\rm.txt\r");
    ASSERT_TRUE(session.waitForScreenContaining("press (R) to retry or (E) to exit"));
    session.type("E");
    // The program's own end restores the modes before it exits; read them from the master side
    // while the terminal still exists.
    ASSERT_TRUE(session.waitUntil(
        [&] {
            // A failed reading counts as not yet restored, and both flags must be back in the same
            // reading.
            termios after{};
            return session.terminalModes(after) && (after.c_lflag & ECHO) &&
                   (after.c_lflag & ICANON);
        },
        "echo and canonical mode back"));
}

TEST(Dialogue, ATerminalTooSmallEndsWithErrorFive) {
    // Each size misses one limit by exactly one, a column in the first and a row in the second, so
    // both limits are tested at their edge.
    const std::pair<int, int> sizes[] = {{25, 79}, {24, 80}};
    for (const auto& [rows, columns] : sizes) {
        ScratchFolder folder;
        Launch launch = spursearchLaunch(folder, rows, columns);
        launch.screenBefore = "before\r\n";
        PtySession session(launch);
        EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(1)) << rows << "x" << columns;
        EXPECT_FALSE(session.alternateScreen());
        EXPECT_NE(session.screenText().find("Error 5  at pgm-ctr: 100 "), std::string::npos)
            << session.screenText();
        EXPECT_EQ(session.rowText(1), "before") << "the screen was not changed";
        const std::string sizeFound = "the terminal has " + std::to_string(columns) +
                                      " columns and " + std::to_string(rows) + " rows";
        EXPECT_NE(session.screenText().find(sizeFound), std::string::npos) << session.screenText();
        const std::string howToChange =
            ", and the screen needs at least 80 columns and 25 rows: make the window larger "
            "(in xterm: resize -s 25 80)\r\n";
        // The full message is longer than a row and wraps on the screen, so it is looked for in
        // the transcript, where it is unbroken.
        EXPECT_NE(session.transcript().find(sizeFound + howToChange), std::string::npos)
            << session.transcript();
    }
}

// Each case replaces just one of the two streams with a pipe, so the explanation must name the
// right one. Standard error is a pipe too, which lets its text be compared exactly and kept apart
// from what the terminal receives.
TEST(Dialogue, WithoutATerminalTheReportGoesToStandardErrorOnly) {
    const struct {
        Stream input, output;
        const char* explanation;
    } notTerminal[] = {{Stream::pipe, Stream::terminal, "standard input is not a terminal"},
                       {Stream::terminal, Stream::pipe, "standard output is not a terminal"}};
    for (const auto& [input, output, explanation] : notTerminal) {
        ScratchFolder folder;
        Launch launch = spursearchLaunch(folder);
        launch.input = input;
        launch.output = output;
        launch.errors = Stream::pipe;
        PtySession session(launch);
        EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(1));
        EXPECT_EQ(session.standardError(),
                  std::string("Error 5  at pgm-ctr: 100 - ") + explanation + "\n");
        EXPECT_EQ(session.transcript().find("\x1b["), std::string::npos)
            << "nothing drawn on the terminal";
        EXPECT_EQ(session.standardOutput(), "");
    }
}

TEST(Dialogue, ALargerTerminalShowsTheScreenTopLeftAndFollowsAResize) {
    ScratchFolder folder;
    PtySession session(spursearchLaunch(folder, 30, 100));
    ASSERT_TRUE(session.waitForRow(firstPromptRow, "RF lower frequency (MHz) ?"));
    session.type("123");
    ASSERT_TRUE(session.waitForRow(firstPromptRow, promptRow(0, "123")));
    // These cells lie outside the 80x25 screen: right of it, at the far corner and just below it.
    // The surplus area must be painted in the same red.
    for (const Position at : {Position{1, 81}, Position{30, 100}, Position{26, 1}}) {
        EXPECT_EQ(session.cell(at.row, at.column).shownBackground(), red) << at;
    }
    session.resize(40, 120);
    ASSERT_TRUE(session.waitUntil([&] { return session.cell(40, 120).shownBackground() == red; },
                                  "the new area painted red"));
    ASSERT_TRUE(session.waitForQuiet());
    // The resize must keep the half-typed answer and the banner in their places, and the Enter
    // below shows that the line can still be completed.
    EXPECT_EQ(session.rowText(firstPromptRow), promptRow(0, "123"));
    EXPECT_EQ(session.rowText(3), bannerRows[1]);
    session.type("\r");
    ASSERT_TRUE(session.waitForRow(firstPromptRow + 1, "RF upper frequency (MHz) ?"));
}

// Each signal gets a fresh session with an answer half typed, so the program is stopped while it
// waits for input. SIGQUIT is raised by typing the break key, which also tests that the terminal
// still turns that key into a signal.
TEST(Dialogue, SignalsGiveTheTerminalBack) {
    const std::pair<int, std::string_view> endings[] = {{SIGTERM, ""}, {SIGQUIT, keys::breakKey},
                                                        {SIGHUP, ""},  {SIGUSR1, ""},
                                                        {SIGALRM, ""}, {SIGRTMIN + 1, ""}};
    for (const auto& [signalNumber, key] : endings) {
        ScratchFolder folder;
        Launch launch = spursearchLaunch(folder);
        launch.screenBefore = "earlier\r\n";
        PtySession session(launch);
        ASSERT_TRUE(session.waitForRow(firstPromptRow, "RF lower frequency (MHz) ?"));
        session.type("12");
        ASSERT_TRUE(session.waitForRow(firstPromptRow, promptRow(0, "12")));
        if (key.empty()) {
            session.sendSignal(signalNumber);
        } else {
            session.type(key);
        }
        // The program has to exit by itself with 128 plus the signal's number, for example 143 for
        // SIGTERM, which is 15, and not be killed by the signal.
        EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(128 + signalNumber)) << signalNumber;
        if (signalNumber == SIGHUP) continue;  // the terminal is gone for a real hang-up
        EXPECT_FALSE(session.alternateScreen()) << signalNumber;
        EXPECT_TRUE(session.cursorVisible()) << signalNumber;
        EXPECT_EQ(session.rowText(1), "earlier") << signalNumber;
        termios modes{};
        EXPECT_TRUE(session.terminalModes(modes) && (modes.c_lflag & ICANON))
            << signalNumber << ": cooked modes back";
    }
}

// In a terminal's ordinary modes these three keys would interrupt the program, suspend it and stop
// its output. Here they must leave no character in the answer, so the row shows only the 4, and
// the next prompt shows that input and output still flow.
TEST(Dialogue, CtrlCIsAnOrdinaryKey) {
    ScratchFolder folder;
    PtySession session(spursearchLaunch(folder));
    ASSERT_TRUE(session.waitForRow(firstPromptRow, "RF lower frequency (MHz) ?"));
    session.type(keys::ctrl('c'));
    session.type(keys::ctrl('z'));
    session.type(keys::ctrl('s'));
    session.type("4\r");
    ASSERT_TRUE(session.waitForRow(firstPromptRow, promptRow(0, "4")));
    ASSERT_TRUE(session.waitForRow(firstPromptRow + 1, "RF upper frequency (MHz) ?"));
    // No exit status yet means the program is still running after Ctrl-C.
    EXPECT_FALSE(session.exitStatus());
}

}  // namespace
}  // namespace e2e
