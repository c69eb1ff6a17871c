// Files and devices as the results file uses them, through the wide-character API: create or
// open by name, write every byte, close. A failed request reports the GetLastError value it met;
// which code of the error tables that is, is system_failures.h's.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace windows {

// What one request came to, as Windows answered it. `diskFull` is a write that took no bytes or
// met a full disk (system_failures.h); the bytes taken before it stay written.
struct RequestOutcome {
    enum class Status : std::uint8_t { done, diskFull, failed };
    Status status = Status::done;
    DWORD error = 0;  // the GetLastError value, set when failed

    static RequestOutcome done() { return {}; }
    static RequestOutcome failedWith(DWORD error) { return {Status::failed, error}; }
    static RequestOutcome lastError() { return failedWith(::GetLastError()); }
    bool ok() const { return status == Status::done; }
};

// Owns one open handle; the destructor closes it without a word, so no path leaks it.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    FileHandle(FileHandle&& other) noexcept : handle_(other.release()) {}
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() { closeQuietly(); }

    bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE handle() const { return handle_; }
    HANDLE release() noexcept;

    // Closes the handle. The handle is closed afterwards whatever the system answered.
    RequestOutcome close() noexcept;
    void closeQuietly() noexcept { (void)close(); }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// The name in UTF-16 for the wide-character API, each byte read as the character the PC
// character set (code page 437) gives it, which is how the program's texts are written.
std::wstring wideName(std::string_view name);

// Creates the file under `name` with ordinary attributes, replacing an existing one by an empty
// one; others may read it while it is written. On failure the handle is closed.
RequestOutcome createFile(const std::wstring& name, FileHandle& file);
// The same under a name in the PC character set (wideName()).
RequestOutcome createFile(const std::string& name, FileHandle& file);

// Opens what is already there under `name` (a device such as \\.\COM1) for `access`, for this
// program alone. On failure the handle is closed.
RequestOutcome openExisting(const std::string& name, DWORD access, FileHandle& file);

// One write request for all of `bytes`; a device that takes part of them goes on with the rest.
// In the thread whose writes a termination cancels (terminations.h), a termination requested
// before a write begins, or one that cancelled it, ends it with core::TerminationRequested.
RequestOutcome writeAll(HANDLE handle, std::string_view bytes);

}  // namespace windows
