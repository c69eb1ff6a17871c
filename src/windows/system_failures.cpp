#include "windows/system_failures.h"

namespace windows {

namespace {

using Table = results::SystemFailure::Table;

constexpr DWORD lastDosErrorCode = 18;
constexpr DWORD firstDeviceFailure = ERROR_WRITE_PROTECT;  // device-failure code 0
constexpr DWORD lastDeviceFailure = ERROR_GEN_FAILURE;     // device-failure code 12

// The first operating-system code past the table: any other failure.
constexpr results::SystemFailure anyOtherFailure{Table::osError, lastDosErrorCode + 1};

struct ErrorCode {
    DWORD error;
    results::SystemFailure failure;
};

// Windows' own codes for what DOS had a code for. Codes 3 path not found, 5 access denied, 8
// insufficient memory; device-failure codes 2 not ready, 4 data error, 7 unknown media, 10 write
// fault.
constexpr ErrorCode laterCodes[] = {
    // Windows' code 14 is no longer DOS's reserved one: it means out of memory.
    {ERROR_OUTOFMEMORY, {Table::osError, 8}},
    // Another program holds the file or a range of it.
    {ERROR_SHARING_VIOLATION, {Table::osError, 5}},
    {ERROR_LOCK_VIOLATION, {Table::osError, 5}},
    {ERROR_CANT_ACCESS_FILE, {Table::osError, 5}},
    {ERROR_DELETE_PENDING, {Table::osError, 5}},
    // A name the file system cannot hold, or a path through something that is no folder.
    {ERROR_INVALID_NAME, {Table::osError, 3}},
    {ERROR_BAD_PATHNAME, {Table::osError, 3}},
    {ERROR_FILENAME_EXCED_RANGE, {Table::osError, 3}},
    {ERROR_DIRECTORY, {Table::osError, 3}},
    {ERROR_BAD_NETPATH, {Table::osError, 3}},
    {ERROR_BAD_NET_NAME, {Table::osError, 3}},
    {ERROR_NO_MEDIA_IN_DRIVE, {Table::deviceFailure, 2}},
    {ERROR_IO_DEVICE, {Table::deviceFailure, 4}},
    {ERROR_UNRECOGNIZED_MEDIA, {Table::deviceFailure, 7}},
    // The reading end of a pipe has gone.
    {ERROR_BROKEN_PIPE, {Table::deviceFailure, 10}},
    {ERROR_NO_DATA, {Table::deviceFailure, 10}},
    {ERROR_PIPE_NOT_CONNECTED, {Table::deviceFailure, 10}},
};

}  // namespace

results::SystemFailure systemFailureOf(DWORD error) {
    for (const ErrorCode& entry : laterCodes) {
        if (entry.error == error) return entry.failure;
    }
    if (error <= lastDosErrorCode) return {Table::osError, static_cast<std::uint8_t>(error)};
    if (error >= firstDeviceFailure && error <= lastDeviceFailure) {
        return {Table::deviceFailure, static_cast<std::uint8_t>(error - firstDeviceFailure)};
    }
    return anyOtherFailure;
}

results::MediaOutcome mediaOutcomeOf(const RequestOutcome& outcome) {
    using results::MediaOutcome;
    switch (outcome.status) {
        case RequestOutcome::Status::done: return MediaOutcome::done();
        case RequestOutcome::Status::diskFull:
            return MediaOutcome::of(MediaOutcome::Status::diskFull);
        case RequestOutcome::Status::failed: break;
    }
    return MediaOutcome::failedWith(systemFailureOf(outcome.error));
}

bool meansDiskFull(DWORD error) {
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL ||
           error == ERROR_FILE_TOO_LARGE;
}

}  // namespace windows
