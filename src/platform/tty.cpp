// Raw mode, reading and writing on the terminal of standard input and output.
#include "platform/tty.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "platform/files.h"
#include "platform/signals.h"

namespace platform {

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

// A terminal that has hung up ends the run as its SIGHUP would; the signal itself normally
// arrives too, but a wait must not spin on a dead terminal if it does not.
[[noreturn]] void terminalGone() { throw TerminationRequested{SIGHUP}; }

// Keys typed before the switch went through the saved modes; with ICRNL the terminal has already
// turned each Enter among them into LF. Counted here, they get their CR back when read.
std::size_t bytesTypedBeforeRawMode(const termios& saved) {
    if ((saved.c_iflag & ICRNL) == 0) return 0;
    int waiting = 0;
    if (::ioctl(STDIN_FILENO, FIONREAD, &waiting) != 0 || waiting < 0) return 0;
    return static_cast<std::size_t>(waiting);
}

}  // namespace

std::unique_ptr<Tty> Tty::open() {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) return nullptr;
    auto saved = std::make_unique<termios>();
    if (::tcgetattr(STDIN_FILENO, saved.get()) != 0) return nullptr;
    if (!setModes(rawModes(*saved))) return nullptr;
    const std::size_t typedAhead = bytesTypedBeforeRawMode(*saved);
    return std::unique_ptr<Tty>(new Tty(std::move(saved), announcesTrueColour(), typedAhead));
}

Tty::Tty(std::unique_ptr<termios> savedModes, bool trueColour, std::size_t typedBeforeRawMode)
    : savedModes_(std::move(savedModes)),
      trueColour_(trueColour),
      typedBeforeRawMode_(typedBeforeRawMode) {}

Tty::~Tty() { restore(); }

void Tty::restore() noexcept {
    if (restored_) return;
    restored_ = true;
    (void)setModes(*savedModes_);
}

void Tty::write(std::string_view bytes) { (void)writeAll(STDOUT_FILENO, bytes); }

std::size_t Tty::read(char* buffer, std::size_t capacity, int timeoutMs) {
    throwIfTerminating();
    pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {signalWakeDescriptor(), POLLIN, 0}};
    const int ready = ::poll(waits, 2, timeoutMs);
    if (waits[1].revents != 0) drainSignalWake();
    throwIfTerminating();
    if (ready <= 0 || waits[0].revents == 0) return 0;  // timed out, or a signal woke us

    const ssize_t count = ::read(STDIN_FILENO, buffer, capacity);
    if (count > 0) {
        restoreTypedAheadEnters(buffer, static_cast<std::size_t>(count));
        return static_cast<std::size_t>(count);
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
    terminalGone();
}

void Tty::restoreTypedAheadEnters(char* bytes, std::size_t count) {
    const std::size_t cooked = std::min(count, typedBeforeRawMode_);
    for (std::size_t i = 0; i < cooked; ++i) {
        if (bytes[i] == '\n') bytes[i] = '\r';
    }
    typedBeforeRawMode_ -= cooked;
}

TerminalSize Tty::size() {
    winsize window{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) != 0) return {};
    return {window.ws_row, window.ws_col};
}

bool Tty::takeResize() { return takeResizeSignal(); }

}  // namespace platform
