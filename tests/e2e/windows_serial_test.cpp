// spursearch.exe under wine writing its results file to COM1:, which the wine prefix points at a
// pseudo-terminal the test holds: the bytes the port sends, read on the pseudo-terminal's other
// side, and the line's settings, read through termios as the Linux port's tests read them.
// SPURSEARCH_WINDOWS_BUILD names the Windows build's folder; without it the test is skipped.
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "e2e/spursearch_session.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// A wine start takes a few seconds on a busy machine, and its first in a new prefix more.
constexpr std::chrono::milliseconds wineStart{60000};

std::string windowsBuild() {
    const char* folder = std::getenv("SPURSEARCH_WINDOWS_BUILD");
    return folder != nullptr ? folder : "";
}

// The prefix scripts/wine.sh runs the programs in.
fs::path winePrefix() {
    const char* prefix = std::getenv("WINEPREFIX");
    return prefix != nullptr ? fs::path(prefix) : fs::path(windowsBuild()) / "wine";
}

Launch windowsLaunch(const ScratchFolder& folder) {
    Launch launch = spursearchLaunch(folder);
    launch.program = WINE_RUNNER;
    launch.arguments = {windowsBuild() + "/spursearch.exe"};
    return launch;
}

// A pseudo-terminal standing for a serial port. The test keeps the follower open, so that the
// line keeps its settings between the program's opens and what the port sent stays to be read.
// Its driver forces 8 data bits without parity; the speed, the stop bits, the kind of parity and
// the handshake keep what the port asked for.
class PortTerminal {
public:
    PortTerminal() {
        char name[PATH_MAX];
        if (openpty(&controller_, &follower_, name, nullptr, nullptr) == 0) path_ = name;
    }
    ~PortTerminal() {
        close(follower_);
        close(controller_);
    }
    PortTerminal(const PortTerminal&) = delete;
    PortTerminal& operator=(const PortTerminal&) = delete;

    const std::string& path() const { return path_; }

    termios mode() const {
        termios mode{};
        tcgetattr(follower_, &mode);
        return mode;
    }
    void setMode(const termios& mode) { tcsetattr(follower_, TCSANOW, &mode); }

    // What the port sent since the last read: until `count` bytes, or a second without more.
    std::string read(std::size_t count) {
        std::string bytes;
        pollfd ready{controller_, POLLIN, 0};
        while (bytes.size() < count && poll(&ready, 1, 1000) == 1) {
            char buffer[4096];
            const ssize_t got = ::read(controller_, buffer, sizeof buffer);
            if (got <= 0) break;
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
        return bytes;
    }

private:
    int controller_ = -1;
    int follower_ = -1;
    std::string path_;
};

// The prefix's link for a COM port, pointed at `target` while this lives and then given back
// the target it had (wine's mount manager points it at a serial device it finds, if any).
class PortLink {
public:
    PortLink(fs::path link, const fs::path& target) : link_(std::move(link)) {
        std::error_code error;
        earlier_ = fs::read_symlink(link_, error);
        fs::remove(link_, error);
        fs::create_symlink(target, link_, error);
    }
    ~PortLink() {
        std::error_code error;
        fs::remove(link_, error);
        if (!earlier_.empty()) fs::create_symlink(earlier_, link_, error);
    }
    PortLink(const PortLink&) = delete;
    PortLink& operator=(const PortLink&) = delete;

private:
    fs::path link_;
    fs::path earlier_;
};

// The settings a line shows in termios on a pseudo-terminal.
struct LineSettings {
    speed_t speed;
    tcflag_t
        parity;  // PARODD and CMSPAR: none or even neither, odd PARODD, space CMSPAR, mark both
    bool twoStopBits;
    bool ctsHandshake;
    friend bool operator==(const LineSettings&, const LineSettings&) = default;
    friend std::ostream& operator<<(std::ostream& out, const LineSettings& line) {
        return out << "speed code " << line.speed << ", parity bits " << line.parity
                   << (line.twoStopBits ? ", 2 stop bits" : ", 1 stop bit")
                   << (line.ctsHandshake ? ", CTS handshake" : "");
    }
};

LineSettings settingsOf(const termios& mode) {
    return {cfgetospeed(&mode), mode.c_cflag & (PARODD | CMSPAR), (mode.c_cflag & CSTOPB) != 0,
            (mode.c_cflag & CRTSCTS) != 0};
}

termios withSettings(termios mode, const LineSettings& settings) {
    cfsetspeed(&mode, settings.speed);
    mode.c_cflag &= ~(PARODD | CMSPAR | CSTOPB | CRTSCTS);
    mode.c_cflag |= settings.parity | (settings.twoStopBits ? CSTOPB : 0) |
                    (settings.ctsHandshake ? CRTSCTS : 0);
    return mode;
}

// A results file's bytes as a serial port sends them: each line ended by CR, and LF after it
// when the settings ask for LF.
std::string sentAsPort(const std::string& file, bool lineFeed) {
    std::string sent;
    for (const char character : file) {
        if (character != '\n' || lineFeed) sent += character;
    }
    return sent;
}

TEST(WindowsSerialPort, ASearchGoesOutOnTheLineAsItsSettingsAsk) {
    if (windowsBuild().empty()) GTEST_SKIP() << "SPURSEARCH_WINDOWS_BUILD is not set";
    ScratchFolder nativeFolder;
    const SearchEnd native =
        searchToItsEnd(spursearchLaunch(nativeFolder), oneHitSearch("hit.txt"));
    ASSERT_TRUE(native.file.has_value());

    // Typed in quotation marks, without which the name would end at the first comma.
    const struct {
        const char* name;
        LineSettings line;
        bool lineFeed;
    } cases[] = {
        {"\"COM1:9600,N,8,1\"", {B9600, 0, false, false}, false},
        {"\"COM1:1200,M,7,2,CS,LF\"", {B1200, PARODD | CMSPAR, true, true}, true},
    };
    PortTerminal port;
    ASSERT_FALSE(port.path().empty());
    // The second case's line to begin with, so that the first must change every setting.
    port.setMode(withSettings(port.mode(), cases[1].line));
    ScratchFolder folder;
    PtySession session(windowsLaunch(folder));
    ASSERT_TRUE(session.waitForRow(firstPromptRow, firstPrompt, wineStart));
    // Wine's mount manager makes the prefix's port links afresh when its session starts, before
    // the session's first program runs; the program has started, so the link stays as made.
    const PortLink com1(winePrefix() / "dosdevices" / "com1", port.path());
    for (const auto& c : cases) {
        ASSERT_TRUE(answerAll(session, oneHitSearch(c.name))) << c.name;
        ASSERT_TRUE(session.waitForScreenContaining("press (R) to retry or (E) to exit")) << c.name;
        const std::string expected = sentAsPort(*native.file, c.lineFeed);
        EXPECT_EQ(port.read(expected.size()), expected) << c.name;
        EXPECT_EQ(settingsOf(port.mode()), c.line) << c.name;
        EXPECT_EQ(port.mode().c_oflag & OPOST, 0u) << c.name << ": every byte leaves as written";
        session.type(&c == &cases[1] ? "E" : "R");
    }
    EXPECT_EQ(session.waitForExit(wineStart), ExitStatus::ofCode(0));
}

}  // namespace
}  // namespace e2e
