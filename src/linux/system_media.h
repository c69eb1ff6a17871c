// The results file's media on this machine: disk files through plain descriptors, and the
// printers and serial ports under the device paths (devices.h).
#pragma once

#include "linux/devices.h"
#include "results/seam/results_media.h"

namespace platform {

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

}  // namespace platform
