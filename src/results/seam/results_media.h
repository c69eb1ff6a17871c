// What the results file needs of the machine under it, in the results output's own terms: a disk file to
// create, write and close, and the printers and serial ports a name can stand for, to open and
// send to. The platform implements it (platform/system_media.h).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace results {

inline constexpr int printerCount = 3;
inline constexpr int serialPortCount = 2;

// What one create, write or close request came to. `diskFull` is a write that took no bytes or
// met ENOSPC, EDQUOT or EFBIG; the bytes taken before it stay written.
struct RequestOutcome {
    enum class Status : std::uint8_t { done, diskFull, failed };
    Status status = Status::done;
    int errorValue = 0;  // the errno, set when failed

    static RequestOutcome done() { return {}; }
    static RequestOutcome failedWith(int errorValue) { return {Status::failed, errorValue}; }
    bool ok() const { return status == Status::done; }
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

// The speeds, in bit/s, that every Linux serial driver offers; the platform maps each to its
// termios code.
inline constexpr std::array<std::uint32_t, 17> serialSpeeds = {
    50, 75, 110, 134, 150, 200, 300, 600, 1200, 1800, 2400, 4800, 9600, 19200, 38400, 57600, 115200,
};

constexpr bool offersSerialSpeed(std::uint32_t speed) {
    return std::find(serialSpeeds.begin(), serialSpeeds.end(), speed) != serialSpeeds.end();
}

struct SerialOpenOutcome {
    enum class Status : std::uint8_t { opened, missing, busy, notReady, failed };
    Status status = Status::opened;
    int errorValue = 0;  // the errno, set when failed
};

enum class PrinterAnswer : std::uint8_t { ready, outOfPaper, ioError, timeOut };

// An open disk file or serial port. Each write is one request for all of its bytes; destroying
// it closes it without a word.
class OutputChannel {
public:
    virtual ~OutputChannel() = default;
    virtual RequestOutcome write(std::string_view bytes) = 0;
    // Closed afterwards whatever the system answered.
    virtual RequestOutcome close() noexcept = 0;
};

// An open printer port, which answers after each character.
class PrinterChannel {
public:
    virtual ~PrinterChannel() = default;
    virtual PrinterAnswer send(char character) = 0;
    virtual RequestOutcome close() noexcept = 0;
};

class ResultsMedia {
public:
    virtual ~ResultsMedia() = default;

    // Creates the file under `path`, replacing an existing one by an empty one.
    virtual RequestOutcome createFile(const std::string& path,
                                      std::unique_ptr<OutputChannel>& file) = 0;

    // Printer 1 to 3 as index 0 to 2; null when it cannot be reached.
    virtual std::unique_ptr<PrinterChannel> openPrinter(std::size_t index) = 0;

    // Serial port 1 or 2 as index 0 or 1, set up for output. `missing`: no such port; `busy`:
    // another program holds it; `notReady`: DS or CD asked for a line that is down.
    virtual SerialOpenOutcome openSerialPort(std::size_t index, const SerialSettings& settings,
                                             std::unique_ptr<OutputChannel>& port) = 0;
};

}  // namespace results
