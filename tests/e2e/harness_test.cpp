// The harness against small real programs, and the tty through the harness with tty_probe.
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "e2e/pty_harness.h"

namespace {

using e2e::ExitStatus;
using e2e::Launch;
using e2e::PtySession;
using e2e::Rgb;
using e2e::Stream;

// Wraps a script as sh -c, so a test can state its program in one line. Callers change the
// returned Launch before starting a session when they need other streams, sizes or variables.
Launch shell(std::string script) {
    Launch launch;
    launch.program = "/bin/sh";
    launch.arguments = {"-c", std::move(script)};
    return launch;
}

// --- The harness ---------------------------------------------------------------------------

TEST(PtySessionScreenTest, ReadsTextColoursAndCursorAsShown) {
    // The closing read keeps the shell alive, with its screen unchanged, until the test types
    // Enter. The text fills row 1 as follows: "White on red" in columns 1 to 12, a blank in 13,
    // "rev" in 14 to 16, a blank in 17, é in 18 and the bold B in 19.
    PtySession session(shell(
        "printf '\\033[38;2;255;255;255;48;2;170;0;0mWhite on red\\033[0m \\033[7mrev\\033[0m "
        "\\303\\251\\033[1;31mB\\033[0m  \\033[5;10H'; read line"));
    ASSERT_TRUE(session.waitForRow(1,
                                   "White on red rev \xc3\xa9"
                                   "B"));

    const e2e::Cell white = session.cell(1, 1);
    EXPECT_EQ(white.text, "W");
    EXPECT_EQ(white.foreground, (Rgb{255, 255, 255}));
    EXPECT_EQ(white.background, (Rgb{170, 0, 0}));
    EXPECT_FALSE(white.backgroundIsDefault);

    // Column 13 was written after the colour reset, so it must not carry on the red of column 12.
    const e2e::Cell blank = session.cell(1, 13);
    EXPECT_EQ(blank.text, " ");
    EXPECT_TRUE(blank.backgroundIsDefault);
    EXPECT_EQ(blank.background, e2e::defaultBackground);

    const e2e::Cell reversed = session.cell(1, 14);
    EXPECT_TRUE(reversed.reverse);
    // The cell keeps its own colours and a reverse flag; only the shown colours are swapped.
    EXPECT_EQ(reversed.shownForeground(), e2e::defaultBackground);
    EXPECT_EQ(reversed.shownBackground(), e2e::defaultForeground);

    EXPECT_EQ(session.cell(1, 18).text, "\xc3\xa9");
    EXPECT_TRUE(session.cell(1, 19).bold);
    EXPECT_EQ(session.rowTextUntrimmed(1).size(), std::size_t{80 + 1});  // é takes two bytes
    EXPECT_EQ(session.cursor(), (e2e::Position{5, 10}));
    session.type(e2e::keys::enter);
    EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(0));
}

TEST(PtySessionScreenTest, AlternateScreenHidesAndGivesBackTheEarlierScreen) {
    // Mode 1049 switches to the alternate screen and back, and mode 25 shows or hides the cursor.
    // The read between the two halves holds the program there while the test looks.
    Launch launch = shell(
        "printf '\\033[?1049h\\033[?25l\\033[Hin alt'; read line; printf '\\033[?25h\\033[?1049l'");
    launch.screenBefore = "earlier text\r\nsecond line\r\n";
    PtySession session(launch);
    ASSERT_TRUE(session.waitForRow(1, "in alt"));
    EXPECT_TRUE(session.alternateScreen());
    EXPECT_FALSE(session.cursorVisible());
    // Row 2 held "second line" before the switch, so an empty row shows that the alternate screen
    // starts blank.
    EXPECT_EQ(session.rowText(2), "");

    session.type(e2e::keys::enter);
    EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(0));
    EXPECT_FALSE(session.alternateScreen());
    EXPECT_TRUE(session.cursorVisible());
    EXPECT_EQ(session.rowText(1), "earlier text");
    EXPECT_EQ(session.rowText(2), "second line");
}

