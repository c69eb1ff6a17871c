#include "linux/devices.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>

#include "linux/signals.h"
#include "linux/system_failures.h"

namespace platform {

using results::MediaOutcome;
using results::Parity;
using results::SerialSettings;
using Status = MediaOutcome::Status;

// Linux numbers its parallel printers and serial ports from 0: printer 1 is /dev/lp0.
DevicePaths defaultDevicePaths() {
    DevicePaths paths;
    for (std::size_t k = 0; k < paths.printers.size(); ++k) {
        paths.printers[k] = "/dev/lp" + std::to_string(k);
    }
    for (std::size_t k = 0; k < paths.serialPorts.size(); ++k) {
        paths.serialPorts[k] = "/dev/ttyS" + std::to_string(k);
    }
    return paths;
}

// ---- Serial speeds ----

namespace {

struct SpeedCode {
    std::uint32_t speed;
    speed_t code;
};

// The termios code of each speed the results file may ask for (results::serialSpeeds).
constexpr SpeedCode speedCodes[] = {
    {50, B50},       {75, B75},         {110, B110},   {134, B134},     {150, B150},
    {200, B200},     {300, B300},       {600, B600},   {1200, B1200},   {1800, B1800},
    {2400, B2400},   {4800, B4800},     {9600, B9600}, {19200, B19200}, {38400, B38400},
    {57600, B57600}, {115200, B115200},
};

constexpr bool coversEverySpeed() {
    if (std::size(speedCodes) != results::serialSpeeds.size()) return false;
    for (std::size_t k = 0; k < std::size(speedCodes); ++k) {
        if (speedCodes[k].speed != results::serialSpeeds[k]) return false;
    }
    return true;
}
static_assert(coversEverySpeed(), "a termios code for every offered speed, in the same order");

std::optional<speed_t> speedCode(std::uint32_t speed) {
    for (const SpeedCode& entry : speedCodes) {
        if (entry.speed == speed) return entry.code;
    }
    return std::nullopt;
}

}  // namespace

// ---- Serial ports ----

namespace {

tcflag_t characterSize(std::uint8_t dataBits) {
    switch (dataBits) {
        case 5: return CS5;
        case 6: return CS6;
        case 7: return CS7;
        default: return CS8;
    }
}

tcflag_t parityFlags(Parity parity) {
    switch (parity) {
        case Parity::none: return 0;
        case Parity::even: return PARENB;
        case Parity::odd: return PARENB | PARODD;
        // CMSPAR makes the parity bit constant: 0 for space, 1 with PARODD for mark.
        case Parity::space: return PARENB | CMSPAR;
        case Parity::mark: return PARENB | CMSPAR | PARODD;
    }
    return 0;
}

// Raw output: every character goes out as it is, the line end included; nothing is echoed.
void describe(termios& mode, const SerialSettings& settings) {
    mode.c_iflag &=
        ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | INPCK);
    if (settings.parityCheck) mode.c_iflag |= INPCK;
    mode.c_oflag &= ~tcflag_t(OPOST);
    mode.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    mode.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | CLOCAL);
    mode.c_cflag |= CREAD | characterSize(settings.dataBits) | parityFlags(settings.parity);
    if (settings.stopBits == 2) mode.c_cflag |= CSTOPB;
    if (settings.ctsHandshake) mode.c_cflag |= CRTSCTS;
    if (!settings.requireCarrier) mode.c_cflag |= CLOCAL;
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    const speed_t speed = speedCode(settings.speed).value_or(B300);
    cfsetispeed(&mode, speed);
    cfsetospeed(&mode, speed);
}

// A device node with no port behind it answers the open with one of these.
bool meansNoPort(int errorValue) {
    return errorValue == ENOENT || errorValue == ENXIO || errorValue == ENODEV || errorValue == EIO;
}

// The modem lines, where the port has them (a pseudo-terminal has none, and is never refused).
bool modemLinesReady(int descriptor, const SerialSettings& settings) {
    int lines = 0;
    if (ioctl(descriptor, TIOCMGET, &lines) != 0) return true;
    if (settings.suppressRts) {
        const int rts = TIOCM_RTS;
        (void)ioctl(descriptor, TIOCMBIC, &rts);
    }
    if (settings.requireDsr && (lines & TIOCM_DSR) == 0) return false;
    if (settings.requireCarrier && (lines & TIOCM_CAR) == 0) return false;
    return true;
}

