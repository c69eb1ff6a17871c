/*
 * Runs a program on a pseudo-terminal for a test and keeps, in a libvterm emulator, the screen a
 * person would see. The constructor sets up the emulator and then forks the program. After that
 * nothing happens in the background: state advances when a call pumps, which reaps the program,
 * reads its terminal and pipes, feeds the emulator and sends back the emulator's answers. The
 * waiting calls pump until their condition holds, while the screen queries show the state as of
 * the last pump. Rows and columns count from 1, and a descriptor of -1 means that the channel is
 * absent or closed.
 */
#include "e2e/pty_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

VTermColor rgbColour(Rgb colour) {
    VTermColor result;
    vterm_color_rgb(&result, static_cast<std::uint8_t>(colour.red),
                    static_cast<std::uint8_t>(colour.green),
                    static_cast<std::uint8_t>(colour.blue));
    return result;
}

// Encodes by hand because the emulator gives code points while the tests compare UTF-8 strings.
// U+2013 takes the three-byte branch: 0xe0 | 2, 0x80 | 0 and 0x80 | 0x13 give the bytes e2 80 93.
void appendUtf8(std::string& text, std::uint32_t codePoint) {
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        text += static_cast<char>(0xc0 | (codePoint >> 6));
        text += static_cast<char>(0x80 | (codePoint & 0x3f));
    } else if (codePoint < 0x10000) {
        text += static_cast<char>(0xe0 | (codePoint >> 12));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3f));
        text += static_cast<char>(0x80 | (codePoint & 0x3f));
    } else {
        text += static_cast<char>(0xf0 | (codePoint >> 18));
        text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3f));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3f));
        text += static_cast<char>(0x80 | (codePoint & 0x3f));
    }
}

std::string trimmed(std::string text) {
    // For a text of blanks alone, or an empty one, the search gives npos, and npos + 1 wraps to 0,
    // so the whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Resetting the caller's variable to -1 makes a second close do nothing, so hangUp() or
// closeInput() can come before the destructor without closing a number that has since been reused.
void closeDescriptor(int& descriptor) {
    if (descriptor >= 0) ::close(descriptor);
    descriptor = -1;
}

// A pipe whose ends both close on exec; the child's copy of its end is made by dup2, which
// clears the flag on the copy only.
void makePipe(int ends[2]) {
    if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
}

// The callers here test for `ended` alone. It can come back after bytes were read in the same
// call, so it does not mean that nothing arrived.
enum class Drain : std::uint8_t { nothing, some, ended };

// Reads what `descriptor` has now into `into`: `ended` at end of file, or at EIO once the
// terminal's slave side is closed.
Drain drainInto(int descriptor, std::string& into) {
    Drain result = Drain::nothing;
    char buffer[4096];
    // Loops until the descriptor is empty, which relies on the O_NONBLOCK that start() sets: on a
    // blocking descriptor the last read would hang instead of giving EAGAIN.
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count > 0) {
            into.append(buffer, static_cast<std::size_t>(count));
            result = Drain::some;
            continue;
        }
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && errno == EAGAIN) return result;
        return Drain::ended;
    }
}

std::vector<std::string> environmentFor(const Launch& launch) {
    std::vector<std::pair<std::string, std::string>> settings = {{"TERM", launch.term}};
    if (launch.colorTerm) settings.emplace_back("COLORTERM", *launch.colorTerm);
    settings.insert(settings.end(), launch.environment.begin(), launch.environment.end());

    // LINES and COLUMNS would override the terminal's own size; COLORTERM is set or unset here.
    std::vector<std::string> removed = {"LINES", "COLUMNS", "COLORTERM"};
    // An inherited variable that the launch also sets is left out, so that the old value does not
    // stand in the environment beside the new one.
    for (const auto& setting : settings) removed.push_back(setting.first);

    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const std::string name(text.substr(0, text.find('=')));
        if (std::find(removed.begin(), removed.end(), name) == removed.end()) {
            result.emplace_back(text);
        }
    }
    for (const auto& [name, value] : settings) result.push_back(name + "=" + value);
    return result;
}

