#include "windows/devices.h"

#include <ntddpar.h>

#include <optional>

#include "windows/system_failures.h"
#include "windows/terminations.h"

namespace windows {

using results::MediaOutcome;
using results::Parity;
using results::SerialSettings;
using Status = MediaOutcome::Status;

// The device namespace reaches the ports under the names DOS gave them, whatever a file of that
// name in the current folder.
DevicePaths defaultDevicePaths() {
    DevicePaths paths;
    for (std::size_t k = 0; k < paths.printers.size(); ++k) {
        paths.printers[k] = "\\\\.\\LPT" + std::to_string(k + 1);
    }
    for (std::size_t k = 0; k < paths.serialPorts.size(); ++k) {
        paths.serialPorts[k] = "\\\\.\\COM" + std::to_string(k + 1);
    }
    return paths;
}

namespace {

// How long one write waits for a port that takes nothing before a termination is looked for.
constexpr DWORD writeWaitMs = 100;

BYTE parityCode(Parity parity) {
    switch (parity) {
        case Parity::none: return NOPARITY;
        case Parity::even: return EVENPARITY;
        case Parity::odd: return ODDPARITY;
        case Parity::space: return SPACEPARITY;
        case Parity::mark: return MARKPARITY;
    }
    return NOPARITY;
}

// Writes return after the wait with what went out, so a port that is held up never holds the
// program beyond its next look for a termination.
bool setWriteWait(HANDLE port) {
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.WriteTotalTimeoutConstant = writeWaitMs;
    return ::SetCommTimeouts(port, &timeouts) != 0;
}

// The modem lines, where the port reports them.
bool modemLinesReady(HANDLE port, const SerialSettings& settings) {
    DWORD lines = 0;
    if (!::GetCommModemStatus(port, &lines)) return true;
    if (settings.requireDsr && (lines & MS_DSR_ON) == 0) return false;
    if (settings.requireCarrier && (lines & MS_RLSD_ON) == 0) return false;
    return true;
}

bool carrierLost(HANDLE port) {
    DWORD lines = 0;
    return ::GetCommModemStatus(port, &lines) && (lines & MS_RLSD_ON) == 0;
}

MediaOutcome failure(DWORD error) { return MediaOutcome::failedWith(systemFailureOf(error)); }

// A lost carrier is what a Linux port reports as EIO: a device fault.
constexpr results::SystemFailure carrierFailure{results::SystemFailure::Table::deviceFailure, 4};

}  // namespace

void describe(DCB& dcb, const SerialSettings& settings) {
    dcb.BaudRate = settings.speed;
    dcb.ByteSize = settings.dataBits;
    dcb.Parity = parityCode(settings.parity);
    dcb.StopBits = settings.stopBits == 2 ? TWOSTOPBITS : ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = settings.parityCheck ? TRUE : FALSE;
    dcb.fOutxCtsFlow = settings.ctsHandshake ? TRUE : FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fRtsControl = settings.suppressRts ? RTS_CONTROL_DISABLE : RTS_CONTROL_ENABLE;
    dcb.fAbortOnError = FALSE;
}

MediaOutcome SerialPort::open(const std::string& path, const SerialSettings& settings) {
    port_.closeQuietly();
    FileHandle port;
    const RequestOutcome opened = openExisting(path, GENERIC_READ | GENERIC_WRITE, port);
    if (!opened.ok()) {
        if (opened.error == ERROR_ACCESS_DENIED) return MediaOutcome::of(Status::busy);
        if (opened.error == ERROR_FILE_NOT_FOUND || opened.error == ERROR_PATH_NOT_FOUND) {
            return MediaOutcome::of(Status::missing);
        }
        return failure(opened.error);
    }
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!::GetCommState(port.handle(), &dcb)) return MediaOutcome::of(Status::missing);
    describe(dcb, settings);
    if (!::SetCommState(port.handle(), &dcb) || !setWriteWait(port.handle())) {
        return failure(::GetLastError());
    }
    if (!modemLinesReady(port.handle(), settings)) return MediaOutcome::of(Status::notAnswering);
    port_ = std::move(port);
    watchCarrier_ = settings.requireCarrier;
    return MediaOutcome::done();
}

MediaOutcome SerialPort::write(std::string_view characters) {
    for (const char character : characters) {
        for (;;) {
            if (watchCarrier_ && carrierLost(port_.handle())) {
                return MediaOutcome::failedWith(carrierFailure);
            }
            DWORD taken = 0;
            if (!::WriteFile(port_.handle(), &character, 1, &taken, nullptr)) {
                return failure(::GetLastError());
            }
            if (taken == 1) break;
            throwIfTerminating();
        }
    }
    return MediaOutcome::done();
}

MediaOutcome SerialPort::close() noexcept { return mediaOutcomeOf(port_.close()); }

namespace {

// A printer's answer after a character, where its port reports the status lines (a parallel
// port does; a file standing in for a printer does not).
MediaOutcome printerStatus(HANDLE port) {
    PAR_QUERY_INFORMATION status{};
    DWORD returned = 0;
    if (!::DeviceIoControl(port, IOCTL_PAR_QUERY_INFORMATION, nullptr, 0, &status, sizeof status,
                           &returned, nullptr)) {
        return MediaOutcome::done();
    }
    if ((status.Status & PARALLEL_PAPER_EMPTY) != 0) return MediaOutcome::of(Status::outOfPaper);
    if ((status.Status & (PARALLEL_OFF_LINE | PARALLEL_POWER_OFF | PARALLEL_NOT_CONNECTED)) != 0) {
        return MediaOutcome::of(Status::deviceError);
    }
    return MediaOutcome::done();
}

// What a failed write to a printer tells; nullopt for one that only timed out.
std::optional<MediaOutcome> printerAnswer(DWORD error) {
    switch (error) {
        case ERROR_TIMEOUT:
        case ERROR_SEM_TIMEOUT: return std::nullopt;
        case ERROR_OUT_OF_PAPER: return MediaOutcome::of(Status::outOfPaper);
        case ERROR_NOT_READY:
        case ERROR_WRITE_FAULT:
        case ERROR_GEN_FAILURE:
        case ERROR_IO_DEVICE: return MediaOutcome::of(Status::deviceError);
        default: return MediaOutcome::of(Status::notAnswering);
    }
}

}  // namespace

MediaOutcome PrinterPort::open(const std::string& path) {
    port_.closeQuietly();
    FileHandle port;
    const RequestOutcome opened = openExisting(path, GENERIC_WRITE, port);
    if (!opened.ok()) return failure(opened.error);
    // A file standing in for the printer keeps what earlier searches printed; a port has no end
    // to move to, nor a file the time-outs.
    (void)::SetFilePointerEx(port.handle(), LARGE_INTEGER{}, nullptr, FILE_END);
    (void)setWriteWait(port.handle());
    port_ = std::move(port);
    return MediaOutcome::done();
}

MediaOutcome PrinterPort::write(std::string_view characters) {
    for (const char character : characters) {
        if (const MediaOutcome answer = send(character); !answer.ok()) return answer;
    }
    return MediaOutcome::done();
}

MediaOutcome PrinterPort::close() noexcept { return mediaOutcomeOf(port_.close()); }

MediaOutcome PrinterPort::send(char character) {
    for (;;) {
        DWORD taken = 0;
        if (::WriteFile(port_.handle(), &character, 1, &taken, nullptr)) {
            if (taken == 1) return printerStatus(port_.handle());
        } else if (const auto answer = printerAnswer(::GetLastError())) {
            return *answer;
        }
        throwIfTerminating();
    }
}

}  // namespace windows
