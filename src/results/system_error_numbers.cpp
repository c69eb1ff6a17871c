#include "results/system_error_numbers.h"

#include <array>

namespace results {

using core::ErrorNumber;

namespace {

using enum ErrorNumber;

// osErrorNumbers, indexed by the operating-system error code.
constexpr std::array<ErrorNumber, 19> osErrorNumbers = {
    unexpectedSystemError,  //  0 no code
    unexpectedSystemError,  //  1 invalid function
    fileNotFound,           //  2 file not found
    pathNotFound,           //  3 path not found
    tooManyFiles,           //  4 too many open files
    accessDenied,           //  5 access denied
    unexpectedSystemError,  //  6 invalid handle
    unexpectedSystemError,  //  7 memory control blocks destroyed
    outOfMemory,            //  8 insufficient memory
    unexpectedSystemError,  //  9 invalid memory block address
    unexpectedSystemError,  // 10 invalid environment
    unexpectedSystemError,  // 11 invalid format
    unexpectedSystemError,  // 12 invalid access code
    unexpectedSystemError,  // 13 invalid data
    unexpectedSystemError,  // 14 reserved
    fileNotFound,           // 15 invalid drive
    accessDenied,           // 16 removing the current directory
    notTheSameDevice,       // 17 not the same device
    fileNotFound,           // 18 no more files
};

// criticalErrorNumbers, indexed by the device-failure code.
constexpr std::array<ErrorNumber, 16> criticalErrorNumbers = {
    diskWriteProtected,     //  0 write-protected disk
    deviceIoError,          //  1 unknown unit
    deviceNotReady,         //  2 drive not ready
    unexpectedSystemError,  //  3 unknown command
    deviceFault,            //  4 data error
    unexpectedSystemError,  //  5 bad request structure length
    deviceFault,            //  6 seek error
    deviceFault,            //  7 unknown media type
    deviceFault,            //  8 sector not found
    outOfPaper,             //  9 printer out of paper
    deviceFault,            // 10 write fault
    deviceFault,            // 11 read fault
    deviceIoError,          // 12 general failure
    unexpectedSystemError,  // 13 not assigned
    unexpectedSystemError,  // 14 not assigned
    unexpectedSystemError,  // 15 not assigned
};

}  // namespace

ErrorNumber osErrorNumber(std::uint8_t osCode) {
    return osCode < osErrorNumbers.size() ? osErrorNumbers[osCode] : unexpectedSystemError;
}

ErrorNumber criticalErrorNumber(std::uint8_t deviceFailureCode) {
    return criticalErrorNumbers[deviceFailureCode & 15];
}

std::optional<ErrorNumber> errorNumberOf(const MediaOutcome& outcome) {
    using Status = MediaOutcome::Status;
    switch (outcome.status) {
        case Status::done:
        case Status::interrupted: return std::nullopt;
        case Status::diskFull: return diskFull;
        case Status::missing: return serialPortNotFound;
        case Status::busy: return resultsFileAlreadyOpen;
        case Status::notAnswering: return deviceTimeOut;
        case Status::outOfPaper: return outOfPaper;
        case Status::deviceError: return deviceIoError;
        case Status::failed: break;
    }
    return errorNumberOf(outcome.cause);
}

ErrorNumber errorNumberOf(SystemFailure failure) {
    return failure.table == SystemFailure::Table::deviceFailure ? criticalErrorNumber(failure.code)
                                                                : osErrorNumber(failure.code);
}

}  // namespace results