// Builds the null-terminated array that exec expects. The pointers lead into the strings' own
// buffers, so `texts` must outlive the result and stay unchanged.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

// The functions libvterm calls back, nested in the class so that they reach its private members.
// `user` is the session that the constructor registered, so a session has to stay at the same
// address for its whole life.
struct PtySession::VtermCallbacks {
    static int setProperty(VTermProp property, VTermValue* value, void* user) {
        auto* session = static_cast<PtySession*>(user);
        if (property == VTERM_PROP_ALTSCREEN) session->alternateScreen_ = value->boolean != 0;
        if (property == VTERM_PROP_CURSORVISIBLE) session->cursorVisible_ = value->boolean != 0;
        return 1;
    }

    // Takes the emulator's replies to the program's queries, such as a request for the cursor
    // position. They are kept here and written by flushAnswers(), because this runs in the middle
    // of vterm_input_write().
    static void answer(const char* bytes, std::size_t length, void* user) {
        static_cast<PtySession*>(user)->pendingAnswers_.append(bytes, length);
    }
};

PtySession::PtySession(Launch launch) : rows_(launch.rows), columns_(launch.columns) {
    vterm_ = vterm_new(rows_, columns_);
    vterm_set_utf8(vterm_, 1);
    vterm_output_set_callback(vterm_, &VtermCallbacks::answer, this);
    screen_ = vterm_obtain_screen(vterm_);
    // Static because libvterm keeps the pointer and does not copy the table. The callbacks left
    // null are skipped.
    static const VTermScreenCallbacks callbacks = [] {
        VTermScreenCallbacks table{};
        table.settermprop = &VtermCallbacks::setProperty;
        return table;
    }();
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    const VTermColor foreground = rgbColour(defaultForeground);
    const VTermColor background = rgbColour(defaultBackground);
    vterm_state_set_default_colors(vterm_obtain_state(vterm_), &foreground, &background);
    // Without an alternate buffer the emulator would not honour a program's switch to the
    // alternate screen, and alternateScreen_ would stay as it was.
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
    // Goes straight to the emulator, so this text is on the screen before the program starts but
    // does not appear in transcript_.
    feedTerminal(launch.screenBefore);
    pendingAnswers_.clear();  // nobody asked yet
    start(launch);
}

PtySession::~PtySession() {
    // Once exitStatus_ is set the process has been reaped and its number may belong to another
    // one, so no signal is sent. The second kill reaches a child that has not yet become the
    // leader of its own group.
    if (!exitStatus_ && processId_ > 0) {
        // The program leads its own session and process group: end the whole group.
        ::kill(-processId_, SIGKILL);
        ::kill(processId_, SIGKILL);
        // Blocks, which ends soon after SIGKILL, so that no zombie is left behind for the rest of
        // the test run.
        reapChild(true);
    }
    closeDescriptor(master_);
    closeDescriptor(inputPipe_);
    closeDescriptor(outputPipe_);
    closeDescriptor(errorPipe_);
    vterm_free(vterm_);
}