TEST(PtySessionScreenTest, AnswersTheProgramsTerminalQueries) {
    // The script puts the cursor at row 3, column 5 and asks for its position. The reply is ESC [
    // 3 ; 5 R, six bytes, which is why head takes exactly 6. It has no line end, so without raw
    // mode the terminal would hold it back from the reader; -echo keeps it off the screen.
    PtySession session(shell(
        "stty raw -echo; printf '\\033[3;5H\\033[6n'; r=$(head -c 6 | od -An -tx1); stty sane;"
        " echo; echo \"answer:$r\""));
    EXPECT_TRUE(session.waitForScreenContaining("answer: 1b 5b 33 3b 35 52"));
    EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(0));
}

// A script that kills itself must be reported as ended by that signal, distinct from any exit code
// such as 128 plus its number.
TEST(PtySessionExitTest, ReportsExitCodesAndSignals) {
    struct Case {
        const char* script;
        ExitStatus expected;
    };
    const Case cases[] = {
        {"exit 0", ExitStatus::ofCode(0)},
        {"echo last words; exit 7", ExitStatus::ofCode(7)},
        {"kill -TERM $$", ExitStatus::ofSignal(SIGTERM)},
        {"kill -QUIT $$", ExitStatus::ofSignal(SIGQUIT)},
    };
    for (const Case& c : cases) {
        PtySession session(shell(c.script));
        EXPECT_EQ(session.waitForExit(), c.expected) << c.script;
    }
}

TEST(PtySessionExitTest, OutputWrittenJustBeforeExitIsOnTheScreen) {
    PtySession session(shell("i=0; while [ $i -lt 30 ]; do echo line $i; i=$((i+1)); done"));
    EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(0));
    EXPECT_EQ(session.rowText(24), "line 29");
    EXPECT_NE(session.transcript().find("line 0\r\n"), std::string::npos);
}

TEST(PtySessionExitTest, AProgramThatCannotStartExitsWith127) {
    Launch launch;
    launch.program = "/nonexistent/program";
    PtySession session(launch);
    // The failure to start shows up as an exit status, 127 as a shell gives for a command it
    // cannot find, and not as an error from the constructor.
    EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(127));
}

TEST(PtySessionExitTest, DestructorEndsAProgramThatWouldNotEnd) {
    int processId = 0;
    {
        // The shell ignores the polite signals and loops for ever, so the destructor has to use
        // something that cannot be ignored.
        PtySession session(shell("trap '' TERM HUP INT; while :; do sleep 1; done"));
        // The quiet spell gives the shell time to set its trap; ended earlier, it would die of an
        // ordinary signal and the test would show less.
        ASSERT_TRUE(session.waitForQuiet(std::chrono::milliseconds(50)));
        processId = session.processId();
    }
    errno = 0;
    // Signal 0 sends nothing and only asks whether the process exists. A zombie still counts as
    // existing, so ESRCH shows that the child was reaped as well as killed.
    EXPECT_EQ(::kill(processId, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

TEST(PtySessionLaunchTest, SetsTheEnvironment) {
    struct Case {
        // No value means that COLORTERM is absent, which differs from empty: the script's
        // ${COLORTERM-unset} substitutes "unset" only for a variable that is not set at all.
        std::optional<std::string> colorTerm;
        const char* expected;
    };
    const Case cases[] = {{"truecolor", "xterm-256color/truecolor/x y"},
                          {"24bit", "xterm-256color/24bit/x y"},
                          {std::nullopt, "xterm-256color/unset/x y"}};
    for (const Case& c : cases) {
        Launch launch = shell("echo \"$TERM/${COLORTERM-unset}/$EXTRA\"");
        launch.colorTerm = c.colorTerm;
        launch.environment = {{"EXTRA", "x y"}};
        PtySession session(launch);
        EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(0));
        EXPECT_EQ(session.rowText(1), c.expected);
    }
}

TEST(PtySessionLaunchTest, SizeAndWorkingDirectory) {
    Launch launch = shell("stty size; pwd");
    launch.rows = 30;
    launch.columns = 100;
    launch.workingDirectory = "/tmp";
    PtySession session(launch);
    EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(0));
    EXPECT_EQ(session.rowText(1), "30 100");
    EXPECT_EQ(session.rowText(2), "/tmp");
    EXPECT_EQ(session.rowTextUntrimmed(1).size(), std::size_t{100});
}

TEST(PtySessionStreamTest, OutputAndErrorsToPipes) {
    // Input stays on the terminal, so the last test succeeds, prints "in" and gives the script its
    // exit code 0.
    Launch launch = shell("[ -t 1 ] || echo 'not a terminal'; echo oops >&2; [ -t 0 ] && echo in");
    launch.output = Stream::pipe;
    launch.errors = Stream::pipe;
    PtySession session(launch);
    EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(0));
    // A pipe does no output processing, so the line ends stay LF here, unlike the CR LF in a
    // terminal's transcript.
    EXPECT_EQ(session.standardOutput(), "not a terminal\nin\n");
    EXPECT_EQ(session.standardError(), "oops\n");
    // With both streams on pipes the screen text may hold nothing but the line ends between its
    // empty rows.
    EXPECT_EQ(session.screenText().find_first_not_of('\n'), std::string::npos);
}

