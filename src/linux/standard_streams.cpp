// Standard output and standard error of a command-line program on Linux, for the command seam:
// standard output as the channel its results go to, where a reader that has gone ends the run as
// its SIGPIPE would, and standard error as the terminal a progress line is drawn on.
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/termination.h"
#include "linux/files.h"
#include "linux/system_failures.h"
#include "platform_seam/command_entry.h"

namespace platform {

namespace {

[[noreturn]] void endAsSigpipeWould() { throw core::TerminationRequested{128 + SIGPIPE}; }

class StandardOutput final : public results::MediaChannel {
public:
    results::MediaOutcome write(std::string_view bytes) override {
        const RequestOutcome outcome = writeAll(STDOUT_FILENO, bytes);
        if (outcome.status == RequestOutcome::Status::failed && outcome.errorValue == EPIPE) {
            endAsSigpipeWould();
        }
        return mediaOutcomeOf(outcome);
    }

    results::MediaOutcome close() noexcept override {
        FileHandle output(STDOUT_FILENO);
        return mediaOutcomeOf(output.close());
    }
};

bool isPipe(int descriptor) {
    struct stat status {};
    return ::fstat(descriptor, &status) == 0 && S_ISFIFO(status.st_mode);
}

}  // namespace

std::size_t wholePipeWrite() { return PIPE_BUF; }

std::unique_ptr<results::MediaChannel> standardOutputChannel() {
    return std::make_unique<StandardOutput>();
}

// Linux shows POLLERR on the writing end of a pipe once its last reader has closed it.
void throwIfStandardOutputUnread() {
    if (!isPipe(STDOUT_FILENO)) return;
    pollfd output{STDOUT_FILENO, 0, 0};
    if (::poll(&output, 1, 0) == 1 && (output.revents & POLLERR) != 0) endAsSigpipeWould();
}

bool standardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

std::optional<unsigned> standardErrorColumns() {
    if (::isatty(STDERR_FILENO) != 1) return std::nullopt;
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return 80u;
    return size.ws_col;
}

void showOnStandardError(std::string_view bytes) noexcept {
    try {
        (void)writeAll(STDERR_FILENO, bytes);
    } catch (const core::TerminationRequested&) {}
}

// Only a regular file can be written over: a terminal or a device that is also read is no loss.
bool standardOutputIsTheFile(const std::filesystem::path& file) {
    struct stat output {};
    struct stat named {};
    return ::fstat(STDOUT_FILENO, &output) == 0 && S_ISREG(output.st_mode) &&
           ::stat(file.c_str(), &named) == 0 && named.st_dev == output.st_dev &&
           named.st_ino == output.st_ino;
}

}  // namespace platform
