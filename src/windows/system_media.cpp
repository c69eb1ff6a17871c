#include "windows/system_media.h"

#include <utility>

#include "windows/system_failures.h"

namespace windows {

using results::MediaOutcome;
using results::OpenedChannel;

results::MediaOutcome mediaOutcomeOf(const RequestOutcome& outcome) {
    switch (outcome.status) {
        case RequestOutcome::Status::done: return MediaOutcome::done();
        case RequestOutcome::Status::diskFull:
            return MediaOutcome::of(MediaOutcome::Status::diskFull);
        case RequestOutcome::Status::failed: break;
    }
    return MediaOutcome::failedWith(systemFailureOf(outcome.error));
}

namespace {

class DiskFile final : public results::MediaChannel {
public:
    FileHandle file;

    MediaOutcome write(std::string_view bytes) override {
        return mediaOutcomeOf(writeAll(file.handle(), bytes));
    }
    MediaOutcome close() noexcept override { return mediaOutcomeOf(file.close()); }
};

class SerialLine final : public results::MediaChannel {
public:
    SerialPort port;

    MediaOutcome write(std::string_view bytes) override { return port.send(bytes); }
    MediaOutcome close() noexcept override { return mediaOutcomeOf(port.close()); }
};

class Printer final : public results::MediaChannel {
public:
    PrinterPort port;

    MediaOutcome write(std::string_view bytes) override {
        for (const char character : bytes) {
            if (const MediaOutcome answer = port.send(character); !answer.ok()) return answer;
        }
        return MediaOutcome::done();
    }
    MediaOutcome close() noexcept override { return mediaOutcomeOf(port.close()); }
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
OpenedChannel SystemMedia::createFile(const std::string& path) {
    auto disk = std::make_unique<DiskFile>();
    const MediaOutcome created = mediaOutcomeOf(windows::createFile(path, disk->file));
    return openedIf(created, std::move(disk));
}

OpenedChannel SystemMedia::openPrinter(std::size_t index) {
    auto printer = std::make_unique<Printer>();
    const MediaOutcome opened = printer->port.open(paths_.printers.at(index));
    return openedIf(opened, std::move(printer));
}

OpenedChannel SystemMedia::openSerialPort(std::size_t index,
                                          const results::SerialSettings& settings) {
    auto line = std::make_unique<SerialLine>();
    const MediaOutcome opened = line->port.open(paths_.serialPorts.at(index), settings);
    return openedIf(opened, std::move(line));
}

}  // namespace windows
