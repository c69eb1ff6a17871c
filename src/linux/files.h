// Disk files as the results file uses them: create, write every byte, close, all through plain
// descriptors. A failed request reports the errno it met; which code of the error tables that
// is, is system_failures.h's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// What one request came to, as Linux answered it. `diskFull` is a write that took no bytes or
// met ENOSPC, EDQUOT or EFBIG; the bytes taken before it stay written. `interrupted` is a request
// that a job-control signal cut short while it waited, for the caller to act on the signal and
// make the request again: a write from its first byte not taken.
struct RequestOutcome {
    enum class Status : std::uint8_t { done, diskFull, failed, interrupted };
    Status status = Status::done;
    int errorValue = 0;          // the errno, set when failed
    std::size_t bytesTaken = 0;  // of a write, set when interrupted

    static RequestOutcome done() { return {}; }
    static RequestOutcome failedWith(int errorValue) { return {Status::failed, errorValue}; }
    static RequestOutcome interruptedAfter(std::size_t bytesTaken) {
        return {Status::interrupted, 0, bytesTaken};
    }
    bool ok() const { return status == Status::done; }
};

// Owns one open descriptor; the destructor closes it without a word, so no path leaks it.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int descriptor) : descriptor_(descriptor) {}
    FileHandle(FileHandle&& other) noexcept : descriptor_(other.release()) {}
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() { closeQuietly(); }

    bool isOpen() const { return descriptor_ >= 0; }
    int descriptor() const { return descriptor_; }
    int release() noexcept;

    // Closes the descriptor. The handle is closed afterwards whatever the system answered.
    RequestOutcome close() noexcept;
    void closeQuietly() noexcept { (void)close(); }

private:
    int descriptor_ = -1;
};

// One open request with `flags` (<fcntl.h>; close-on-exec is always added) and, when it
// creates, `mode` less the umask. An open cut short by a signal is made again; an open that
// waits (a FIFO without a reader) ends with core::TerminationRequested once one is pending, and
// is interrupted by a job-control signal. On failure the handle is closed.
RequestOutcome openFile(const std::string& path, int flags, FileHandle& file, unsigned mode = 0);

// Creates the file under `path`, replacing an existing one by an empty one: write-only,
// truncated, mode 0666 less the umask, opened as by openFile.
RequestOutcome createFile(const std::string& path, FileHandle& file);

// Makes a descriptor opened with O_NONBLOCK wait in its reads and writes again.
RequestOutcome clearNonBlocking(int descriptor);

// One write request for all of `bytes`: a write interrupted by a signal is made again, and a
// partial write (a terminal, pipe or device taking part of the bytes) goes on with the rest;
// either ends with core::TerminationRequested instead when a termination signal is pending, or
// is interrupted, telling the bytes taken, when a job-control signal is.
RequestOutcome writeAll(int descriptor, std::string_view bytes);

}  // namespace platform