TEST(PtySessionStreamTest, InputFromAPipe) {
    Launch launch = shell("[ -t 0 ] || echo 'input is a pipe'; read x; echo \"got $x\"; cat");
    // Only the input is a pipe; the output still goes to the terminal, so the replies are read
    // from the screen. type() then writes to the pipe, where nothing turns CR into LF, hence the
    // "\n" below.
    launch.input = Stream::pipe;
    PtySession session(launch);
    ASSERT_TRUE(session.waitForRow(1, "input is a pipe"));
    session.type("hello\n");
    ASSERT_TRUE(session.waitForRow(2, "got hello"));
    session.closeInput();  // cat sees the end of its input
    EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(0));
}

// --- The tty, through tty_probe --------------------------------------------------------------

Launch probe(std::vector<std::string> arguments = {}) {
    Launch launch;
    launch.program = TTY_PROBE;
    launch.arguments = std::move(arguments);
    launch.columns = 200;  // the keys line never wraps
    return launch;
}

// Reads the modes a new terminal starts with from a pty pair opened for that purpose, as the
// reference for restored modes. If openpty fails, the result stays all zero.
termios freshTerminalModes() {
    int master = -1;
    int slave = -1;
    termios modes{};
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
        ::tcgetattr(slave, &modes);
        ::close(slave);
        ::close(master);
    }
    return modes;
}

// Compares the four flag words and the control characters field by field, since a memcmp of the
// whole struct would also take in padding. Line speeds are not compared.
bool sameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// The session is optional because each test picks its own launch, and some run several in a row:
// emplace destroys the running session before it starts the next.
class TtyTest : public testing::Test {
protected:
    void startProbe(Launch launch = probe()) {
        session_.emplace(std::move(launch));
        ASSERT_TRUE(session_->waitForScreenContaining("keys:"));
    }
    // The row showing the byte values read so far.
    std::string keysLine() const {
        const std::string screen = session_->screenText();
        // Takes the last "keys:" on the screen, up to the end of its row. The text must already be
        // there, as substr throws when the search finds nothing; startProbe waits for it first.
        const std::size_t start = screen.rfind("keys:");
        return screen.substr(start, screen.find('\n', start) - start);
    }
    // Compares the whole line, so an extra or missing byte fails as surely as a wrong one.
    testing::AssertionResult waitForKeysLine(const std::string& expected) {
        return session_->waitUntil([&] { return keysLine() == expected; },
                                   "for the keys line \"" + expected + "\"");
    }

    std::optional<PtySession> session_;
};

