// The printers and serial ports a results file name can stand for, as this machine reaches
// them: the one table of their device paths, the termios set-up that serial-port settings ask
// for, and each printer's answer after a character.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "linux/files.h"
#include "results/seam/results_media.h"

namespace platform {

// Printers 1 to 3 and serial ports 1 and 2, in that order. The program always uses the
// defaults; tests point them at files, FIFOs and pseudo-terminals.
struct DevicePaths {
    std::array<std::string, results::printerCount> printers;
    std::array<std::string, results::serialPortCount> serialPorts;
};

DevicePaths defaultDevicePaths();

// A serial port opened and set up for output.
class SerialPort {
public:
    // `missing`: no such port (no device, no hardware behind it, or not a terminal device);
    // `busy`: another program holds it; `notAnswering`: DS or CD asked for a line that is down.
    results::MediaOutcome open(const std::string& path, const results::SerialSettings& settings);

    // One character at a time, each its own request.
    RequestOutcome send(std::string_view characters);

    // Gives up the exclusive use taken at open, then closes.
    RequestOutcome close() noexcept;

    SerialPort() = default;
    SerialPort(SerialPort&&) = default;
    SerialPort& operator=(SerialPort&&) = default;
    ~SerialPort() { (void)close(); }

private:
    FileHandle port_;
};

// A printer port. A path that is a plain file or a FIFO is a printer that is always ready.
class PrinterPort {
public:
    // Fails when the printer cannot be reached: missing, unopenable, or a FIFO nobody reads.
    results::MediaOutcome open(const std::string& path);

    // Sends one character and returns the printer's answer after it: done, outOfPaper,
    // deviceError or notAnswering.
    results::MediaOutcome send(char character);

    RequestOutcome close() noexcept { return port_.close(); }

private:
    FileHandle port_;
};

}  // namespace platform
