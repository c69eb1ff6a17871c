// The printers and serial ports a results file name can stand for, as Windows reaches them: the
// one table of their device names, the port's DCB and time-outs that serial-port settings ask
// for, and each printer's answer after a character.
#pragma once

#include <windows.h>

#include <array>
#include <string>
#include <string_view>

#include "results/seam/results_media.h"
#include "windows/files.h"

namespace windows {

// Printers 1 to 3 and serial ports 1 and 2, in that order. The program always uses the
// defaults; tests point them at files.
struct DevicePaths {
    std::array<std::string, results::printerCount> printers;
    std::array<std::string, results::serialPortCount> serialPorts;
};

DevicePaths defaultDevicePaths();

// `dcb` as the settings ask for it: speed, parity, data and stop bits, RTS raised unless RS,
// output held while CTS is down with CS, parity checked with PE; no software flow control, and
// every character sent as it is.
void describe(DCB& dcb, const results::SerialSettings& settings);

// A serial port opened and set up for output, for this program alone (Windows lets no two
// programs hold a port).
class SerialPort final : public results::MediaChannel {
public:
    // `missing`: no such port, or nothing behind the name that is one; `busy`: another program
    // holds it; `notAnswering`: DS or CD asked for a line that is down.
    results::MediaOutcome open(const std::string& path, const results::SerialSettings& settings);

    // One character at a time, each its own request. A character the port cannot send yet (CTS
    // down) is tried again until it goes, or until a termination is asked for. With CD, a
    // carrier lost on the way fails the write as a device fault.
    results::MediaOutcome write(std::string_view characters) override;

    results::MediaOutcome close() noexcept override;

private:
    FileHandle port_;
    bool watchCarrier_ = false;
};

// A printer port. A name that is a plain file is a printer that is always ready.
class PrinterPort final : public results::MediaChannel {
public:
    results::MediaOutcome open(const std::string& path);

    // One character at a time, each followed by the printer's answer: done, outOfPaper,
    // deviceError or notAnswering, the first that is not done ending the write. A printer that
    // takes nothing yet is tried again until it does, or until a termination is asked for.
    results::MediaOutcome write(std::string_view characters) override;

    results::MediaOutcome close() noexcept override;

private:
    results::MediaOutcome send(char character);

    FileHandle port_;
};

}  // namespace windows
