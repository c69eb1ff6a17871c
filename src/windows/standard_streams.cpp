// Standard output and standard error of a command-line program on Windows, for the command seam:
// standard output as the channel its results go to, written as they are (never in the C
// runtime's text mode, which would put a CR before each LF), where a reader that has gone ends
// the run quietly as the Linux program's SIGPIPE does; standard error as the console a progress
// line is drawn on, written in wide text there so that a name shows as it came.
#include <windows.h>
#include <winternl.h>

#include <optional>
#include <string>
#include <tuple>

#include "core/termination.h"
#include "platform_seam/command_entry.h"
#include "windows/files.h"
#include "windows/system_failures.h"
#include "windows/terminations.h"
#include "windows/wide_text.h"

namespace platform {

namespace {

// The pipe's reading end closed: broken pipe, no data (being closed), not connected.
bool meansReaderGone(DWORD error) {
    return error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA ||
           error == ERROR_PIPE_NOT_CONNECTED;
}

[[noreturn]] void endAsTheReaderHasGone() {
    throw core::TerminationRequested{windows::readerGoneStatus};
}

HANDLE standardOutput() { return ::GetStdHandle(STD_OUTPUT_HANDLE); }
HANDLE standardError() { return ::GetStdHandle(STD_ERROR_HANDLE); }

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return ::GetConsoleMode(handle, &mode) != 0;
}

class StandardOutput final : public results::MediaChannel {
public:
    results::MediaOutcome write(std::string_view bytes) override {
        const windows::RequestOutcome outcome = windows::writeAll(standardOutput(), bytes);
        if (outcome.status == windows::RequestOutcome::Status::failed &&
            meansReaderGone(outcome.error)) {
            endAsTheReaderHasGone();
        }
        return windows::mediaOutcomeOf(outcome);
    }

    results::MediaOutcome close() noexcept override {
        windows::FileHandle output(standardOutput());
        return windows::mediaOutcomeOf(output.close());
    }
};

// A file on disk by its volume and its identifier there, which a handle gives whatever access it
// was opened for (a shell's >> opens it to append alone); nothing for a console, pipe or device.
std::optional<std::tuple<ULONGLONG, std::string>> identityOf(HANDLE handle) {
    FILE_ID_INFO file;
    if (handle == INVALID_HANDLE_VALUE || ::GetFileType(handle) != FILE_TYPE_DISK ||
        !::GetFileInformationByHandleEx(handle, FileIdInfo, &file, sizeof file)) {
        return std::nullopt;
    }
    const auto* identifier = reinterpret_cast<const char*>(file.FileId.Identifier);
    return std::tuple{file.VolumeSerialNumber,
                      std::string(identifier, sizeof file.FileId.Identifier)};
}

// FILE_PIPE_CLOSING_STATE (ntifs.h): the pipe's other end has been closed.
constexpr ULONG pipeClosingState = 4;

}  // namespace

// Windows' pipes promise no size that a write takes whole. A page keeps each hand-over as small
// as Linux's PIPE_BUF, and under wine, where the pipe is a Unix one, as whole.
std::size_t wholePipeWrite() { return 4096; }

std::unique_ptr<results::MediaChannel> standardOutputChannel() {
    return std::make_unique<StandardOutput>();
}

// The writing end may read the pipe's state (CreatePipe gives it FILE_READ_ATTRIBUTES). Wine (8)
// answers no such question about the Unix pipe under the handle; there the next write tells.
void throwIfStandardOutputUnread() {
    const HANDLE output = standardOutput();
    if (::GetFileType(output) != FILE_TYPE_PIPE) return;
    IO_STATUS_BLOCK status{};
    FILE_PIPE_LOCAL_INFORMATION pipe{};
    if (::NtQueryInformationFile(output, &status, &pipe, sizeof pipe, FilePipeLocalInformation) ==
            0 &&
        pipe.NamedPipeState == pipeClosingState) {
        endAsTheReaderHasGone();
    }
}

bool standardOutputIsTerminal() { return isConsole(standardOutput()); }

// In the classic console it is the window that counts, not its wider buffer.
std::optional<unsigned> standardErrorColumns() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(standardError(), &info)) return std::nullopt;
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    return columns > 0 ? static_cast<unsigned>(columns) : 80u;
}

// A console given bytes reads them in its output code page, which need not be UTF-8.
void showOnStandardError(std::string_view bytes) noexcept {
    const HANDLE errors = standardError();
    try {
        if (!isConsole(errors)) {
            (void)windows::writeAll(errors, bytes);
            return;
        }
        const std::wstring wide = windows::wideOf(bytes);
        DWORD written = 0;
        (void)::WriteConsoleW(errors, wide.data(), static_cast<DWORD>(wide.size()), &written,
                              nullptr);
    } catch (...) {
        // A termination during the write, or no room for the wide text: the rest is given up.
    }
}

bool standardOutputIsTheFile(const std::filesystem::path& file) {
    const auto output = identityOf(standardOutput());
    if (!output) return false;
    const windows::FileHandle named(
        ::CreateFileW(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return identityOf(named.handle()) == output;
}

}  // namespace platform
