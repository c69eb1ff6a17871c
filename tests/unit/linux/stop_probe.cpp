// A process that is asked to stop as a user asks it (a SIGTSTP sent to it), is then sent the
// further signals named, and stops as spursearch does, for the stop tests that watch it from
// outside. It runs in a process group of its own ("job": its parent is outside the group in the
// same session, so that SIGTSTP can stop it) or in a session of its own ("session": the group of
// a session's leader, which is orphaned). Exits 0, or with the number of the step that failed.
// Usage: stop_probe job|session [TSTP|CONT]...
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <string_view>

#include "linux/signals.h"

namespace {

// The stop request, as the program's key wait would see it come.
bool stopRequestTaken() {
    for (int tries = 0; tries < 100; ++tries) {
        pollfd wait{platform::signalWakeDescriptor(), POLLIN, 0};
        (void)::poll(&wait, 1, 100);
        platform::drainSignalWake();
        if (platform::takeJobSignal() == platform::JobSignal::stop) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 1;
    const bool ownSession = std::string_view(argv[1]) == "session";
    if (ownSession ? ::setsid() < 0 : ::setpgid(0, 0) != 0) return 2;
    platform::installSignalHandlers();
    ::kill(::getpid(), SIGTSTP);
    if (!stopRequestTaken()) return 3;
    for (int k = 2; k < argc; ++k) {
        ::kill(::getpid(), std::string_view(argv[k]) == "CONT" ? SIGCONT : SIGTSTP);
    }
    if (platform::stopWouldBeVoid() != ownSession) return 4;
    platform::stopUnlessContinued();
    return 0;
}