TEST_F(TtyTest, EveryKeyArrivesAsItsByte) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* values;
    };
    // The keys go to one probe in this order. The letters after Ctrl-S and Ctrl-V show that the
    // key before them neither stopped the output nor quoted the next character.
    const Case cases[] = {
        {"Enter", "\r", " 13"},
        {"Ctrl-C", e2e::keys::ctrl('c'), " 3"},
        {"Ctrl-S", e2e::keys::ctrl('s'), " 19"},  // would stop the output if flow control were on
        {"letter after Ctrl-S", "x", " 120"},
        {"Ctrl-Q", e2e::keys::ctrl('q'), " 17"},
        {"Ctrl-Z", e2e::keys::ctrl('z'), " 26"},
        {"Ctrl-V", e2e::keys::ctrl('v'), " 22"},
        {"letter after Ctrl-V", "y", " 121"},
        {"Ctrl-O", e2e::keys::ctrl('o'), " 15"},
        {"Ctrl-D", e2e::keys::ctrl('d'), " 4"},
        {"Ctrl-J", e2e::keys::ctrl('j'), " 10"},
        {"Backspace", std::string(e2e::keys::backspace), " 127"},
        {"Left arrow", std::string(e2e::keys::left), " 27 91 68"},
        {"F1", std::string(e2e::keys::f1), " 27 79 80"},
        {"eight-bit bytes", "\xc3\xa9\xff", " 195 169 255"},
    };
    startProbe();
    std::string expected = "keys:";
    for (const Case& c : cases) {
        session_->type(c.bytes);
        // The line grows with each key: "keys: 13" after Enter, "keys: 13 3" after Ctrl-C.
        expected += c.values;
        ASSERT_TRUE(waitForKeysLine(expected)) << c.name;
    }
    EXPECT_EQ(session_->rowText(3), "") << "the keys were echoed";
    session_->type("q");
    EXPECT_EQ(session_->waitForExit(), ExitStatus::ofCode(0));
}

TEST_F(TtyTest, TakesRawModeAndGivesTheModesBack) {
    startProbe();
    termios raw{};
    ASSERT_TRUE(session_->terminalModes(raw));
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | IEXTEN), 0u);
    // ISIG stays on so that the break key still raises SIGQUIT. Ctrl-C and Ctrl-Z would raise
    // signals too, so their control characters are disabled below and they arrive as bytes 3 and
    // 26.
    EXPECT_NE(raw.c_lflag & ISIG, 0u);
    EXPECT_EQ(raw.c_iflag & (ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP), 0u);
    EXPECT_EQ(raw.c_oflag & OPOST, 0u);
    EXPECT_EQ(raw.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(raw.c_cc[VINTR], _POSIX_VDISABLE);
    EXPECT_EQ(raw.c_cc[VSUSP], _POSIX_VDISABLE);
    EXPECT_EQ(raw.c_cc[VQUIT], freshTerminalModes().c_cc[VQUIT]);

    session_->type("q");
    EXPECT_EQ(session_->waitForExit(), ExitStatus::ofCode(0));
    EXPECT_TRUE(session_->waitForScreenContaining("ended, modes restored"));
    termios after{};
    ASSERT_TRUE(session_->terminalModes(after));
    // The probe's terminal started with default modes, so modes given back must equal those of a
    // newly opened one.
    EXPECT_TRUE(sameModes(after, freshTerminalModes()));
}

TEST_F(TtyTest, KeysTypedBeforeRawModeAreKept) {
    // The probe takes the terminal only once the line is in the input queue, so a flushing
    // switch to raw mode would lose it. It was typed in cooked mode, where the terminal turned
    // Enter into 10; the tty gives it back as 13.
    session_.emplace(probe({"--typeahead", "3"}));
    session_->type("ab\r");
    ASSERT_TRUE(session_->waitForScreenContaining("keys: 97 98 13"));
    session_->type("q");
    EXPECT_EQ(session_->waitForExit(), ExitStatus::ofCode(0));
}

TEST_F(TtyTest, BreakKeyAndTerminationSignalsEndTheWaitAndRestore) {
    struct Case {
        const char* name;
        // A function per case lets the typed key and the directly sent signals share one table and
        // one loop.
        std::function<void(PtySession&)> send;
        int signalNumber;
    };
    const Case cases[] = {
        {"Ctrl-\\", [](PtySession& s) { s.type(e2e::keys::breakKey); }, SIGQUIT},
        {"SIGTERM", [](PtySession& s) { s.sendSignal(SIGTERM); }, SIGTERM},
        {"SIGINT", [](PtySession& s) { s.sendSignal(SIGINT); }, SIGINT},
        {"SIGHUP", [](PtySession& s) { s.sendSignal(SIGHUP); }, SIGHUP},
    };
    for (const Case& c : cases) {
        startProbe();
        c.send(*session_);
        // Each ending is a normal exit with 128 plus the signal: 131 for Ctrl-\, 143 for SIGTERM,
        // 130 for SIGINT and 129 for SIGHUP.
        EXPECT_EQ(session_->waitForExit(), ExitStatus::ofCode(128 + c.signalNumber)) << c.name;
        EXPECT_TRUE(session_->waitForScreenContaining(
            "terminated with status " + std::to_string(128 + c.signalNumber) + ", modes restored"))
            << c.name;
    }
}

