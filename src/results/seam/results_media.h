// What the results file needs of the machine under it, in the results output's own terms: disk
// files to create, and the printers and serial ports a name can stand for, to open; each is a
// channel to write to and close, and every request answers with one outcome that carries its
// cause. The platform implements it (linux/system_media.h, windows/system_media.h).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace results {

inline constexpr std::size_t printerCount = 3;
inline constexpr std::size_t serialPortCount = 2;

// Why a request failed, as a code of one of the two tables the error numbers come from
// (results/system_error_numbers.h): an operating-system error code, or the device-failure code
// a device reported during the request.
struct SystemFailure {
    enum class Table : std::uint8_t { osError, deviceFailure };
    Table table = Table::osError;
    std::uint8_t code = 0;

    friend bool operator==(const SystemFailure&, const SystemFailure&) = default;
};

// What one create, open, write or close request came to.
struct MediaOutcome {
    enum class Status : std::uint8_t {
        done,
        diskFull,      // a write that took no bytes or found no room; what it took stays written
        missing,       // no such device, or nothing behind its name
        busy,          // another program holds the device
        notAnswering,  // a printer that takes nothing, or a line that DS or CD needs is down
        outOfPaper,    // a printer's answer after a character
        deviceError,   // a printer's answer after a character: off-line or failing
        failed,        // any other failure, with its cause
        // No failure: a stop or continue asked for from outside cut the request short while it
        // waited (for a FIFO's reader, a device taking bytes). Once the program has acted on it,
        // the same request is made again, a write from its first byte not taken.
        interrupted,
    };
    Status status = Status::done;
    SystemFailure cause{};       // set when failed
    std::size_t bytesTaken = 0;  // of a write, set when interrupted

    static MediaOutcome done() { return {}; }
    static MediaOutcome of(Status status) { return {status, {}}; }
    static MediaOutcome failedWith(SystemFailure cause) { return {Status::failed, cause}; }
    static MediaOutcome interruptedAfter(std::size_t bytesTaken) {
        return {Status::interrupted, {}, bytesTaken};
    }
    bool ok() const { return status == Status::done; }

    friend bool operator==(const MediaOutcome&, const MediaOutcome&) = default;
};

enum class Parity : std::uint8_t { none, even, odd, space, mark };

// What the text after "COMn:" asks for (serial_settings.h reads it). An omitted field keeps its
// default.
struct SerialSettings {
    std::uint32_t speed = 300;
    Parity parity = Parity::even;
    std::uint8_t dataBits = 7;
    std::uint8_t stopBits = 1;
    bool suppressRts = false;     // RS: RTS is not raised
    bool ctsHandshake = false;    // CS: output waits for CTS
    bool requireDsr = false;      // DS: the port must show DSR when opened
    bool requireCarrier = false;  // CD: the port must show carrier when opened, and watches it
    bool lineFeed = false;        // LF: a line end is CR LF, not CR alone
    bool parityCheck = false;     // PE: received characters are parity-checked

    friend bool operator==(const SerialSettings&, const SerialSettings&) = default;
};

// The speeds, in bit/s, a port's settings may ask for; the platform maps each to its own code.
inline constexpr std::array<std::uint32_t, 17> serialSpeeds = {
    50, 75, 110, 134, 150, 200, 300, 600, 1200, 1800, 2400, 4800, 9600, 19200, 38400, 57600, 115200,
};

constexpr bool offersSerialSpeed(std::uint32_t speed) {
    return std::find(serialSpeeds.begin(), serialSpeeds.end(), speed) != serialSpeeds.end();
}

// An open disk file, printer or serial port. A write is one request for all of its bytes; a
// serial port sends them a character at a time, and a printer answers after each character.
// A close is never interrupted. Destroying a channel closes it without a word.
class MediaChannel {
public:
    virtual ~MediaChannel() = default;
    virtual MediaOutcome write(std::string_view bytes) = 0;
    // Closed afterwards whatever the system answered.
    virtual MediaOutcome close() noexcept = 0;
};

// A channel that was opened, or the outcome that says why none was.
struct OpenedChannel {
    MediaOutcome outcome;
    std::unique_ptr<MediaChannel> channel;  // set when the outcome is done
};

class ResultsMedia {
public:
    virtual ~ResultsMedia() = default;

    // Creates the file under `path`, replacing an existing one by an empty one.
    virtual OpenedChannel createFile(const std::string& path) = 0;

    // Printer 1 to 3 as index 0 to 2.
    virtual OpenedChannel openPrinter(std::size_t index) = 0;

    // Serial port 1 or 2 as index 0 or 1, set up for output.
    virtual OpenedChannel openSerialPort(std::size_t index, const SerialSettings& settings) = 0;

    // What the system calls printer `index` and serial port `index`, for the explanation of a
    // failure ("/dev/lp0").
    virtual std::string printerName(std::size_t index) const = 0;
    virtual std::string serialPortName(std::size_t index) const = 0;
};

}  // namespace results
