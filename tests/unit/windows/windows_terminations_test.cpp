#include <gtest/gtest.h>

#include "windows/terminations.h"

namespace windows {
namespace {

// Each console event ends the run with the status of the Linux program for the same cause.
TEST(WindowsTerminations, EachControlEventHasTheStatusOfItsLinuxSignal) {
    const struct {
        const char* what;
        DWORD event;
        int status;
    } cases[] = {
        {"Ctrl-C, as SIGINT", CTRL_C_EVENT, 130},
        {"Ctrl-Break, as Ctrl-\\ (SIGQUIT)", CTRL_BREAK_EVENT, 131},
        {"the window closed, as a hang-up", CTRL_CLOSE_EVENT, 129},
        {"logging off, as a hang-up", CTRL_LOGOFF_EVENT, 129},
        {"shutting down, as SIGTERM", CTRL_SHUTDOWN_EVENT, 143},
        {"an event Windows may add", 7, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(terminationStatusOf(c.event), c.status) << c.what;
}

}  // namespace
}  // namespace windows
