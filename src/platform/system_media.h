// The results file's media on this machine: disk files through plain descriptors, and the
// printers and serial ports under the device paths (devices.h).
#pragma once

#include "platform/devices.h"
#include "results/seam/results_media.h"

namespace platform {

class SystemMedia final : public results::ResultsMedia {
public:
    explicit SystemMedia(DevicePaths paths = defaultDevicePaths()) : paths_(std::move(paths)) {}

    RequestOutcome createFile(const std::string& path,
                              std::unique_ptr<results::OutputChannel>& file) override;
    std::unique_ptr<results::PrinterChannel> openPrinter(std::size_t index) override;
    SerialOpenOutcome openSerialPort(std::size_t index, const SerialSettings& settings,
                                     std::unique_ptr<results::OutputChannel>& port) override;

private:
    DevicePaths paths_;
};

}  // namespace platform
