/*
 * Checks the two steps that turn a GetLastError value into what the user reads: systemFailureOf
 * gives a table and a code in it, and errorNumberOf gives the error number for that pair. The
 * first test runs them as one chain, row by row, so a change in either step shows there. The
 * second covers the separate question of which errors mean a full disk. Neither makes a failing
 * system call: the error values are handed in directly, and no state is kept between the rows.
 */
#include <gtest/gtest.h>

#include "core/error_numbers.h"
#include "results/system_error_numbers.h"
#include "windows/system_failures.h"

namespace windows {
namespace {

using core::errorNumberValue;
using results::SystemFailure;
using Table = SystemFailure::Table;

// The code each GetLastError value stands for, and the error number the user then reads.
TEST(WindowsFailures, EachErrorComesToItsCodeAndErrorNumber) {
    // The table matters as much as the code: code 2 is error 53 in osError but 71 in
    // deviceFailure. Device codes count from ERROR_WRITE_PROTECT, which is 19, so ERROR_CRC, 23,
    // comes to 4. Values outside both ranges are folded in, as ERROR_SHARING_VIOLATION, 32, is
    // into code 5, or else end as code 19.
    const struct {
        const char* what;
        DWORD error;
        SystemFailure failure;
        std::uint16_t errorNumber;
    } cases[] = {
        {"no error", 0, {Table::osError, 0}, 51},
        {"file not found", ERROR_FILE_NOT_FOUND, {Table::osError, 2}, 53},
        {"path not found", ERROR_PATH_NOT_FOUND, {Table::osError, 3}, 76},
        {"too many open files", ERROR_TOO_MANY_OPEN_FILES, {Table::osError, 4}, 67},
        {"access denied", ERROR_ACCESS_DENIED, {Table::osError, 5}, 75},
        {"invalid handle", ERROR_INVALID_HANDLE, {Table::osError, 6}, 51},
        {"not enough memory", ERROR_NOT_ENOUGH_MEMORY, {Table::osError, 8}, 7},
        {"out of memory, Windows' code 14", ERROR_OUTOFMEMORY, {Table::osError, 8}, 7},
        {"invalid drive", ERROR_INVALID_DRIVE, {Table::osError, 15}, 53},
        {"current directory", ERROR_CURRENT_DIRECTORY, {Table::osError, 16}, 75},
        {"not the same device", ERROR_NOT_SAME_DEVICE, {Table::osError, 17}, 74},
        {"no more files", ERROR_NO_MORE_FILES, {Table::osError, 18}, 53},
        {"write-protected", ERROR_WRITE_PROTECT, {Table::deviceFailure, 0}, 70},
        {"bad unit", ERROR_BAD_UNIT, {Table::deviceFailure, 1}, 57},
        {"drive not ready", ERROR_NOT_READY, {Table::deviceFailure, 2}, 71},
        {"data error", ERROR_CRC, {Table::deviceFailure, 4}, 72},
        {"out of paper", ERROR_OUT_OF_PAPER, {Table::deviceFailure, 9}, 27},
        {"write fault", ERROR_WRITE_FAULT, {Table::deviceFailure, 10}, 72},
        {"general failure", ERROR_GEN_FAILURE, {Table::deviceFailure, 12}, 57},
        {"sharing violation", ERROR_SHARING_VIOLATION, {Table::osError, 5}, 75},
        {"lock violation", ERROR_LOCK_VIOLATION, {Table::osError, 5}, 75},
        {"invalid name", ERROR_INVALID_NAME, {Table::osError, 3}, 76},
        {"name too long", ERROR_FILENAME_EXCED_RANGE, {Table::osError, 3}, 76},
        {"not a folder", ERROR_DIRECTORY, {Table::osError, 3}, 76},
        {"network path not found", ERROR_BAD_NETPATH, {Table::osError, 3}, 76},
        {"no disk in the drive", ERROR_NO_MEDIA_IN_DRIVE, {Table::deviceFailure, 2}, 71},
        {"device I/O error", ERROR_IO_DEVICE, {Table::deviceFailure, 4}, 72},
        {"broken pipe", ERROR_BROKEN_PIPE, {Table::deviceFailure, 10}, 72},
        {"pipe closing", ERROR_NO_DATA, {Table::deviceFailure, 10}, 72},
        {"invalid parameter", ERROR_INVALID_PARAMETER, {Table::osError, 19}, 51},
        {"the largest value", 0xffffffff, {Table::osError, 19}, 51},
    };
    for (const auto& c : cases) {
        const SystemFailure failure = systemFailureOf(c.error);
        EXPECT_EQ(failure, c.failure) << c.what;
        // Takes the failure just computed, not the row's, so a wrong first step usually shows up
        // here too.
        EXPECT_EQ(errorNumberValue(results::errorNumberOf(failure)), c.errorNumber) << c.what;
    }
}

TEST(WindowsFailures, DiskFullIsTheWritesOwnOutcome) {
    for (const DWORD error : {ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL, ERROR_FILE_TOO_LARGE}) {
        EXPECT_TRUE(meansDiskFull(error)) << error;
    }
    // A write fault also comes from a write, yet it must stay an ordinary failure with its own
    // error number.
    for (const DWORD error : {ERROR_ACCESS_DENIED, ERROR_WRITE_FAULT, ERROR_SUCCESS}) {
        EXPECT_FALSE(meansDiskFull(error)) << error;
    }
}

}  // namespace
}  // namespace windows
