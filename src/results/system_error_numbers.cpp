#include "results/system_error_numbers.h"

#include <array>
#include <cerrno>

namespace results {

using core::ErrorNumber;

namespace {

// 1. Which failure of Linux stands for which code of the two tables. The operating-system codes:
// 3 path not found, 4 too many open files, 5 access denied, 8 insufficient memory. The
// device-failure codes: 0 write-protected, 2 not ready, 4 data error, 10 write fault. Every
// other errno is the code for "any other" (19). A write that meets ENOSPC, EDQUOT or EFBIG, or
// takes no bytes, is the full disk, which the request itself tells (RequestOutcome's diskFull).
enum class Table : std::uint8_t { osError, deviceFailure };

struct TableCode {
    Table table;
    std::uint8_t code;
};

struct ErrnoCode {
    int errorValue;
    TableCode tableCode;
};

constexpr std::uint8_t unlistedOsCode = 19;

constexpr ErrnoCode errnoCodes[] = {
    {ENOENT, {Table::osError, 3}},       {ENOTDIR, {Table::osError, 3}},
    {ENAMETOOLONG, {Table::osError, 3}}, {ELOOP, {Table::osError, 3}},
    {EMFILE, {Table::osError, 4}},       {ENFILE, {Table::osError, 4}},
    {EACCES, {Table::osError, 5}},       {EPERM, {Table::osError, 5}},
    {EISDIR, {Table::osError, 5}},       {ETXTBSY, {Table::osError, 5}},
    {ENOMEM, {Table::osError, 8}},       {EROFS, {Table::deviceFailure, 0}},
    {ENXIO, {Table::deviceFailure, 2}},  {ENODEV, {Table::deviceFailure, 2}},
    {EIO, {Table::deviceFailure, 4}},    {EPIPE, {Table::deviceFailure, 10}},
};

TableCode tableCodeOf(int errorValue) {
    for (const ErrnoCode& entry : errnoCodes) {
        if (entry.errorValue == errorValue) return entry.tableCode;
    }
    return {Table::osError, unlistedOsCode};
}

using enum ErrorNumber;

// 2. osErrorNumbers, indexed by the operating-system error code.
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

// 3. criticalErrorNumbers, indexed by the device-failure code.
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

ErrorNumber errorNumberOfErrno(int errorValue) {
    const TableCode found = tableCodeOf(errorValue);
    return found.table == Table::deviceFailure ? criticalErrorNumber(found.code)
                                               : osErrorNumber(found.code);
}

}  // namespace results
