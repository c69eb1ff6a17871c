#include "platform/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/signals.h"

namespace platform {

namespace {

using Kind = SystemFailure::Kind;

struct ErrnoCode {
    int errorValue;
    SystemFailure failure;
};

// Linux failures in the codings of the error-number tables. The operating-system codes:
// 3 path not found, 4 too many open files, 5 access denied, 8 insufficient memory. The
// device-failure codes: 0 write-protected, 2 not ready, 4 data error, 10 write fault.
constexpr ErrnoCode errnoCodes[] = {
    {ENOENT, {Kind::osError, 3}},       {ENOTDIR, {Kind::osError, 3}},
    {ENAMETOOLONG, {Kind::osError, 3}}, {ELOOP, {Kind::osError, 3}},
    {EMFILE, {Kind::osError, 4}},       {ENFILE, {Kind::osError, 4}},
    {EACCES, {Kind::osError, 5}},       {EPERM, {Kind::osError, 5}},
    {EISDIR, {Kind::osError, 5}},       {ETXTBSY, {Kind::osError, 5}},
    {ENOMEM, {Kind::osError, 8}},       {EROFS, {Kind::deviceFailure, 0}},
    {ENXIO, {Kind::deviceFailure, 2}},  {ENODEV, {Kind::deviceFailure, 2}},
    {EIO, {Kind::deviceFailure, 4}},    {EPIPE, {Kind::deviceFailure, 10}},
};

bool isDiskFull(int errorValue) {
    return errorValue == ENOSPC || errorValue == EDQUOT || errorValue == EFBIG;
}

}  // namespace

SystemFailure systemFailureOf(int errorValue) {
    for (const ErrnoCode& entry : errnoCodes) {
        if (entry.errorValue == errorValue) return entry.failure;
    }
    return {Kind::osError, unlistedOsCode};
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    // Without this check a self-move would close the very descriptor it should keep.
    if (this != &other) {
        closeQuietly();
        descriptor_ = other.release();
    }
    return *this;
}

int FileHandle::release() noexcept {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return descriptor;
}

RequestOutcome FileHandle::close() noexcept {
    if (!isOpen()) return RequestOutcome::done();
    // Linux frees the descriptor even when close reports EINTR, so it is never closed twice
    // and the interruption is no failure.
    if (::close(release()) != 0 && errno != EINTR) return RequestOutcome::failedWith(errno);
    return RequestOutcome::done();
}

RequestOutcome createFile(const std::string& path, FileHandle& file) {
    file.closeQuietly();
    int descriptor;
    do {
        // A FIFO without a reader holds the open until a signal cuts it short.
        throwIfTerminating();
        descriptor = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0666);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) return RequestOutcome::failedWith(errno);
    file = FileHandle(descriptor);
    return RequestOutcome::done();
}

RequestOutcome writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t taken = ::write(descriptor, bytes.data(), bytes.size());
        if (taken < 0) {
            if (errno == EINTR) {
                throwIfTerminating();
                continue;
            }
            if (isDiskFull(errno)) return {RequestOutcome::Status::diskFull, {}};
            return RequestOutcome::failedWith(errno);
        }
        if (taken == 0) return {RequestOutcome::Status::diskFull, {}};
        bytes.remove_prefix(static_cast<std::size_t>(taken));
        // A signal during a write that blocked (a FIFO or device not taking more) ends it with
        // the part written so far.
        if (!bytes.empty()) throwIfTerminating();
    }
    return RequestOutcome::done();
}

}  // namespace platform
