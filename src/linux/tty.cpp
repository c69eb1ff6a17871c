// Raw mode, reading and writing on the terminal of standard input and output.
#include "linux/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "linux/signals.h"

namespace platform {

using console::TerminalIo;
using console::TerminalSize;

namespace {

// Raw key input with the OS keeping only the break key (VQUIT): every other key, Ctrl-C, Ctrl-Z,
// Ctrl-S, Ctrl-Q, Ctrl-V and Ctrl-O included, reaches the program as its byte, Enter as 13.
termios rawModes(termios modes) {
    modes.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON |
                               IXOFF | IXANY | INPCK);
    modes.c_oflag &= ~tcflag_t(OPOST);
    modes.c_cflag &= ~tcflag_t(CSIZE | PARENB);
    modes.c_cflag |= CS8;
    modes.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | IEXTEN);
    modes.c_lflag |= ISIG;
    modes.c_cc[VINTR] = _POSIX_VDISABLE;
    modes.c_cc[VSUSP] = _POSIX_VDISABLE;
#ifdef VDSUSP
    modes.c_cc[VDSUSP] = _POSIX_VDISABLE;
#endif
    // read() comes after poll() has seen input, so it returns at once with what is there;
    // a read of 0 bytes then means the terminal has hung up.
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

// TCSANOW, never TCSAFLUSH: keys typed before the switch are read later, in order.
bool setModes(const termios& modes) {
    while (::tcsetattr(STDIN_FILENO, TCSANOW, &modes) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

bool announcesTrueColour() {
    const char* value = std::getenv("COLORTERM");
    if (value == nullptr) return false;
    const std::string_view text(value);
    return text == "truecolor" || text == "24bit";
}

std::size_t bytesWaiting() {
    int waiting = 0;
    if (::ioctl(STDIN_FILENO, FIONREAD, &waiting) != 0 || waiting < 0) return 0;
    return static_cast<std::size_t>(waiting);
}

// Keys typed before the switch went through the saved modes; with ICRNL the terminal has already
// turned each Enter among them into LF. Counted here, they get their CR back when read.
std::size_t bytesTypedBeforeRawMode(const termios& saved) {
    return (saved.c_iflag & ICRNL) != 0 ? bytesWaiting() : 0;
}

// The terminal of standard output opened once more, as a description whose flags are the
// program's own.
FileHandle openOwnOutput() {
    char name[256];
    if (::ttyname_r(STDOUT_FILENO, name, sizeof name) != 0) return {};
    return FileHandle(::open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
}

// How long giving the terminal back waits for a terminal that has stopped reading.
constexpr std::chrono::milliseconds givingBackWait{500};

}  // namespace

std::unique_ptr<Tty> Tty::open(std::string_view* refusal) {
    const auto refuse = [&](std::string_view why) {
        if (refusal != nullptr) *refusal = why;
        return nullptr;
    };
    if (!::isatty(STDIN_FILENO)) return refuse("standard input is not a terminal");
    if (!::isatty(STDOUT_FILENO)) return refuse("standard output is not a terminal");
    auto saved = std::make_unique<termios>();
    if (::tcgetattr(STDIN_FILENO, saved.get()) != 0 || !setModes(rawModes(*saved))) {
        return refuse("the terminal refused raw key input");
    }
    const std::size_t typedAhead = bytesTypedBeforeRawMode(*saved);
    return std::unique_ptr<Tty>(
        new Tty(std::move(saved), openOwnOutput(), announcesTrueColour(), typedAhead));
}

Tty::Tty(std::unique_ptr<termios> savedModes, FileHandle output, bool trueColour,
         std::size_t typedBeforeRawMode)
    : savedModes_(std::move(savedModes)),
      output_(std::move(output)),
      trueColour_(trueColour),
      cookedAhead_(typedBeforeRawMode) {}

Tty::~Tty() { restore(); }

int Tty::outputDescriptor() const {
    return output_.isOpen() ? output_.descriptor() : STDOUT_FILENO;
}

void Tty::restoreOnCrash(std::string_view closingBytes) {
    closingOnCrash_ = closingBytes;
    if (!givenBack_) restoreTerminalOnCrash(outputDescriptor(), *savedModes_, closingOnCrash_);
}

void Tty::giveBack(std::string_view closingBytes) noexcept {
    if (givenBack_) return;
    givenBack_ = true;
    forgetTerminalOnCrash();
    sendWithinShortWait(closingBytes);
    // Keys still waiting came in raw mode; those typed from now on go through the saved modes.
    if (cookedAhead_ == 0) rawAhead_ = bytesWaiting();
    (void)setModes(*savedModes_);
}

// TCSANOW, as at start: keys typed while the terminal was given back are read later, in order.
void Tty::takeBack() {
    const bool wasGivenBack = std::exchange(givenBack_, false);
    (void)setModes(rawModes(*savedModes_));
    if (wasGivenBack && (savedModes_->c_iflag & ICRNL) != 0) {
        const std::size_t waiting = bytesWaiting();
        cookedAhead_ = waiting > rawAhead_ ? waiting - rawAhead_ : 0;
    }
    if (!closingOnCrash_.empty()) {
        restoreTerminalOnCrash(outputDescriptor(), *savedModes_, closingOnCrash_);
    }
}

void Tty::checkTermination() { throwIfTerminating(); }

// A stop that cannot happen is no request: the program goes on with its screen, as one without
// a handler would.
TerminalIo::JobControl Tty::takeJobControl() {
    switch (takeJobSignal()) {
        case JobSignal::none: return JobControl::none;
        case JobSignal::stop:
            if (!stopWouldBeVoid()) return JobControl::stopRequested;
            discardStopRequest();
            return JobControl::none;
        case JobSignal::resume: return JobControl::continued;
    }
    return JobControl::none;
}

// The continue that ended the stop, or came before it, is taken with it.
void Tty::stopUntilContinued() {
    stopUnlessContinued();
    (void)takeJobSignal();
    takeBack();
}

void Tty::write(std::string_view bytes) {
    const int descriptor = outputDescriptor();
    while (!bytes.empty()) {
        const ssize_t taken = ::write(descriptor, bytes.data(), bytes.size());
        if (taken > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(taken));
        } else if (taken < 0 && errno == EINTR) {
            throwIfTerminating();
        } else if (taken < 0 && errno == EAGAIN) {
            waitForRoom();
        } else {
            return;
        }
    }
}

void Tty::waitForRoom() {
    pollfd waits[2] = {{outputDescriptor(), POLLOUT, 0}, {signalWakeDescriptor(), POLLIN, 0}};
    (void)::poll(waits, 2, -1);
    if (waits[1].revents != 0) drainSignalWake();
    throwIfTerminating();
}

void Tty::sendWithinShortWait(std::string_view bytes) noexcept {
    using Clock = std::chrono::steady_clock;
    const int descriptor = outputDescriptor();
    const Clock::time_point deadline = Clock::now() + givingBackWait;
    while (!bytes.empty()) {
        const ssize_t taken = ::write(descriptor, bytes.data(), bytes.size());
        if (taken > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(taken));
            continue;
        }
        if (taken < 0 && errno != EINTR && errno != EAGAIN) return;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return;
        pollfd wait{descriptor, POLLOUT, 0};
        (void)::poll(&wait, 1, static_cast<int>(left.count()));
    }
}

std::size_t Tty::read(char* buffer, std::size_t capacity, int timeoutMs) {
    throwIfTerminating();
    // A signal whose wake-up an earlier wait took is acted on now rather than after a key.
    if (terminalSignalWaiting()) return 0;
    pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {signalWakeDescriptor(), POLLIN, 0}};
    const int ready = ::poll(waits, 2, timeoutMs);
    if (waits[1].revents != 0) drainSignalWake();
    throwIfTerminating();
    if (ready <= 0 || waits[0].revents == 0) return 0;  // timed out, or a signal woke us

    const ssize_t count = ::read(STDIN_FILENO, buffer, capacity);
    if (count > 0) {
        restoreCookedEnters(buffer, static_cast<std::size_t>(count));
        return static_cast<std::size_t>(count);
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
    // The SIGHUP itself normally arrives too, but a wait must not spin on a dead terminal if
    // it does not.
    throwHangUp();
}

void Tty::restoreCookedEnters(char* bytes, std::size_t count) {
    const std::size_t raw = std::min(count, rawAhead_);
    rawAhead_ -= raw;
    const std::size_t cooked = std::min(count - raw, cookedAhead_);
    for (std::size_t i = raw; i < raw + cooked; ++i) {
        if (bytes[i] == '\n') bytes[i] = '\r';
    }
    cookedAhead_ -= cooked;
}

TerminalSize Tty::size() {
    winsize window{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) != 0) return {};
    return {window.ws_row, window.ws_col};
}

bool Tty::takeResize() { return takeResizeSignal(); }

}  // namespace platform
