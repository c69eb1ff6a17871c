// The error numbers the report can show, each beside the few plain words that explain it. The
// numbers are the program's interface to its users and never change; how a failed system
// request comes to one of them is in system_error_numbers.h.
#pragma once

#include <cstdint>
#include <string_view>

namespace core {

enum class ErrorNumber : std::uint16_t {
    displayModeUnavailable = 5,
    overflow = 6,
    outOfMemory = 7,
    divisionByZero = 11,
    outOfRoom = 14,
    deviceTimeOut = 24,
    outOfPaper = 27,
    unexpectedSystemError = 51,
    fileNotFound = 53,
    resultsFileNotOpen = 54,
    resultsFileAlreadyOpen = 55,
    deviceIoError = 57,
    diskFull = 61,
    badFileName = 64,
    tooManyFiles = 67,
    serialPortNotFound = 68,
    diskWriteProtected = 70,
    deviceNotReady = 71,
    deviceFault = 72,
    notTheSameDevice = 74,
    accessDenied = 75,
    pathNotFound = 76,
};

constexpr std::uint16_t errorNumberValue(ErrorNumber number) {
    return static_cast<std::uint16_t>(number);
}

// What the error number means ("path not found", "disk full"). The switch names every error
// number, so the compiler tells of one added without its explanation.
constexpr std::string_view errorExplanation(ErrorNumber number) {
    using enum ErrorNumber;
    switch (number) {
        case displayModeUnavailable: return "the screen cannot be shown";
        case overflow: return "overflow: value too large";
        case outOfMemory: return "out of memory";
        case divisionByZero: return "division by zero";
        case outOfRoom: return "out of room for text";
        case deviceTimeOut: return "printer not responding";
        case outOfPaper: return "printer out of paper";
        case unexpectedSystemError: return "unexpected system error";
        case fileNotFound: return "file not found";
        case resultsFileNotOpen: return "results file not open for writing";
        case resultsFileAlreadyOpen: return "results file already open";
        case deviceIoError: return "device I/O error";
        case diskFull: return "disk full";
        case badFileName: return "bad file name or port settings";
        case tooManyFiles: return "too many open files";
        case serialPortNotFound: return "serial port not found";
        case diskWriteProtected: return "disk write-protected";
        case deviceNotReady: return "device not ready";
        case deviceFault: return "disk or device fault";
        case notTheSameDevice: return "not the same device";
        case accessDenied: return "access denied";
        case pathNotFound: return "path not found";
    }
    return "unknown error";
}

}  // namespace core
