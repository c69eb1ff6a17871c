// The command seam on Windows: the control handler and the crash filter, with a write that waits
// cut short by a termination; the command line as Windows keeps it; output files by their wide
// names, and their paths. Standard output and standard error are standard_streams.cpp's.
#include "platform_seam/command_entry.h"

#include <windows.h>

#include <memory>

#include "windows/system_media.h"
#include "windows/terminations.h"
#include "windows/wide_text.h"

namespace platform {

namespace {

struct LocalFreed {
    void operator()(LPWSTR* words) const { ::LocalFree(words); }
};

}  // namespace

void watchCommandTerminations() {
    windows::installTerminationHandlers();
    windows::cancelWritesOnTermination();
}

void throwIfTerminating() { windows::throwIfTerminating(); }

// Windows keeps the command line as one wide string. The C runtime's argv has it in the ANSI
// code page, which loses every character that page lacks; the words come from the wide string
// instead, split by Windows' own rules.
std::vector<std::string> commandWords(int, char**) {
    int count = 0;
    const std::unique_ptr<LPWSTR, LocalFreed> words(
        ::CommandLineToArgvW(::GetCommandLineW(), &count));
    std::vector<std::string> utf8;
    if (!words) return utf8;
    for (int k = 1; k < count; ++k) utf8.push_back(windows::utf8Of(words.get()[k]));
    return utf8;
}

results::OpenedChannel createOutputFile(const std::string& name) {
    return windows::createDiskFile(windows::wideOf(name));
}

std::filesystem::path pathNamed(const std::string& name) { return windows::wideOf(name); }

}  // namespace platform
