// The printers and serial ports a results file name can stand for, as this machine reaches
// them: the one table of their device paths, the serial-port settings and the termios set-up
// they ask for, and each printer's answer after a character.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace platform {

inline constexpr int printerCount = 3;
inline constexpr int serialPortCount = 2;

// Printers 1 to 3 and serial ports 1 and 2, in that order. The program always uses the
// defaults; tests point them at files, FIFOs and pseudo-terminals.
struct DevicePaths {
    std::array<std::string, printerCount> printers;
    std::array<std::string, serialPortCount> serialPorts;
};

DevicePaths defaultDevicePaths();

enum class Parity : std::uint8_t { none, even, odd, space, mark };

// What the text after "COMn:" asks for (textio/serial_settings.h reads it). An omitted field
// keeps its default.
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

// Whether the serial driver offers the speed, in bit/s (50 to 115200).
bool offersSerialSpeed(std::uint32_t speed);

struct SerialOpenOutcome {
    enum class Status : std::uint8_t { opened, missing, busy, notReady, failed };
    Status status = Status::opened;
    int errorValue = 0;  // the errno, set when failed
};

// A serial port opened and set up for output.
class SerialPort {
public:
    // `missing`: no such port (no device, no hardware behind it, or not a terminal device);
    // `busy`: another program holds it; `notReady`: DS or CD asked for a line that is down.
    SerialOpenOutcome open(const std::string& path, const SerialSettings& settings);

    RequestOutcome send(char character) { return writeAll(port_.descriptor(), {&character, 1}); }

    // Gives up the exclusive use taken at open, then closes.
    RequestOutcome close() noexcept;

    SerialPort() = default;
    SerialPort(SerialPort&&) = default;
    SerialPort& operator=(SerialPort&&) = default;
    ~SerialPort() { (void)close(); }

private:
    FileHandle port_;
};

enum class PrinterAnswer : std::uint8_t { ready, outOfPaper, ioError, timeOut };

// A printer port. A path that is a plain file or a FIFO is a printer that is always ready.
class PrinterPort {
public:
    // False when the printer cannot be reached: missing, unopenable, or a FIFO nobody reads.
    bool open(const std::string& path);

    // Sends one character and returns the printer's answer after it.
    PrinterAnswer send(char character);

    RequestOutcome close() noexcept { return port_.close(); }

private:
    FileHandle port_;
};

}  // namespace platform