MediaOutcome openFailure(int errorValue) {
    return MediaOutcome::failedWith(systemFailureOf(errorValue));
}

}  // namespace

MediaOutcome SerialPort::open(const std::string& path, const SerialSettings& settings) {
    (void)close();
    // Non-blocking only while opening, so that a port without carrier does not hold the open.
    FileHandle port;
    const RequestOutcome opened = openFile(path, O_RDWR | O_NOCTTY | O_NONBLOCK, port);
    if (!opened.ok()) {
        if (opened.errorValue == EBUSY) return MediaOutcome::of(Status::busy);
        if (meansNoPort(opened.errorValue)) return MediaOutcome::of(Status::missing);
        return mediaOutcomeOf(opened);
    }
    const int descriptor = port.descriptor();

    termios mode{};
    if (tcgetattr(descriptor, &mode) != 0) return MediaOutcome::of(Status::missing);
    describe(mode, settings);
    if (tcsetattr(descriptor, TCSANOW, &mode) != 0) return openFailure(errno);
    if (!modemLinesReady(descriptor, settings)) return MediaOutcome::of(Status::notAnswering);
    if (const RequestOutcome blocking = clearNonBlocking(descriptor); !blocking.ok()) {
        return openFailure(blocking.errorValue);
    }
    // Exclusive use: a second open of the port, by this or another program, is refused busy.
    (void)ioctl(descriptor, TIOCEXCL);
    port_ = std::move(port);
    return MediaOutcome::done();
}

RequestOutcome SerialPort::send(std::string_view characters) {
    for (std::size_t k = 0; k < characters.size(); ++k) {
        RequestOutcome sent = writeAll(port_.descriptor(), characters.substr(k, 1));
        if (sent.status == RequestOutcome::Status::interrupted) sent.bytesTaken = k;
        if (!sent.ok()) return sent;
    }
    return RequestOutcome::done();
}

RequestOutcome SerialPort::close() noexcept {
    if (port_.isOpen()) (void)ioctl(port_.descriptor(), TIOCNXCL);
    return port_.close();
}

// ---- Printers ----

MediaOutcome PrinterPort::open(const std::string& path) {
    port_.closeQuietly();
    // O_NONBLOCK makes a FIFO without a reader refuse at once (ENXIO) rather than wait, and
    // O_APPEND lets a file standing in for the printer keep what earlier searches printed.
    FileHandle port;
    const RequestOutcome opened = openFile(path, O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK, port);
    if (!opened.ok()) return mediaOutcomeOf(opened);
    // A parallel printer in trouble then fails the write instead of holding it until it is
    // mended; on a file or FIFO the request is refused and changes nothing.
    (void)ioctl(port.descriptor(), LPABORT, 1);
    if (const RequestOutcome blocking = clearNonBlocking(port.descriptor()); !blocking.ok()) {
        return mediaOutcomeOf(blocking);
    }
    port_ = std::move(port);
    return MediaOutcome::done();
}

MediaOutcome PrinterPort::send(char character) {
    ssize_t taken;
    // A printer that stopped taking characters holds the write until a signal cuts it short.
    while ((taken = ::write(port_.descriptor(), &character, 1)) < 0 && errno == EINTR) {
        throwIfTerminating();
        if (jobSignalWaiting()) return MediaOutcome::interruptedAfter(0);
    }
    // The lp driver reports paper out as ENOSPC and an off-line or failing printer as EIO;
    // a printer that takes nothing, or any other failure, is one that does not answer.
    if (taken < 0 && errno == ENOSPC) return MediaOutcome::of(Status::outOfPaper);
    if (taken < 0 && errno == EIO) return MediaOutcome::of(Status::deviceError);
    if (taken != 1) return MediaOutcome::of(Status::notAnswering);
    int status = 0;
    if (ioctl(port_.descriptor(), LPGETSTATUS, &status) != 0) return MediaOutcome::done();
    // The status lines as the port shows them: paper-out and select are active high, the
    // error line is active low. A printer not selected is off-line.
    if ((status & LP_POUTPA) != 0) return MediaOutcome::of(Status::outOfPaper);
    if ((status & LP_PSELECD) == 0 || (status & LP_PERRORP) == 0) {
        return MediaOutcome::of(Status::deviceError);
    }
    return MediaOutcome::done();
}

}  // namespace platform
