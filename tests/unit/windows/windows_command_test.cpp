// The command seam on Windows: standard output on a pipe of Windows' own, whose reader leaves;
// a termination that cuts short a write waiting on a full pipe.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "core/termination.h"
#include "platform_seam/command_entry.h"
#include "windows/files.h"
#include "windows/terminations.h"

namespace windows {
namespace {

// Standard output set to the writing end of a pipe of Windows' own (under wine too, where the
// pipes a program is started on are Unix ones), and given back afterwards.
class StandardOutputPipe : public ::testing::Test {
protected:
    StandardOutputPipe() : saved_(::GetStdHandle(STD_OUTPUT_HANDLE)) {
        HANDLE reader = nullptr;
        HANDLE writer = nullptr;
        EXPECT_TRUE(::CreatePipe(&reader, &writer, nullptr, 0));
        reader_ = FileHandle(reader);
        ::SetStdHandle(STD_OUTPUT_HANDLE, writer);
    }
    ~StandardOutputPipe() override { ::SetStdHandle(STD_OUTPUT_HANDLE, saved_); }

    std::string readAvailable() {
        DWORD available = 0;
        EXPECT_TRUE(::PeekNamedPipe(reader_.handle(), nullptr, 0, nullptr, &available, nullptr));
        std::string bytes(available, '\0');
        DWORD taken = 0;
        if (available > 0) {
            EXPECT_TRUE(::ReadFile(reader_.handle(), bytes.data(), available, &taken, nullptr));
        }
        return bytes.substr(0, taken);
    }

    HANDLE saved_;
    FileHandle reader_;
};

int statusOf(void (*request)()) {
    try {
        request();
    } catch (const core::TerminationRequested& termination) {
        return termination.exitStatus;
    }
    return 0;
}

TEST_F(StandardOutputPipe, TakesTheBytesAsTheyAreTillItsReaderLeaves) {
    const auto output = platform::standardOutputChannel();
    EXPECT_FALSE(platform::standardOutputIsTerminal());
    EXPECT_TRUE(output->write("\tM\r\n\n\x1a\xc3\xa9").ok());
    EXPECT_EQ(readAvailable(), "\tM\r\n\n\x1a\xc3\xa9");
    EXPECT_EQ(statusOf(platform::throwIfStandardOutputUnread), 0) << "the reader is there";

    reader_.closeQuietly();
    EXPECT_EQ(statusOf(platform::throwIfStandardOutputUnread), 141) << "found without a write";
    try {
        (void)output->write("more");
        ADD_FAILURE() << "a write to a pipe nobody reads";
    } catch (const core::TerminationRequested& termination) {
        EXPECT_EQ(termination.exitStatus, 141);
    }
    EXPECT_TRUE(output->close().ok());
}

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