TEST_F(TtyTest, ClosedTerminalEndsTheRunAsAHangUp) {
    startProbe();
    session_->hangUp();
    // The exit code is the only evidence here, as the terminal that would show a message is gone.
    EXPECT_EQ(session_->waitForExit(), ExitStatus::ofCode(128 + SIGHUP));
}

TEST_F(TtyTest, ResizeWakesTheWaitAndIsTakenOnce) {
    startProbe();
    session_->resize(30, 120);
    ASSERT_TRUE(session_->waitForScreenContaining("resize 30x120"));
    // The key makes the probe go round its wait once more, so a resize reported twice would be on
    // the screen by the time 107 appears.
    session_->type("k");
    ASSERT_TRUE(waitForKeysLine("keys: 107"));
    // The second search starts just past the six characters of "30x120", so it can only find a
    // further report.
    EXPECT_EQ(session_->screenText().find("resize", session_->screenText().find("30x120") + 6),
              std::string::npos);
    EXPECT_EQ(session_->rows(), 30);
    EXPECT_EQ(session_->columns(), 120);
}

TEST_F(TtyTest, ReportsSizeAndTrueColourAtOpen) {
    struct Case {
        std::optional<std::string> colorTerm;
        const char* expected;
    };
    // Just the values "truecolor" and "24bit" count as true colour; another value, such as "yes",
    // is treated like an unset variable.
    const Case cases[] = {{"truecolor", "open truecolour=1 size=25x200"},
                          {"24bit", "open truecolour=1 size=25x200"},
                          {"yes", "open truecolour=0 size=25x200"},
                          {std::nullopt, "open truecolour=0 size=25x200"}};
    for (const Case& c : cases) {
        Launch launch = probe();
        launch.colorTerm = c.colorTerm;
        startProbe(launch);
        EXPECT_EQ(session_->rowText(1), c.expected) << c.colorTerm.value_or("unset");
    }
}

TEST_F(TtyTest, NoTtyWhenInputOrOutputIsNotATerminal) {
    for (const bool inputIsPipe : {true, false}) {
        Launch launch = probe();
        (inputIsPipe ? launch.input : launch.output) = Stream::pipe;
        // A session of its own instead of startProbe, which would wait for a keys line that this
        // probe never shows.
        PtySession session(launch);
        EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(2));
        // The refusal goes to standard output: on the screen when the input is the pipe, in the
        // captured pipe when the output is. Only the captured text keeps its line end.
        const std::string said = inputIsPipe ? session.rowText(1) : session.standardOutput();
        EXPECT_EQ(said, inputIsPipe ? "no terminal" : "no terminal\n");
    }
}

TEST_F(TtyTest, LongWriteArrivesWholeThroughInterruptions) {
    // More than the terminal buffers, so the write blocks while the harness does not read, and
    // the resizes interrupt it part way.
    constexpr int length = 300000;
    session_.emplace(probe({"--bulk", std::to_string(length)}));
    // Output in the transcript shows that the long write has begun, so the resizes cannot all come
    // before it.
    ASSERT_TRUE(session_->waitUntil([&] { return !session_->transcript().empty(); },
                                    "for the first output"));
    // The rows alternate between 25 and 26 because Linux sends SIGWINCH only when the size really
    // changes. The first call repeats the starting 25x200, so the changes begin with the second.
    for (int i = 0; i < 20; ++i) session_->resize(25 + i % 2, 200);
    ASSERT_TRUE(session_->waitForScreenContaining("keys:"));
    std::string expected;
    for (int i = 0; i < length; ++i) expected += static_cast<char>('0' + i % 10);
    // The search needs all 300000 digits unbroken and the closing line straight after them, so a
    // write cut short by an interruption fails. It uses the transcript because the screen holds
    // only the last rows.
    EXPECT_NE(session_->transcript().find(expected + "\r\nbulk done\r\n"), std::string::npos);
}

}  // namespace
