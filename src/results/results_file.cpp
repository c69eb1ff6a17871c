#include "results/results_file.h"

#include <new>
#include <optional>
#include <string>
#include <utility>

#include "console/console.h"
#include "core/ascii.h"
#include "number_text/number_text.h"
#include "results/serial_settings.h"
#include "results/system_error_numbers.h"

namespace results {

using core::ErrorNumber;
using core::fail;
using core::Single;
using core::Site;
using core::upperCased;
using number_text::formatNumber;

namespace {

enum class Device { keyboard, screen, null, printer1, printer2, printer3, serial1, serial2 };

struct DeviceName {
    std::string_view name;
    Device device;
};

constexpr std::size_t deviceNameLength = 5;

constexpr DeviceName deviceNames[] = {
    {"KYBD:", Device::keyboard}, {"SCRN:", Device::screen},   {"NULL:", Device::null},
    {"LPT1:", Device::printer1}, {"LPT2:", Device::printer2}, {"LPT3:", Device::printer3},
    {"COM1:", Device::serial1},  {"COM2:", Device::serial2},
};

std::optional<Device> deviceNamed(std::string_view convertedName) {
    const std::string_view head = convertedName.substr(0, deviceNameLength);
    for (const DeviceName& entry : deviceNames) {
        if (entry.name == head) return entry.device;
    }
    return std::nullopt;
}

// Ends the run if the request failed: a write that took too few bytes is the full disk, any
// other failure is looked up in the error-number tables.
void check(const RequestOutcome& outcome, Site site) {
    switch (outcome.status) {
        case RequestOutcome::Status::done: return;
        case RequestOutcome::Status::diskFull: fail(ErrorNumber::diskFull, site);
        case RequestOutcome::Status::failed: fail(errorNumberOfErrno(outcome.errorValue), site);
    }
}

template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

}  // namespace

ResultsFile::ResultsFile(console::Console& console, ResultsMedia& media)
    : console_(console), media_(media) {}

void ResultsFile::openResults(std::string_view name, Site site) {
    if (name.empty()) fail(ErrorNumber::badFileName, site);
    try {
        openNamed(name.substr(0, maxResultsNameLength), site);
    } catch (const std::bad_alloc&) {
        // No room for the record of the open file.
        fail(ErrorNumber::outOfRoom, site);
    }
}

void ResultsFile::openNamed(std::string_view name, Site site) {
    const std::string converted = upperCased(name);
    const std::optional<Device> device = deviceNamed(converted);
    if (isOpen()) fail(ErrorNumber::resultsFileAlreadyOpen, site);
    if (!device) {
        // Linux tells upper from lower case, so the upper-case name would miss every ordinary
        // path; the file is created under the name as typed.
        createDiskFile(name, site);
        return;
    }
    switch (*device) {
        case Device::keyboard: target_ = KeyboardTarget{}; return;
        case Device::screen: target_ = ScreenTarget{}; return;
        case Device::null: target_ = NullTarget{}; return;
        case Device::printer1: openPrinter(0, site); return;
        case Device::printer2: openPrinter(1, site); return;
        case Device::printer3: openPrinter(2, site); return;
        case Device::serial1: openSerialPort(0, converted.substr(deviceNameLength), site); return;
        case Device::serial2: openSerialPort(1, converted.substr(deviceNameLength), site); return;
    }
}

void ResultsFile::createDiskFile(std::string_view name, Site site) {
    DiskTarget disk;
    check(media_.createFile(std::string(name), disk.file), site);
    target_ = std::move(disk);
}

void ResultsFile::openPrinter(std::size_t index, Site site) {
    PrinterTarget printer{index, media_.openPrinter(index)};
    // A printer that cannot be reached is one that does not answer.
    if (!printer.port) fail(ErrorNumber::deviceTimeOut, site);
    target_ = std::move(printer);
}

void ResultsFile::openSerialPort(std::size_t index, std::string_view settingsText, Site site) {
    using Status = SerialOpenOutcome::Status;
    const auto settings = parseSerialSettings(settingsText);
    if (!settings) fail(ErrorNumber::badFileName, site);
    SerialTarget serial{{}, settings->lineFeed};
    const SerialOpenOutcome outcome = media_.openSerialPort(index, *settings, serial.port);
    switch (outcome.status) {
        case Status::opened: break;
        case Status::missing: fail(ErrorNumber::serialPortNotFound, site);
        case Status::busy: fail(ErrorNumber::resultsFileAlreadyOpen, site);
        case Status::notReady: fail(ErrorNumber::deviceTimeOut, site);
        case Status::failed: fail(errorNumberOfErrno(outcome.errorValue), site);
    }
    target_ = std::move(serial);
}

void ResultsFile::writeText(std::string_view text, Site site) {
    std::visit(Overloaded{
                   [&](std::monostate) { fail(ErrorNumber::resultsFileNotOpen, site); },
                   [&](DiskTarget& disk) { check(disk.file->write(text), site); },
                   [&](KeyboardTarget) { fail(ErrorNumber::resultsFileNotOpen, site); },
                   [&](ScreenTarget) { console_.printText(text); },
                   [&](NullTarget) {},
                   [&](PrinterTarget& printer) { printPiece(printer, text, site); },
                   [&](SerialTarget& serial) { sendCharacters(serial, text, site); },
               },
               target_);
}

void ResultsFile::writeNumber(Single value, Site site) {
    const auto text = formatNumber(value);
    if (!text) fail(ErrorNumber::overflow, site);
    writeText(text->view(), site);
}

void ResultsFile::endLine(Site site) {
    std::visit(Overloaded{
                   [&](std::monostate) { fail(ErrorNumber::resultsFileNotOpen, site); },
                   [&](DiskTarget& disk) { check(disk.file->write("\r\n"), site); },
                   [&](KeyboardTarget) { fail(ErrorNumber::resultsFileNotOpen, site); },
                   [&](ScreenTarget) { console_.newLine(); },
                   [&](NullTarget) {},
                   [&](PrinterTarget& printer) { printLineEnd(printer, site); },
                   [&](SerialTarget& serial) {
                       sendCharacters(serial, serial.lineFeed ? "\r\n" : "\r", site);
                   },
               },
               target_);
}

void ResultsFile::closeResults(Site site) {
    Target closing = std::exchange(target_, std::monostate{});
    std::visit(Overloaded{
                   [&](DiskTarget& disk) { check(disk.file->close(), site); },
                   [&](PrinterTarget& printer) { check(printer.port->close(), site); },
                   [&](SerialTarget& serial) { check(serial.port->close(), site); },
                   [](auto&) {},
               },
               closing);
}

// The printer rule: a piece that would run past column 80 starts a new printer line first,
// even at column 0; a full line of 80 characters ends by itself.
void ResultsFile::printPiece(PrinterTarget& printer, std::string_view text, Site site) {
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
    printerColumns_[printer.index] = 0;
}

void ResultsFile::printCharacter(PrinterTarget& printer, char character, Site site) {
    switch (printer.port->send(character)) {
        case PrinterAnswer::ready: return;
        case PrinterAnswer::outOfPaper: fail(ErrorNumber::outOfPaper, site);
        case PrinterAnswer::ioError: fail(ErrorNumber::deviceIoError, site);
        case PrinterAnswer::timeOut: fail(ErrorNumber::deviceTimeOut, site);
    }
}

void ResultsFile::sendCharacters(SerialTarget& serial, std::string_view text, Site site) {
    for (const char character : text) check(serial.port->write({&character, 1}), site);
}

}  // namespace results
