#include "windows/system_media.h"

#include <utility>

#include "windows/system_failures.h"

namespace windows {

using results::MediaOutcome;
using results::OpenedChannel;

namespace {

class DiskFile final : public results::MediaChannel {
public:
    FileHandle file;

    MediaOutcome write(std::string_view bytes) override {
        return mediaOutcomeOf(writeAll(file.handle(), bytes));
    }
    MediaOutcome close() noexcept override { return mediaOutcomeOf(file.close()); }
};

// The channel when its request was done; the outcome either way.
template <class Channel>
OpenedChannel openedIf(MediaOutcome outcome, std::unique_ptr<Channel> channel) {
    if (!outcome.ok()) channel.reset();
    return {outcome, std::move(channel)};
}

}  // namespace

// Each channel is made before its request, so that no room for it cannot follow a file created
// or a port taken.
OpenedChannel createDiskFile(const std::wstring& name) {
    auto disk = std::make_unique<DiskFile>();
    const MediaOutcome created = mediaOutcomeOf(windows::createFile(name, disk->file));
    return openedIf(created, std::move(disk));
}

OpenedChannel SystemMedia::createFile(const std::string& path) {
    return createDiskFile(wideName(path));
}

OpenedChannel SystemMedia::openPrinter(std::size_t index) {
    auto printer = std::make_unique<PrinterPort>();
    const MediaOutcome opened = printer->open(paths_.printers.at(index));
    return openedIf(opened, std::move(printer));
}

OpenedChannel SystemMedia::openSerialPort(std::size_t index,
                                          const results::SerialSettings& settings) {
    auto port = std::make_unique<SerialPort>();
    const MediaOutcome opened = port->open(paths_.serialPorts.at(index), settings);
    return openedIf(opened, std::move(port));
}

}  // namespace windows
