// The results file's media on Windows: disk files by the name as typed, and the printers and
// serial ports under the device names (devices.h).
#pragma once

#include <string>

#include "results/seam/results_media.h"
#include "windows/devices.h"

namespace windows {

class SystemMedia final : public results::ResultsMedia {
public:
    explicit SystemMedia(DevicePaths paths = defaultDevicePaths()) : paths_(std::move(paths)) {}

    results::OpenedChannel createFile(const std::string& path) override;
    results::OpenedChannel openPrinter(std::size_t index) override;
    results::OpenedChannel openSerialPort(std::size_t index,
                                          const results::SerialSettings& settings) override;
    std::string printerName(std::size_t index) const override { return paths_.printers.at(index); }
    std::string serialPortName(std::size_t index) const override {
        return paths_.serialPorts.at(index);
    }

private:
    DevicePaths paths_;
};

// A disk file created under `name` as createFile() creates one, its name already wide: one that
// did not come in the PC character set, such as a word of the command line.
results::OpenedChannel createDiskFile(const std::wstring& name);

}  // namespace windows