// Forks the program with the terminal as its standard streams, except those the launch asks to
// have as pipes. Ignoring SIGPIPE holds for the whole test process, not for this session alone.
void PtySession::start(const Launch& launch) {
    // Writing to the input pipe of a program that has ended must fail, not kill the test.
    std::signal(SIGPIPE, SIG_IGN);

    // The argument and environment arrays are built before the fork, since allocating memory in
    // the child could deadlock on a lock that another thread held at that moment.
    std::vector<std::string> arguments = {launch.program};
    arguments.insert(arguments.end(), launch.arguments.begin(), launch.arguments.end());
    std::vector<std::string> environment = environmentFor(launch);
    std::vector<char*> argumentPointers = pointersTo(arguments);
    std::vector<char*> environmentPointers = pointersTo(environment);

    // A pair left at -1 marks a stream that stays on the terminal; the child's dup2 tests and
    // closeDescriptor() both rely on this.
    int input[2] = {-1, -1};
    int output[2] = {-1, -1};
    int errors[2] = {-1, -1};
    if (launch.input == Stream::pipe) makePipe(input);
    if (launch.output == Stream::pipe) makePipe(output);
    if (launch.errors == Stream::pipe) makePipe(errors);

    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows_);
    size.ws_col = static_cast<unsigned short>(columns_);
    // The kernel's default modes for a new terminal: cooked, echoing, as a shell leaves them.
    processId_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (processId_ < 0) throw std::runtime_error("forkpty failed");
    if (processId_ == 0) {
        // The child: only async-signal-safe calls until exec.
        std::signal(SIGPIPE, SIG_DFL);
        // The signal mask survives exec, as an ignored SIGPIPE does, so both are put back or the
        // program would inherit them from the test process.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (input[0] >= 0) ::dup2(input[0], STDIN_FILENO);
        if (output[1] >= 0) ::dup2(output[1], STDOUT_FILENO);
        if (errors[1] >= 0) ::dup2(errors[1], STDERR_FILENO);
        // The soft and the hard limit are set alike, so an unprivileged program cannot raise its
        // own limit again. A failed setrlimit, chdir or exec shows up in the test as exit status
        // 127.
        for (const auto& [resource, limit] : launch.limits) {
            const rlimit both{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
            if (::setrlimit(static_cast<decltype(RLIMIT_FSIZE)>(resource), &both) != 0) _exit(127);
        }
        // Changing folder comes before exec, so a relative program path that contains a slash is
        // resolved from workingDirectory.
        if (!launch.workingDirectory.empty() && ::chdir(launch.workingDirectory.c_str()) != 0) {
            _exit(127);
        }
        ::execvpe(argumentPointers[0], argumentPointers.data(), environmentPointers.data());
        _exit(127);
    }

    // The parent must drop the child's ends. While it held the writing end of an output pipe, that
    // pipe would never reach end of file, and while it held the reading end of the input pipe,
    // writing to an ended program would not fail.
    closeDescriptor(input[0]);
    closeDescriptor(output[1]);
    closeDescriptor(errors[1]);
    inputPipe_ = input[1];
    outputPipe_ = output[0];
    errorPipe_ = errors[0];
    for (const int descriptor : {master_, inputPipe_, outputPipe_, errorPipe_}) {
        if (descriptor < 0) continue;
        ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) | O_NONBLOCK);
    }
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    // Counts the launch as output, so that waitForQuiet() does not find a program quiet that has
    // only just started.
    lastOutput_ = Clock::now();
}

// The callbacks run inside this call, so the flags for the cursor and the alternate screen and any
// pending answers are up to date when it returns.
void PtySession::feedTerminal(std::string_view bytes) {
    if (bytes.empty()) return;
    vterm_input_write(vterm_, bytes.data(), bytes.size());
}

// A write may take part of the answers; what was taken is erased and the rest stays in order.
// After a hang-up, or on an error other than EINTR and EAGAIN, nobody is left to read them and
// they are dropped.
void PtySession::flushAnswers() {
    if (master_ < 0) {
        pendingAnswers_.clear();
        return;
    }
    while (!pendingAnswers_.empty()) {
        const ssize_t count = ::write(master_, pendingAnswers_.data(), pendingAnswers_.size());
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && errno == EAGAIN) return;  // the rest goes with the next pump
        if (count < 0) {
            pendingAnswers_.clear();
            return;
        }
        pendingAnswers_.erase(0, static_cast<std::size_t>(count));
    }
}

// One step of the session, waiting at most waitMs for something to read. The result of poll is not
// needed, as the reads do not block and simply find nothing. With no descriptor left poll just
// sleeps, which keeps waiting loops from spinning. Answers go last, so a query read in this step
// is answered in the same step.
void PtySession::pumpFor(int waitMs) {
    pollfd waits[3];
    nfds_t count = 0;
    // A terminal whose other side is closed reports a hang-up at every poll, so leaving it in
    // would make each wait return at once.
    if (master_ >= 0 && !terminalEnded_) waits[count++] = {master_, POLLIN, 0};
    for (const int descriptor : {outputPipe_, errorPipe_}) {
        if (descriptor >= 0) waits[count++] = {descriptor, POLLIN, 0};
    }
    ::poll(count == 0 ? nullptr : waits, count, waitMs);
    // Reaped first, so that the output read after it is complete.
    if (!exitStatus_) reapChild(false);
    readOutput();
    flushAnswers();
}

