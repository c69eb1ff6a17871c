// For the command-line search's tests on either system: a scratch folder of their own, and the
// device that takes no byte, where the system has one.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace testing_support {

// A new empty folder under the system's temporary folder.
inline std::filesystem::path newScratchFolder(const std::string& prefix) {
    namespace fs = std::filesystem;
    for (unsigned attempt = 0;; ++attempt) {
        const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
        const fs::path folder = fs::temp_directory_path() / (prefix + "-" + std::to_string(tick) +
                                                             "-" + std::to_string(attempt));
        if (fs::create_directory(folder)) return folder;
    }
}

// Linux's /dev/full; under wine the same through the drive Z:, which is the Unix root. Windows
// itself has no such device.
inline std::optional<std::string> fullDevice() {
#ifdef _WIN32
    if (::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") == nullptr) {
        return std::nullopt;
    }
    return "Z:\\dev\\full";
#else
    return "/dev/full";
#endif
}

}  // namespace testing_support
