#include "windows/wine_terminal.h"

#include <cstring>

namespace windows {

namespace {

// Wine's own export of its ntdll, found by name since no Windows has it: a handle for one of
// the process's Unix file descriptors.
using FdToHandle = LONG(CDECL*)(int fd, unsigned int access, unsigned int attributes,
                                HANDLE* handle);

constexpr int unixStandardOutput = 1;

}  // namespace

FileHandle wineTerminal() {
    const FARPROC found =
        ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_server_fd_to_handle");
    if (found == nullptr) return {};
    FdToHandle fdToHandle;
    std::memcpy(&fdToHandle, &found, sizeof fdToHandle);
    HANDLE handle = nullptr;
    if (fdToHandle(unixStandardOutput, GENERIC_WRITE | SYNCHRONIZE, 0, &handle) != 0) return {};
    FileHandle terminal(handle);
    if (::GetFileType(handle) != FILE_TYPE_CHAR) return {};
    return terminal;
}

}  // namespace windows
