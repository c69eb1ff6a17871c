/*
 * Sends results text to the one target that is open, held as a variant whose empty state means
 * closed. Opening turns a name into a device or a disk file and fills the variant; writing and
 * ending a line then pick their handler by what it holds, and fail when nothing was opened.
 * Requests to a channel pass through check, which lets an interrupted one be made again and turns
 * a failure into the end of the run. The printers' columns belong to the object, not to the open
 * target.
 */
#include "results/results_file.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "core/ascii.h"
#include "core/results_format.h"
#include "results/serial_settings.h"
#include "results/system_error_numbers.h"

namespace results {

using core::ErrorNumber;
using core::Site;
using core::upperCased;

namespace {

enum class DeviceKind { keyboard, screen, null, printer, serialPort };

// A device the name stands for; `unit` counts the printers and the serial ports from 0.
struct Device {
    DeviceKind kind;
    std::size_t unit;
};

struct DeviceName {
    std::string_view name;
    Device device;
};

// Each name in the table has exactly this length, colon included; deviceNamed compares that many
// characters, so an entry of another length would never match.
constexpr std::size_t deviceNameLength = 5;

// Upper case, since names are looked up after conversion: "lpt2:" finds its entry too.
constexpr DeviceName deviceNames[] = {
    {"KYBD:", {DeviceKind::keyboard, 0}},   {"SCRN:", {DeviceKind::screen, 0}},
    {"NULL:", {DeviceKind::null, 0}},       {"LPT1:", {DeviceKind::printer, 0}},
    {"LPT2:", {DeviceKind::printer, 1}},    {"LPT3:", {DeviceKind::printer, 2}},
    {"COM1:", {DeviceKind::serialPort, 0}}, {"COM2:", {DeviceKind::serialPort, 1}},
};

constexpr std::size_t namedUnits(DeviceKind kind) {
    std::size_t count = 0;
    for (const DeviceName& entry : deviceNames) count += entry.device.kind == kind;
    return count;
}
static_assert(namedUnits(DeviceKind::printer) == printerCount &&
                  namedUnits(DeviceKind::serialPort) == serialPortCount,
              "a name for every printer and serial port the media offer");

// A device by the name as typed and what it stands for here, a file by its name in quotation
// marks, which shows blanks at either end.
std::string targetName(std::string_view name, const std::optional<Device>& device,
                       const ResultsMedia& media) {
    const std::string typed(name);
    if (!device) return '"' + typed + '"';
    switch (device->kind) {
        case DeviceKind::keyboard: return typed + " (the keyboard)";
        case DeviceKind::printer: return typed + " (" + media.printerName(device->unit) + ")";
        case DeviceKind::serialPort: return typed + " (" + media.serialPortName(device->unit) + ")";
        case DeviceKind::screen:
        case DeviceKind::null: break;
    }
    return typed;
}

// Only the start of the name decides: "COM1:1200" is the first serial port, whatever follows the
// colon, while "COM1" without its colon matches nothing and becomes a disk file.
std::optional<Device> deviceNamed(std::string_view convertedName) {
    const std::string_view head = convertedName.substr(0, deviceNameLength);
    for (const DeviceName& entry : deviceNames) {
        if (entry.name == head) return entry.device;
    }
    return std::nullopt;
}

// Joins one lambda per alternative into a single visitor. std::visit must have a handler for each
// alternative, so a target type added without one does not compile, unless a catch-all takes it as
// in closeResults.
template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

}  // namespace

ResultsFile::ResultsFile(ResultsScreen& screen, ResultsMedia& media)
    : screen_(screen), media_(media) {}

void ResultsFile::failRequest(ErrorNumber errorNumber, Site site) {
    // Set before core::fail, which does not return; failedTarget names the target only once this
    // is set.
    requestFailed_ = true;
    core::fail(errorNumber, site);
}

void ResultsFile::openResults(std::string_view name, Site site) {
    if (name.empty()) {
        // Named here because openNamed, which otherwise sets the name, is not reached.
        targetName_ = "an empty name";
        failRequest(ErrorNumber::badFileName, site);
    }
    try {
        openNamed(name.substr(0, maxResultsNameLength), site);
    } catch (const std::bad_alloc&) {
        // No room for the record of the open file.
        failRequest(ErrorNumber::outOfRoom, site);
    }
}

void ResultsFile::openNamed(std::string_view name, Site site) {
    const std::string converted = upperCased(name);
    const std::optional<Device> device = deviceNamed(converted);
    // Set before anything below can fail, so that the explanation names what this open asked for,
    // even when the failure is that another target is still open.
    targetName_ = targetName(name, device, media_);
    if (isOpen()) failRequest(ErrorNumber::resultsFileAlreadyOpen, site);
    if (!device) {
        // Linux tells upper from lower case, so the upper-case name would miss every ordinary
        // path; the file is created under the name as typed.
        createDiskFile(name, site);
        return;
    }
    switch (device->kind) {
        // The keyboard opens without complaint and counts as open, but writeText and endLine then
        // fail as if nothing were open.
        case DeviceKind::keyboard: target_ = KeyboardTarget{}; return;
        case DeviceKind::screen: target_ = ScreenTarget{}; return;
        case DeviceKind::null: target_ = NullTarget{}; return;
        case DeviceKind::printer: openPrinter(device->unit, site); return;
        case DeviceKind::serialPort:
            // The name matched all five characters, so the cut is within range; "com1:1200" passes
            // on "1200", already in upper case.
            openSerialPort(device->unit, converted.substr(deviceNameLength), site);
            return;
    }
}

// False only for an interrupted request, so callers loop until it is true. A failure never returns
// to them, which is why they use the channel afterwards without testing it.
bool ResultsFile::check(const MediaOutcome& outcome, Site site,
                        std::optional<ErrorNumber> anyFailure) {
    if (outcome.status == MediaOutcome::Status::interrupted) {
        screen_.followTerminal();
        return false;
    }
    if (const auto errorNumber = errorNumberOf(outcome))
        failRequest(anyFailure.value_or(*errorNumber), site);
    return true;
}

void ResultsFile::send(MediaChannel& channel, std::string_view bytes, Site site) {
    for (;;) {
        const MediaOutcome outcome = channel.write(bytes);
        if (check(outcome, site)) return;
        // Goes on from the first byte not taken: of 10 bytes with 4 taken, the next write has the
        // last 6. The minimum keeps the cut within the text whatever count the channel reports.
        bytes.remove_prefix(std::min(outcome.bytesTaken, bytes.size()));
    }
}

void ResultsFile::createDiskFile(std::string_view name, Site site) {
    OpenedChannel created;
    do {
        created = media_.createFile(std::string(name));
    } while (!check(created.outcome, site));
    // Assigned only once the request is done, so an open that fails leaves the results file
    // closed.
    target_ = DiskTarget{std::move(created.channel)};
}

// A printer that cannot be reached is one that does not answer, whatever the cause.
void ResultsFile::openPrinter(std::size_t index, Site site) {
    OpenedChannel opened;
    do {
        opened = media_.openPrinter(index);
    } while (!check(opened.outcome, site, ErrorNumber::deviceTimeOut));
    // The index stays with the channel because the column is kept per printer: reopening one goes
    // on from where its head stood.
    target_ = PrinterTarget{index, std::move(opened.channel)};
}

void ResultsFile::openSerialPort(std::size_t index, std::string_view settingsText, Site site) {
    const auto settings = parseSerialSettings(settingsText);
    // Settings are read before the port is touched; text that cannot be parsed fails as a bad name
    // and opens nothing.
    if (!settings) failRequest(ErrorNumber::badFileName, site);
    OpenedChannel opened;
    do {
        opened = media_.openSerialPort(index, *settings);
    } while (!check(opened.outcome, site));
    target_ = SerialTarget{std::move(opened.channel), settings->lineFeed};
}

void ResultsFile::writeText(std::string_view text, Site site) {
    std::visit(Overloaded{
                   [&](std::monostate) { failRequest(ErrorNumber::resultsFileNotOpen, site); },
                   [&](DiskTarget& disk) { send(*disk.file, text, site); },
                   [&](KeyboardTarget) { failRequest(ErrorNumber::resultsFileNotOpen, site); },
                   [&](ScreenTarget) { screen_.printText(text); },
                   [&](NullTarget) {},
                   [&](PrinterTarget& printer) { printPiece(printer, text, site); },
                   [&](SerialTarget& serial) { send(*serial.port, text, site); },
               },
               target_);
}

void ResultsFile::endLine(Site site) {
    std::visit(Overloaded{
                   [&](std::monostate) { failRequest(ErrorNumber::resultsFileNotOpen, site); },
                   [&](DiskTarget& disk) { send(*disk.file, core::lineEnd, site); },
                   [&](KeyboardTarget) { failRequest(ErrorNumber::resultsFileNotOpen, site); },
                   [&](ScreenTarget) { screen_.newLine(); },
                   [&](NullTarget) {},
                   [&](PrinterTarget& printer) { printLineEnd(printer, site); },
                   [&](SerialTarget& serial) {
                       send(*serial.port, serial.lineFeed ? "\r\n" : "\r", site);
                   },
               },
               target_);
}

// A close is never interrupted; were it, the channel would be closed all the same.
void ResultsFile::closeResults(Site site) {
    // Emptied before the channel is closed, so the results file already counts as closed if check
    // ends the run below. A close with nothing open reaches the catch-all handler and does
    // nothing.
    Target closing = std::exchange(target_, std::monostate{});
    std::visit(Overloaded{
                   [&](DiskTarget& disk) { (void)check(disk.file->close(), site); },
                   [&](PrinterTarget& printer) { (void)check(printer.port->close(), site); },
                   [&](SerialTarget& serial) { (void)check(serial.port->close(), site); },
                   [](auto&) {},
               },
               closing);
}

// The printer rule: a piece that would run past column 80 starts a new printer line first,
// even at column 0; a full line of 80 characters ends by itself.
void ResultsFile::printPiece(PrinterTarget& printer, std::string_view text, Site site) {
    // A reference, so the reset in printLineEnd shows here at once. From column 70, 15 characters
    // make 85: the line ends first and the piece leaves the head at 15. Ten characters make
    // exactly 80: they stay on the line, which ends after the last one and returns the column to
    // 0.
    std::size_t& column = printerColumns_[printer.index];
    if (column + text.size() > printerWidth) printLineEnd(printer, site);
    for (const char character : text) {
        printCharacter(printer, character, site);
        if (++column == printerWidth) printLineEnd(printer, site);
    }
}

void ResultsFile::printLineEnd(PrinterTarget& printer, Site site) {
    printCharacter(printer, '\r', site);
    printCharacter(printer, '\n', site);
    // Reset only after both characters went out; if either fails, the column keeps its value.
    printerColumns_[printer.index] = 0;
}

// The printer's answer after the character decides: out of paper, an I/O error, no answer.
void ResultsFile::printCharacter(PrinterTarget& printer, char character, Site site) {
    // One character for each write, so that the printer's answer is checked before the next is
    // sent.
    send(*printer.port, {&character, 1}, site);
}

}  // namespace results
