#include "linux/system_failures.h"

#include <cerrno>

namespace platform {

namespace {

using Table = results::SystemFailure::Table;

// The operating-system codes: 3 path not found, 4 too many open files, 5 access denied, 8
// insufficient memory. The device-failure codes: 0 write-protected, 2 not ready, 4 data error,
// 10 write fault. A write that meets ENOSPC, EDQUOT or EFBIG, or takes no bytes, is the full
// disk, which the request itself tells (RequestOutcome's diskFull).
struct ErrnoCode {
    int errorValue;
    results::SystemFailure failure;
};

constexpr results::SystemFailure anyOtherFailure{Table::osError, 19};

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

}  // namespace

results::SystemFailure systemFailureOf(int errorValue) {
    for (const ErrnoCode& entry : errnoCodes) {
        if (entry.errorValue == errorValue) return entry.failure;
    }
    return anyOtherFailure;
}

results::MediaOutcome mediaOutcomeOf(const RequestOutcome& outcome) {
    using Status = results::MediaOutcome::Status;
    switch (outcome.status) {
        case RequestOutcome::Status::done: return results::MediaOutcome::done();
        case RequestOutcome::Status::diskFull: return results::MediaOutcome::of(Status::diskFull);
        case RequestOutcome::Status::interrupted:
            return results::MediaOutcome::interruptedAfter(outcome.bytesTaken);
        case RequestOutcome::Status::failed: break;
    }
    return results::MediaOutcome::failedWith(systemFailureOf(outcome.errorValue));
}

}  // namespace platform
