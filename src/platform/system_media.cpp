/*
 * Opens disk files, printers and serial ports, and hands each over as a channel that passes its
 * writes and its close on to the handle or port it holds. Files and serial lines come back through
 * the caller's pointer beside an outcome; a printer comes back as the result itself.
 */
#include "platform/system_media.h"

namespace platform {

namespace {

class DiskFile final : public results::OutputChannel {
public:
    FileHandle file;

    RequestOutcome write(std::string_view bytes) override {
        return writeAll(file.descriptor(), bytes);
    }
    RequestOutcome close() noexcept override { return file.close(); }
};

class SerialLine final : public results::OutputChannel {
public:
    SerialPort port;

    RequestOutcome write(std::string_view bytes) override {
        for (const char character : bytes) {
            // Stops at the first character not sent: if the third of five fails, two have gone out
            // and the last two are not tried.
            if (const RequestOutcome sent = port.send(character); !sent.ok()) return sent;
        }
        return RequestOutcome::done();
    }
    RequestOutcome close() noexcept override { return port.close(); }
};

class Printer final : public results::PrinterChannel {
public:
    PrinterPort port;

    PrinterAnswer send(char character) override { return port.send(character); }
    RequestOutcome close() noexcept override { return port.close(); }
};

}  // namespace

// Each channel is made before its request, so that no room for it cannot follow a file created
// or a port taken.
RequestOutcome SystemMedia::createFile(const std::string& path,
                                       std::unique_ptr<results::OutputChannel>& file) {
    auto disk = std::make_unique<DiskFile>();
    const RequestOutcome created = platform::createFile(path, disk->file);
    // On failure `file` keeps whatever channel it held, and the unused one is destroyed on return.
    if (created.ok()) file = std::move(disk);
    return created;
}

std::unique_ptr<results::PrinterChannel> SystemMedia::openPrinter(std::size_t index) {
    auto printer = std::make_unique<Printer>();
    // Null is the whole answer to a failed open; no reason goes with it.
    if (!printer->port.open(paths_.printers.at(index))) return nullptr;
    return printer;
}

SerialOpenOutcome SystemMedia::openSerialPort(std::size_t index, const SerialSettings& settings,
                                              std::unique_ptr<results::OutputChannel>& port) {
    auto line = std::make_unique<SerialLine>();
    const SerialOpenOutcome opened = line->port.open(paths_.serialPorts.at(index), settings);
    // Any other status leaves `port` as it was.
    if (opened.status == SerialOpenOutcome::Status::opened) port = std::move(line);
    return opened;
}

}  // namespace platform
