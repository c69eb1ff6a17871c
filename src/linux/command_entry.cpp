// The command seam on Linux: the signals, with stops left to the shell, the words as the kernel
// passed them, and output files through the media. Standard output and standard error are
// standard_streams.cpp's, throwIfTerminating() signals.cpp's and usableCpuCount() cpus.cpp's.
#include "platform_seam/command_entry.h"

#include "linux/shell_job_control.h"
#include "linux/signals.h"
#include "linux/system_media.h"

namespace platform {

void watchCommandTerminations() {
    installSignalHandlers();
    leaveJobControlToTheShell();
}

std::vector<std::string> commandWords(int argc, char** argv) {
    return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

results::OpenedChannel createOutputFile(const std::string& name) {
    return SystemMedia().createFile(name);
}

std::filesystem::path pathNamed(const std::string& name) { return name; }

}  // namespace platform
