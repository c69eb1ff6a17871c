/*
 * Opens files and devices through CreateFileW and writes to them through WriteFile. The opening
 * functions close whatever the caller's FileHandle held and store a new handle in it only on
 * success. writeAll() takes a raw handle and brackets each request with the calls of
 * terminations.h, so that a termination can cancel one that is waiting.
 */
#include "windows/files.h"

#include "windows/system_failures.h"
#include "windows/terminations.h"

namespace windows {

// Code page 437 has a character for every byte.
constexpr UINT pcCharacterSet = 437;

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        // Closed first, or the handle held so far would leak; on self-assignment this close would
        // lose the only handle.
        closeQuietly();
        handle_ = other.release();
    }
    return *this;
}

HANDLE FileHandle::release() noexcept {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return handle;
}

RequestOutcome FileHandle::close() noexcept {
    if (!isOpen()) return RequestOutcome::done();
    // release() marks the object closed before the system answers, so the destructor does not try
    // a failed CloseHandle again.
    if (!::CloseHandle(release())) return RequestOutcome::lastError();
    return RequestOutcome::done();
}

std::wstring wideName(std::string_view name) {
    if (name.empty()) return {};
    const int length = static_cast<int>(name.size());
    const int wideLength =
        ::MultiByteToWideChar(pcCharacterSet, 0, name.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    ::MultiByteToWideChar(pcCharacterSet, 0, name.data(), length, wide.data(), wideLength);
    return wide;
}

namespace {

RequestOutcome opened(HANDLE handle, FileHandle& file) {
    if (handle == INVALID_HANDLE_VALUE) return RequestOutcome::lastError();
    file = FileHandle(handle);
    return RequestOutcome::done();
}

}  // namespace

RequestOutcome createFile(const std::wstring& name, FileHandle& file) {
    file.closeQuietly();
    // CREATE_ALWAYS empties an existing file; one that is read-only, hidden or system is refused
    // with ERROR_ACCESS_DENIED rather than made ordinary.
    return opened(::CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr),
                  file);
}

RequestOutcome createFile(const std::string& name, FileHandle& file) {
    return createFile(wideName(name), file);
}

RequestOutcome openExisting(const std::string& name, DWORD access, FileHandle& file) {
    file.closeQuietly();
    return opened(::CreateFileW(wideName(name).c_str(), access, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr),
                  file);
}

RequestOutcome writeAll(HANDLE handle, std::string_view bytes) {
    while (!bytes.empty()) {
        // False means a termination is already recorded, so throwIfTerminating() throws and no
        // write begins.
        if (!beginCancellableWrite()) throwIfTerminating();
        DWORD taken = 0;
        const BOOL written =
            ::WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &taken, nullptr);
        // Read at once, since a later system call may replace the thread's last error.
        const DWORD error = written ? ERROR_SUCCESS : ::GetLastError();
        endCancellableWrite();
        if (!written) {
            if (error == ERROR_OPERATION_ABORTED) throwIfTerminating();
            if (meansDiskFull(error)) return {RequestOutcome::Status::diskFull, error};
            return RequestOutcome::failedWith(error);
        }
        // A successful write of no bytes would leave `bytes` as it was and the loop without end.
        if (taken == 0) return {RequestOutcome::Status::diskFull, 0};
        bytes.remove_prefix(taken);
    }
    return RequestOutcome::done();
}

}  // namespace windows
