/*
 * Opens, creates, closes and writes files by descriptor, turning errno into request outcomes. The
 * open and write loops share one rule for signals: a termination throws, a waiting job signal
 * returns to the caller as interrupted, and any other interruption is retried. A handle owns its
 * descriptor and passes it on by release(), so one descriptor has one owner.
 */
#include "linux/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "linux/signals.h"

namespace platform {

namespace {

// A used-up quota and a file at its size limit count as a full disk too.
bool isDiskFull(int errorValue) {
    return errorValue == ENOSPC || errorValue == EDQUOT || errorValue == EFBIG;
}

}  // namespace

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        closeQuietly();
        descriptor_ = other.release();
    }
    return *this;
}

int FileHandle::release() noexcept {
    const int descriptor = descriptor_;
    // Cleared before the value is handed out, so this handle will not close it again.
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

RequestOutcome openFile(const std::string& path, int flags, FileHandle& file, unsigned mode) {
    file.closeQuietly();
    for (;;) {
        throwIfTerminating();
        const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC, static_cast<mode_t>(mode));
        if (descriptor >= 0) {
            file = FileHandle(descriptor);
            return RequestOutcome::done();
        }
        if (errno != EINTR) return RequestOutcome::failedWith(errno);
        throwIfTerminating();
        if (jobSignalWaiting()) return RequestOutcome::interruptedAfter(0);
    }
}

RequestOutcome createFile(const std::string& path, FileHandle& file) {
    return openFile(path, O_CREAT | O_WRONLY | O_TRUNC, file, 0666);
}

RequestOutcome clearNonBlocking(int descriptor) {
    // The present flags are read first so that the others, such as O_APPEND, survive the change.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return RequestOutcome::failedWith(errno);
    }
    return RequestOutcome::done();
}

RequestOutcome writeAll(int descriptor, std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t taken = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (taken < 0 && errno != EINTR) {
            if (isDiskFull(errno)) return {RequestOutcome::Status::diskFull, {}};
            return RequestOutcome::failedWith(errno);
        }
        // Ending here keeps a write that takes nothing from looping forever.
        if (taken == 0) return {RequestOutcome::Status::diskFull, {}};
        if (taken > 0) written += static_cast<std::size_t>(taken);
        // Checked before the signals, so a write that took every byte is reported done, not
        // interrupted. If 4 of 10 bytes went out and a job signal waits, the outcome carries 4.
        if (written == bytes.size()) break;
        // A signal during a write that blocked (a FIFO or device not taking more) ends it with
        // EINTR or with the part written so far.
        throwIfTerminating();
        if (jobSignalWaiting()) return RequestOutcome::interruptedAfter(written);
    }
    return RequestOutcome::done();
}

}  // namespace platform
