// Disk files as the results file uses them: create, write every byte, close, all through plain
// descriptors; and the one mapping from errno to the operating-system error codes and
// device-failure codes from which the program's error numbers are looked up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// A failed request in the two codings the error numbers are kept in: an operating-system error
// code (file not found 2, path not found 3, too many open files 4, access denied 5, ...) or a
// device-failure code 0 to 15 (write-protected 0, not ready 2, data error 4, write fault 10, ...).
struct SystemFailure {
    enum class Kind : std::uint8_t { osError, deviceFailure };
    Kind kind = Kind::osError;
    std::uint8_t code = 0;

    friend bool operator==(const SystemFailure&, const SystemFailure&) = default;
};

// An errno that has no counterpart among the operating-system codes 0 to 18 gets this one,
// which stands for "any other".
inline constexpr std::uint8_t unlistedOsCode = 19;

// The one errno mapping; every errno not in its table is `unlistedOsCode`.
SystemFailure systemFailureOf(int errorValue);

// What one create, write or close request came to. `diskFull` is a write that took no bytes or
// met ENOSPC, EDQUOT or EFBIG; the bytes taken before it stay written.
struct RequestOutcome {
    enum class Status : std::uint8_t { done, diskFull, failed };
    Status status = Status::done;
    SystemFailure failure{};  // set when failed

    static RequestOutcome done() { return {}; }
    static RequestOutcome failedWith(int errorValue) {
        return {Status::failed, systemFailureOf(errorValue)};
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

// Creates the file under `path`, replacing an existing one by an empty one: write-only,
// truncated, close-on-exec, mode 0666 less the umask. On failure the handle is closed. An open
// that waits (a FIFO without a reader) ends with TerminationRequested once one is pending.
RequestOutcome createFile(const std::string& path, FileHandle& file);

// One write request for all of `bytes`: a write interrupted by a signal is made again, and a
// partial write (a terminal, pipe or device taking part of the bytes) goes on with the rest;
// either ends with TerminationRequested instead when a termination signal is pending.
RequestOutcome writeAll(int descriptor, std::string_view bytes);

}  // namespace platform
