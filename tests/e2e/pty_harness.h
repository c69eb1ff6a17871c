// Runs a program in a pseudo-terminal read through libvterm, for tests of the whole program:
// keys go in as a terminal sends them, the screen comes out as a person sees it, and every wait
// has a time-out so a faulty program fails its test instead of hanging it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct termios;
struct VTerm;
struct VTermScreen;

namespace e2e {

// Waits are generous because the tests run under sanitizers; they guard against hangs only.
inline constexpr std::chrono::milliseconds defaultTimeout{10000};

// The byte sequences an xterm-like terminal sends for keys (cursor keys in normal mode).
namespace keys {
inline constexpr std::string_view enter = "\r";
inline constexpr std::string_view backspace = "\x7f";
inline constexpr std::string_view escape = "\x1b";
inline constexpr std::string_view tab = "\t";
inline constexpr std::string_view up = "\x1b[A";
inline constexpr std::string_view down = "\x1b[B";
inline constexpr std::string_view right = "\x1b[C";
inline constexpr std::string_view left = "\x1b[D";
inline constexpr std::string_view home = "\x1b[H";
inline constexpr std::string_view end = "\x1b[F";
inline constexpr std::string_view insert = "\x1b[2~";
inline constexpr std::string_view deleteKey = "\x1b[3~";
inline constexpr std::string_view pageUp = "\x1b[5~";
inline constexpr std::string_view pageDown = "\x1b[6~";
inline constexpr std::string_view f1 = "\x1bOP";
inline constexpr std::string_view f2 = "\x1bOQ";
inline constexpr std::string_view f3 = "\x1bOR";
inline constexpr std::string_view f4 = "\x1bOS";
inline constexpr std::string_view f5 = "\x1b[15~";
inline constexpr std::string_view f6 = "\x1b[17~";
inline constexpr std::string_view f7 = "\x1b[18~";
inline constexpr std::string_view f8 = "\x1b[19~";
inline constexpr std::string_view f9 = "\x1b[20~";
inline constexpr std::string_view f10 = "\x1b[21~";
inline constexpr std::string_view f11 = "\x1b[23~";
inline constexpr std::string_view f12 = "\x1b[24~";
inline constexpr std::string_view breakKey = "\x1c";  // Ctrl-\, the terminal's quit character

// Ctrl with a letter: 'c' or 'C' gives 3.
inline std::string ctrl(char letter) { return std::string(1, static_cast<char>(letter & 0x1f)); }
}  // namespace keys

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Rgb& colour) {
        return out << '(' << colour.red << ", " << colour.green << ", " << colour.blue << ')';
    }
};

// The colours of the emulated terminal where the program has set none.
inline constexpr Rgb defaultForeground{192, 192, 192};
inline constexpr Rgb defaultBackground{0, 0, 0};

struct Cell {
    std::string text;  // UTF-8; " " for an empty cell
    Rgb foreground;    // as set, before `reverse` swaps them
    Rgb background;
    bool reverse = false;
    bool bold = false;
    bool foregroundIsDefault = false;
    bool backgroundIsDefault = false;

    // What a person sees: the two colours swapped in a reverse cell.
    Rgb shownForeground() const { return reverse ? background : foreground; }
    Rgb shownBackground() const { return reverse ? foreground : background; }
};

struct Position {
    int row = 0;  // from 1
    int column = 0;
    friend bool operator==(const Position&, const Position&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Position& at) {
        return out << "row " << at.row << ", column " << at.column;
    }
};

struct ExitStatus {
    bool exited = true;  // false: ended by a signal
    int code = 0;        // the exit code, or the signal number
    static ExitStatus ofCode(int code) { return {true, code}; }
    static ExitStatus ofSignal(int signalNumber) { return {false, signalNumber}; }
    friend bool operator==(const ExitStatus&, const ExitStatus&) = default;
    friend std::ostream& operator<<(std::ostream& out, const ExitStatus& status) {
        return out << (status.exited ? "exit code " : "signal ") << status.code;
    }
};

// Where a standard stream of the program goes.
enum class Stream : std::uint8_t {
    terminal,  // the pseudo-terminal
    pipe,      // a pipe: the harness writes standard input, or collects the output
};

struct Launch {
    std::string program;
    std::vector<std::string> arguments;
    int rows = 25;
    int columns = 80;
    std::string term = "xterm-256color";
    std::optional<std::string> colorTerm = "truecolor";  // nullopt: COLORTERM unset
    // Set on top of the test's own environment (after TERM and COLORTERM).
    std::vector<std::pair<std::string, std::string>> environment;
    std::string workingDirectory;  // empty: the test's own
    Stream input = Stream::terminal;
    Stream output = Stream::terminal;
    Stream errors = Stream::terminal;
    // Bytes shown on the terminal before the program starts, as the user's earlier screen.
    std::string screenBefore;
    // Resource limits set in the program's process before it starts (setrlimit resource and
    // the soft and hard limit both).
    std::vector<std::pair<int, std::uint64_t>> limits;
};

