// Writes on Windows that a termination cuts short while they wait on a full pipe.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "core/termination.h"
#include "windows/files.h"
#include "windows/terminations.h"

namespace windows {
namespace {

// A pipe of one page, filled, so that the next write waits on a reader that never reads. The
// termination comes from another thread, a moment later; should it come before the write
// begins, the write is refused all the same. Ends the process with the status the writes ended
// with, or 1 when the pipe took a byte more; a watchdog ends a write that was never cut short.
[[noreturn]] void writeUntilTerminated() {
    cancelWritesOnTermination();
    std::thread([] {
        ::Sleep(20000);
        ::ExitProcess(2);
    }).detach();
    HANDLE reader = nullptr;
    HANDLE writer = nullptr;
    if (!::CreatePipe(&reader, &writer, nullptr, 4096)) std::exit(3);
    const std::string page(4096, 'x');
    if (!writeAll(writer, page).ok()) std::exit(4);
    std::thread([] {
        ::Sleep(200);
        requestTermination(130);
    }).detach();
    int status = 0;
    for (int write = 0; write < 2; ++write) {
        try {
            (void)writeAll(writer, "more");
        } catch (const core::TerminationRequested& termination) {
            status = termination.exitStatus;
        }
    }
    DWORD available = 0;
    ::PeekNamedPipe(reader, nullptr, 0, nullptr, &available, nullptr);
    std::exit(available == page.size() ? status : 1);
}

// In a process of its own, since a termination once requested stays.
TEST(WindowsTerminations, CutShortAWriteThatWaitsAndRefuseTheNext) {
    EXPECT_EXIT(writeUntilTerminated(), testing::ExitedWithCode(130), "");
}

}  // namespace
}  // namespace windows