// Once the program has ended its output is complete: the terminal reads to EIO (or EAGAIN
// while a descendant still holds it), the pipes to their end, all in readOutput().
void PtySession::readOutput() {
    bool any = false;
    if (master_ >= 0 && !terminalEnded_) {
        std::string fromTerminal;
        const Drain drained = drainInto(master_, fromTerminal);
        // Reading stops here but master_ stays open, unlike the pipes below, so terminalModes()
        // can still use it after the program has ended.
        terminalEnded_ = drained == Drain::ended;
        any |= !fromTerminal.empty();
        transcript_ += fromTerminal;
        feedTerminal(fromTerminal);
    }
    for (auto [descriptor, into] :
         {std::pair{&outputPipe_, &standardOutput_}, std::pair{&errorPipe_, &standardError_}}) {
        if (*descriptor < 0) continue;
        const std::size_t before = into->size();
        if (drainInto(*descriptor, *into) == Drain::ended) closeDescriptor(*descriptor);
        // Compares lengths instead of the drain result, because `ended` can hide bytes that
        // arrived just before the end.
        any |= into->size() != before;
    }
    if (any) lastOutput_ = Clock::now();
}

// Without `block` this returns at once while the program runs and leaves exitStatus_ empty. A
// process can be reaped once, so callers check exitStatus_ first.
void PtySession::reapChild(bool block) {
    int status = 0;
    pid_t result;
    do {
        result = ::waitpid(processId_, &status, block ? 0 : WNOHANG);
    } while (result < 0 && errno == EINTR);
    if (result != processId_) return;
    exitStatus_ = WIFEXITED(status) ? ExitStatus::ofCode(WEXITSTATUS(status))
                                    : ExitStatus::ofSignal(WTERMSIG(status));
}

void PtySession::pump() { pumpFor(0); }

// Counts what the program has written and the harness has not read yet, without taking it; a pump
// beforehand would drain it. A closed terminal or a failed query also gives 0.
std::size_t PtySession::unreadTerminalBytes() const {
    int waiting = 0;
    if (master_ < 0 || ::ioctl(master_, FIONREAD, &waiting) != 0 || waiting < 0) return 0;
    return static_cast<std::size_t>(waiting);
}

// Writes to the input pipe if one is open, otherwise to the terminal, where the bytes arrive as
// typed keys. The target is chosen once, which holds because pumping closes neither of the two.
void PtySession::writeToTerminal(std::string_view bytes) {
    const int target = inputPipe_ >= 0 ? inputPipe_ : master_;
    const Clock::time_point deadline = Clock::now() + defaultTimeout;
    while (!bytes.empty() && target >= 0) {
        const ssize_t count = ::write(target, bytes.data(), bytes.size());
        if (count >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(count));
            continue;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN) return;  // the program has gone; what it missed does not matter
        if (Clock::now() > deadline) {
            ADD_FAILURE() << "the program took no input for " << defaultTimeout.count() << " ms";
            return;
        }
        // Pumping while the input is full also empties the program's output. Otherwise a program
        // blocked on writing and a test blocked on typing would wait for each other.
        pumpFor(10);
    }
}

void PtySession::type(std::string_view bytes) { writeToTerminal(bytes); }

void PtySession::closeInput() { closeDescriptor(inputPipe_); }

// Signals the program itself, not its group, and does nothing once a pump has reaped it.
void PtySession::sendSignal(int signalNumber) {
    if (!exitStatus_) ::kill(processId_, signalNumber);
}

// The kernel sends SIGWINCH to the terminal's foreground group when the size changes. rows_ and
// columns_ must follow the emulator's size, since the text queries use them as their bounds.
void PtySession::resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    vterm_set_size(vterm_, rows, columns);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    if (master_ >= 0) ::ioctl(master_, TIOCSWINSZ, &size);
}