class PtySession {
public:
    // Starts the program at once; a program that cannot be started exits with code 127.
    explicit PtySession(Launch launch);
    ~PtySession();  // kills the program if it still runs
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // --- Input -------------------------------------------------------------------------------
    // Sends bytes as typed: to the terminal, or to the input pipe when input is Stream::pipe.
    void type(std::string_view bytes);
    // Ends the input pipe (Stream::pipe only).
    void closeInput();
    void sendSignal(int signalNumber);
    // Resizes the terminal; the kernel sends SIGWINCH to the program.
    void resize(int rows, int columns);
    // Closes the terminal's master side, as when a terminal window is closed.
    void hangUp();

    // --- Waiting: each pumps the program's output until the condition holds ---------------------
    testing::AssertionResult waitUntil(const std::function<bool()>& condition,
                                       std::string_view what,
                                       std::chrono::milliseconds timeout = defaultTimeout);
    testing::AssertionResult waitForRow(int row, std::string_view trimmedText,
                                        std::chrono::milliseconds timeout = defaultTimeout);
    testing::AssertionResult waitForRowContaining(
        int row, std::string_view text, std::chrono::milliseconds timeout = defaultTimeout);
    testing::AssertionResult waitForScreenContaining(
        std::string_view text, std::chrono::milliseconds timeout = defaultTimeout);
    // Until no output has come for `quietFor` (or the program has ended).
    testing::AssertionResult waitForQuiet(
        std::chrono::milliseconds quietFor = std::chrono::milliseconds(300),
        std::chrono::milliseconds timeout = defaultTimeout);
    // The exit status once the program has ended (its output read to the end), or nullopt
    // when it still runs after `timeout`.
    std::optional<ExitStatus> waitForExit(std::chrono::milliseconds timeout = defaultTimeout);
    // Reads whatever output is waiting, without waiting.
    void pump();
    // The program's bytes that the terminal holds unread: between waits the harness reads
    // nothing, as a terminal that has stopped reading, and the program's writes fill it.
    std::size_t unreadTerminalBytes() const;

    // --- The screen as a person sees it (rows and columns from 1) -----------------------------
    int rows() const { return rows_; }
    int columns() const { return columns_; }
    Cell cell(int row, int column) const;
    std::string rowText(int row) const;  // trailing blanks removed
    std::string rowTextUntrimmed(int row) const;
    std::string screenText() const;  // every row trimmed, joined by '\n'
    Position cursor() const;
    bool alternateScreen() const { return alternateScreen_; }
    bool cursorVisible() const { return cursorVisible_; }

    // --- The rest ------------------------------------------------------------------------------
    const std::string& transcript() const { return transcript_; }  // every byte from the terminal
    const std::string& standardOutput() const { return standardOutput_; }  // Stream::pipe
    const std::string& standardError() const { return standardError_; }    // Stream::pipe
    std::optional<ExitStatus> exitStatus() const { return exitStatus_; }
    int processId() const { return processId_; }
    // The terminal's modes as the program has set them (read through the master side); false
    // once the terminal is closed.
    bool terminalModes(termios& modes) const;
    // Sets the terminal's modes as another program on it would (a shell while the program is
    // stopped).
    bool setTerminalModes(const termios& modes);
    // The program's state letter from /proc (S sleeping, T stopped, ...), and the kernel function
    // it sleeps in where the kernel tells; empty once it has ended.
    std::string processState() const;
    std::string waitChannel() const;
    // The same of any process, such as a job that a shell in the terminal started.
    static std::string processStateOf(int processId);
    static std::string waitChannelOf(int processId);
    // The text of /proc/PID/NAME; empty once the process has ended.
    static std::string processFile(int processId, const char* name);
    // The terminal's foreground process group, which a job-control shell gives each job; -1
    // once the terminal is closed.
    int foregroundProcessGroup() const;

private:
    void start(const Launch& launch);
    void feedTerminal(std::string_view bytes);
    // Waits up to `waitMs` for output and reads it; notes the program's end.
    void pumpFor(int waitMs);
    void readOutput();
    // Notes the program's exit status once it has ended.
    void reapChild(bool block);
    void writeToTerminal(std::string_view bytes);
    std::string describeScreen() const;

    // Sends the emulated terminal's answers to the program's queries, as far as it takes them.
    void flushAnswers();

    struct VtermCallbacks;
    friend struct VtermCallbacks;

    int rows_;
    int columns_;
    VTerm* vterm_ = nullptr;
    VTermScreen* screen_ = nullptr;
    bool alternateScreen_ = false;
    bool cursorVisible_ = true;

    int processId_ = -1;
    int master_ = -1;
    bool terminalEnded_ = false;  // the slave side is closed: nothing more to read
    int inputPipe_ = -1;
    int outputPipe_ = -1;
    int errorPipe_ = -1;
    std::string pendingAnswers_;
    std::string transcript_;
    std::string standardOutput_;
    std::string standardError_;
    std::optional<ExitStatus> exitStatus_;
    std::chrono::steady_clock::time_point lastOutput_;
};

}  // namespace e2e
