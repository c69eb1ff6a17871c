// The Windows build under wine in the pseudo-terminal harness: its folder, which the test
// command's environment names (SPURSEARCH_WINDOWS_BUILD), and a program of it launched through
// scripts/wine.sh in a scratch folder. Without the variable the tests skip.
#pragma once

#include <chrono>
#include <cstdlib>
#include <string>

#include "e2e/spursearch_session.h"

namespace e2e {

// A wine start takes a few seconds on a busy machine, and its first in a new prefix more.
inline constexpr std::chrono::milliseconds wineStart{60000};

inline constexpr const char* noWindowsBuild = "SPURSEARCH_WINDOWS_BUILD is not set";

inline std::string windowsBuild() {
    const char* folder = std::getenv("SPURSEARCH_WINDOWS_BUILD");
    return folder != nullptr ? folder : "";
}

inline Launch windowsLaunch(const std::string& program, const ScratchFolder& folder,
                            int rows = 25) {
    Launch launch;
    launch.program = WINE_RUNNER;
    launch.arguments = {windowsBuild() + "/" + program};
    launch.rows = rows;
    launch.workingDirectory = folder.path().string();
    return launch;
}

}  // namespace e2e