// Pumps first, because output still unread is lost with the master. Closing it hangs up the
// terminal, and the pipes keep working.
void PtySession::hangUp() {
    pump();
    closeDescriptor(master_);
}

// Pumps before the first test, so even a timeout of zero sees output that is already there. The
// end of the program does not cut the wait short: a condition that has become impossible runs to
// the timeout.
testing::AssertionResult PtySession::waitUntil(const std::function<bool()>& condition,
                                               std::string_view what,
                                               std::chrono::milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    pumpFor(0);
    while (!condition()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return testing::AssertionFailure()
                   << "gave up after " << timeout.count() << " ms waiting " << what << "\n"
                   << describeScreen();
        }
        // The cap of 20 ms is there because poll wakes for descriptors, not for the program's end,
        // which may come while a descendant still holds the terminal. With 50 ms left and no
        // output the steps are about 20, 20 and 10 ms.
        pumpFor(static_cast<int>(std::min<std::chrono::milliseconds::rep>(left.count(), 20)));
    }
    return testing::AssertionSuccess();
}

// The whole row has to match after its trailing blanks are cut, so a trimmedText that ends in a
// blank can never match.
testing::AssertionResult PtySession::waitForRow(int row, std::string_view trimmedText,
                                                std::chrono::milliseconds timeout) {
    std::ostringstream what;
    what << "for row " << row << " to read \"" << trimmedText << '"';
    return waitUntil([&] { return rowText(row) == trimmedText; }, what.str(), timeout);
}

testing::AssertionResult PtySession::waitForRowContaining(int row, std::string_view text,
                                                          std::chrono::milliseconds timeout) {
    std::ostringstream what;
    what << "for row " << row << " to contain \"" << text << '"';
    return waitUntil([&] { return rowText(row).find(text) != std::string::npos; }, what.str(),
                     timeout);
}

// Rows are joined by newlines and lose their trailing blanks, so a text that wraps onto the next
// row is not found unless it is given that way.
testing::AssertionResult PtySession::waitForScreenContaining(std::string_view text,
                                                             std::chrono::milliseconds timeout) {
    std::ostringstream what;
    what << "for the screen to contain \"" << text << '"';
    return waitUntil([&] { return screenText().find(text) != std::string::npos; }, what.str(),
                     timeout);
}

// Quiet is counted from the last output, not from this call, so it can succeed at once. An ended
// program counts as quiet.
testing::AssertionResult PtySession::waitForQuiet(std::chrono::milliseconds quietFor,
                                                  std::chrono::milliseconds timeout) {
    std::ostringstream what;
    what << "for " << quietFor.count() << " ms without output";
    return waitUntil(
        [&] { return exitStatus_.has_value() || Clock::now() - lastOutput_ >= quietFor; },
        what.str(), timeout);
}

// A timeout is recorded as a test failure and gives an empty result, so callers may compare the
// returned value directly.
std::optional<ExitStatus> PtySession::waitForExit(std::chrono::milliseconds timeout) {
    const testing::AssertionResult ended =
        waitUntil([&] { return exitStatus_.has_value(); }, "for the program to end", timeout);
    if (!ended) ADD_FAILURE() << ended.message();
    return exitStatus_;
}

Cell PtySession::cell(int row, int column) const {
    VTermScreenCell raw;
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &raw);
    Cell result;
    // A cell never written to becomes a blank, which keeps later text in its column; the right
    // half of a wide glyph stays empty so that the glyph is not followed by a false blank.
    if (raw.chars[0] == 0) {
        result.text.assign(1, ' ');
    } else if (raw.chars[0] != static_cast<std::uint32_t>(-1)) {  // -1: a wide glyph's right half
        // A cell may hold a base character followed by combining ones, so its text can be several
        // code points long.
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && raw.chars[i] != 0; ++i) {
            appendUtf8(result.text, raw.chars[i]);
        }
    }
    result.reverse = raw.attrs.reverse != 0;
    result.bold = raw.attrs.bold != 0;
    // Must be asked before the conversion below, which turns the colour into plain RGB and clears
    // the mark of a default colour.
    result.foregroundIsDefault = VTERM_COLOR_IS_DEFAULT_FG(&raw.fg);
    result.backgroundIsDefault = VTERM_COLOR_IS_DEFAULT_BG(&raw.bg);
    vterm_screen_convert_color_to_rgb(screen_, &raw.fg);
    vterm_screen_convert_color_to_rgb(screen_, &raw.bg);
    // The rgb fields can be read because of the conversion; an indexed colour keeps other data in
    // the same union. Reverse video is reported apart and the two colours are not swapped for it.
    result.foreground = {raw.fg.rgb.red, raw.fg.rgb.green, raw.fg.rgb.blue};
    result.background = {raw.bg.rgb.red, raw.bg.rgb.green, raw.bg.rgb.blue};
    return result;
}

