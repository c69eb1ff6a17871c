/*
 * Opens a disk file, printer or serial port and hands it to the caller as a channel that owns its
 * descriptor or port. Each open makes the channel, runs the request on the object inside it and
 * passes both to openedIf. Later writes and closes go to that same object, with Linux outcomes
 * translated by mediaOutcomeOf.
 */
#include "linux/system_media.h"

#include <utility>

#include "linux/system_failures.h"

namespace platform {

namespace {

using results::MediaOutcome;
using results::OpenedChannel;

class DiskFile final : public results::MediaChannel {
public:
    // Dropping the channel without close() still closes the descriptor, but the outcome is lost,
    // so only close() reports a failure.
    FileHandle file;

    MediaOutcome write(std::string_view bytes) override {
        return mediaOutcomeOf(writeAll(file.descriptor(), bytes));
    }
    MediaOutcome close() noexcept override { return mediaOutcomeOf(file.close()); }
};

class SerialLine final : public results::MediaChannel {
public:
    SerialPort port;

    MediaOutcome write(std::string_view bytes) override { return mediaOutcomeOf(port.send(bytes)); }
    MediaOutcome close() noexcept override { return mediaOutcomeOf(port.close()); }
};

class Printer final : public results::MediaChannel {
public:
    PrinterPort port;

    MediaOutcome write(std::string_view bytes) override {
        for (std::size_t k = 0; k < bytes.size(); ++k) {
            MediaOutcome answer = port.send(bytes[k]);
            // Bytes 0 to k-1 were sent and byte k was not, so k is the count taken: interrupted at
            // the third byte, it is 2, and a repeated request starts at bytes[2].
            if (answer.status == MediaOutcome::Status::interrupted) answer.bytesTaken = k;
            if (!answer.ok()) return answer;
        }
        return MediaOutcome::done();
    }
    MediaOutcome close() noexcept override { return mediaOutcomeOf(port.close()); }
};

// The channel when its request was done; the outcome either way.
template <class Channel>
OpenedChannel openedIf(MediaOutcome outcome, std::unique_ptr<Channel> channel) {
    // A request that was not done destroys the channel here, so the caller gets a null channel
    // beside the outcome.
    if (!outcome.ok()) channel.reset();
    return {outcome, std::move(channel)};
}

}  // namespace

// Each channel is made before its request, so that no room for it cannot follow a file created
// or a port taken.
OpenedChannel SystemMedia::createFile(const std::string& path) {
    auto disk = std::make_unique<DiskFile>();
    const MediaOutcome created = mediaOutcomeOf(platform::createFile(path, disk->file));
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

}  // namespace platform