std::string PtySession::rowTextUntrimmed(int row) const {
    std::string text;
    for (int column = 1; column <= columns_; ++column) text += cell(row, column).text;
    return text;
}

std::string PtySession::rowText(int row) const { return trimmed(rowTextUntrimmed(row)); }

std::string PtySession::screenText() const {
    std::string text;
    for (int row = 1; row <= rows_; ++row) {
        if (row > 1) text += '\n';
        text += rowText(row);
    }
    return text;
}

Position PtySession::cursor() const {
    VTermPos at;
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &at);
    return {at.row + 1, at.col + 1};
}

// Asks through the master, which gives the modes the program set on its side. False after
// hangUp(), when `modes` is left untouched.
bool PtySession::terminalModes(termios& modes) const {
    return master_ >= 0 && ::tcgetattr(master_, &modes) == 0;
}

bool PtySession::setTerminalModes(const termios& modes) {
    return master_ >= 0 && ::tcsetattr(master_, TCSANOW, &modes) == 0;
}

namespace {}  // namespace

// Plain reads: a stream would throw when the process ends between the open and the read.
std::string PtySession::processFile(int processId, const char* name) {
    const std::string path = "/proc/" + std::to_string(processId) + "/" + name;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A process that has already gone gives an empty text, which callers must take as "not known"
    // and not as an error.
    if (descriptor < 0) return {};
    std::string text;
    char buffer[1024];
    ssize_t count;
    while ((count = ::read(descriptor, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(descriptor);
    return text;
}

// After the program is reaped its number may be reused, so the answer is empty instead of another
// process's state.
std::string PtySession::processState() const {
    return exitStatus_ ? std::string() : processStateOf(processId_);
}

std::string PtySession::waitChannel() const {
    return exitStatus_ ? std::string() : waitChannelOf(processId_);
}

std::string PtySession::processStateOf(int processId) {
    // pid (command) state ...: the command may hold blanks and parentheses, the state follows
    // the last ')'.
    const std::string stat = processFile(processId, "stat");
    // In "7 (a b) S 1" the last ')' is at 6, and the state, S, stands two places on at 8. The size
    // test covers an empty or cut-off text.
    const std::size_t close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() ? std::string()
                                                                  : stat.substr(close + 2, 1);
}

std::string PtySession::waitChannelOf(int processId) { return processFile(processId, "wchan"); }

// Gives -1 after a hang-up, and also when the query itself fails.
int PtySession::foregroundProcessGroup() const {
    return master_ >= 0 ? static_cast<int>(::tcgetpgrp(master_)) : -1;
}

// Ends the message of each wait that times out. The bars show where a row's text stops, and
// standard error appears if it was piped and something was written to it.
std::string PtySession::describeScreen() const {
    std::ostringstream out;
    out << "screen " << rows_ << "x" << columns_ << ", cursor at " << cursor()
        << (cursorVisible_ ? " (shown)" : " (hidden)")
        << (alternateScreen_ ? ", alternate screen" : ", normal screen");
    if (exitStatus_) out << ", program ended with " << *exitStatus_;
    out << ":\n";
    for (int row = 1; row <= rows_; ++row) {
        out << (row < 10 ? " " : "") << row << '|' << rowText(row) << "|\n";
    }
    if (!standardError_.empty()) out << "standard error:\n" << standardError_;
    return out.str();
}

}  // namespace e2e
