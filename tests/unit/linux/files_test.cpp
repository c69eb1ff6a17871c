#include "linux/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "linux/signals.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Status = RequestOutcome::Status;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "files_test.XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Reads everything from `descriptor` until its writers are gone.
std::string drain(int descriptor) {
    std::string received;
    char buffer[1024];
    ssize_t count;
    while ((count = read(descriptor, buffer, sizeof buffer)) != 0) {
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) break;
        received.append(buffer, static_cast<std::size_t>(count));
    }
    return received;
}

TEST(CreateFile, ReplacesAnExistingFileByAnEmptyOne) {
    TempFolder folder;
    const fs::path path = folder.path() / "out.tsv";
    std::ofstream(path) << "old contents";

    FileHandle file;
    ASSERT_TRUE(createFile(path.string(), file).ok());
    EXPECT_EQ(fs::file_size(path), 0u);
    ASSERT_TRUE(writeAll(file.descriptor(), "new").ok());
    ASSERT_TRUE(file.close().ok());
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(readFile(path), "new");
    EXPECT_TRUE(file.close().ok()) << "closing a closed handle is no request";
}

TEST(CreateFile, FailureLeavesTheHandleClosed) {
    TempFolder folder;
    FileHandle file;
    const RequestOutcome outcome = createFile((folder.path() / "none" / "out").string(), file);
    EXPECT_EQ(outcome.status, Status::failed);
    EXPECT_EQ(outcome.errorValue, ENOENT);
    EXPECT_FALSE(file.isOpen());
}

TEST(WriteAll, FullDeviceIsTheFullDisk) {
    const int descriptor = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(descriptor, 0);
    FileHandle file(descriptor);
    EXPECT_EQ(writeAll(file.descriptor(), "x").status, Status::diskFull);
}

TEST(WriteAll, PipeWithoutReaderIsAWriteFault) {
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    FileHandle writeEnd(ends[1]);

    const RequestOutcome outcome = writeAll(writeEnd.descriptor(), "x");
    sigaction(SIGPIPE, &previous, nullptr);
    EXPECT_EQ(outcome.status, Status::failed);
    EXPECT_EQ(outcome.errorValue, EPIPE);
}

std::atomic<int> interruptions{0};
void countInterruption(int) { interruptions.fetch_add(1); }

// SIGUSR1 counted while the test runs, without SA_RESTART, so that the request it reaches is
// itself interrupted.
class CountedInterruptions {
public:
    CountedInterruptions() {
        struct sigaction handler {};
        handler.sa_handler = countInterruption;
        sigemptyset(&handler.sa_mask);
        sigaction(SIGUSR1, &handler, &previous_);
    }
    ~CountedInterruptions() { sigaction(SIGUSR1, &previous_, nullptr); }
    CountedInterruptions(const CountedInterruptions&) = delete;
    CountedInterruptions& operator=(const CountedInterruptions&) = delete;

private:
    struct sigaction previous_ {};
};

// A pipe of one page takes a long piece in parts, and signals arriving while the writer waits
// cut its write short (a partial count) or fail it with EINTR; every byte must still arrive once,
// in order.
TEST(WriteAll, PartialAndInterruptedWritesGoOnWithTheRest) {
    const CountedInterruptions counted;

    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    ASSERT_GT(fcntl(ends[1], F_SETPIPE_SZ, 4096), 0);
    std::string piece;
    for (int i = 0; i < 200000; ++i) piece += static_cast<char>('a' + i % 26);

    std::atomic<bool> writing{true};
    RequestOutcome outcome;
    std::thread writer([&] {
        outcome = writeAll(ends[1], piece);
        close(ends[1]);
        writing = false;
    });
    for (int i = 0; i < 20 && writing; ++i) {
        pthread_kill(writer.native_handle(), SIGUSR1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const std::string received = drain(ends[0]);
    writer.join();
    close(ends[0]);

    EXPECT_TRUE(outcome.ok());
    EXPECT_GT(interruptions.load(), 0);
    EXPECT_EQ(received.size(), piece.size());
    EXPECT_TRUE(received == piece) << "bytes lost, doubled or out of order";
}

// An open of a FIFO waits for its reader; signals arriving meanwhile fail it with EINTR, and it
// must be made again until the reader comes, then leave the descriptor blocking once asked to.
TEST(OpenFile, InterruptedOpenIsMadeAgain) {
    const CountedInterruptions counted;
    TempFolder folder;
    const fs::path fifo = folder.path() / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    const int before = interruptions.load();
    std::atomic<bool> opening{true};
    FileHandle file;
    RequestOutcome outcome;
    std::thread opener([&] {
        outcome = openFile(fifo.string(), O_WRONLY, file);
        opening = false;
    });
    for (int i = 0; i < 5 && opening; ++i) {
        pthread_kill(opener.native_handle(), SIGUSR1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Non-blocking, so that an opener that gave up at the first signal cannot hang the test.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    opener.join();

    EXPECT_TRUE(outcome.ok());
    EXPECT_GT(interruptions.load(), before);
    ASSERT_TRUE(file.isOpen());
    EXPECT_NE(fcntl(file.descriptor(), F_GETFD) & FD_CLOEXEC, 0) << "close-on-exec always";
    ASSERT_TRUE(writeAll(file.descriptor(), "x").ok());
    char received = 0;
    EXPECT_EQ(read(reader, &received, 1), 1);
    EXPECT_EQ(received, 'x');
    close(reader);
}

// A stop or continue sent to the process while a request waits in the thread that installed
// the handlers ends the request: an open with nothing open, a write telling how many bytes it
// took, so that it can go on from there. The signal is sent again and again from another thread
// until the request returns, since it may come before the request waits.
class JobControlSignalDuringAWait : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { platform::installSignalHandlers(); }
    // Whatever the signals left is taken, once the stop watcher has reported the last of them,
    // and a stop still pending dropped, so that no later test meets them.
    void TearDown() override {
        do {
            platform::drainSignalWake();
            platform::discardStopRequest();
            (void)platform::takeJobSignal();
        } while (wakeWithin(50));
    }

    static bool wakeWithin(int milliseconds) {
        pollfd wait{platform::signalWakeDescriptor(), POLLIN, 0};
        return ::poll(&wait, 1, milliseconds) == 1;
    }

    // Runs `request` here while another thread sends the signal until it returns.
    void whileSignalled(const std::function<void()>& request) {
        std::atomic<bool> waiting{true};
        std::thread sender([&] {
            while (waiting) {
                ::kill(::getpid(), GetParam());
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        request();
        waiting = false;
        sender.join();
    }
};

TEST_P(JobControlSignalDuringAWait, EndsAnOpenOfAFifoWithoutAReader) {
    TempFolder folder;
    const fs::path fifo = folder.path() / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    FileHandle file;
    RequestOutcome outcome;
    whileSignalled([&] { outcome = openFile(fifo.string(), O_WRONLY, file); });
    EXPECT_EQ(outcome.status, Status::interrupted);
    EXPECT_FALSE(file.isOpen());
}

TEST_P(JobControlSignalDuringAWait, EndsAWriteThatWaitsTellingTheBytesTaken) {
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    ASSERT_GT(fcntl(ends[1], F_SETPIPE_SZ, 4096), 0);
    std::string piece;
    for (int i = 0; i < 200000; ++i) piece += static_cast<char>('a' + i % 26);

    RequestOutcome first;
    whileSignalled([&] { first = writeAll(ends[1], piece); });
    ASSERT_EQ(first.status, Status::interrupted);
    EXPECT_GT(first.bytesTaken, 0u) << "a full pipe holds some";
    EXPECT_LT(first.bytesTaken, piece.size());
    (void)platform::takeJobSignal();
    // The rest, once the signal has been acted on, while a reader takes everything.
    std::string received;
    std::thread reader([&] { received = drain(ends[0]); });
    const RequestOutcome rest = writeAll(ends[1], std::string_view(piece).substr(first.bytesTaken));
    close(ends[1]);
    reader.join();
    close(ends[0]);
    EXPECT_TRUE(rest.ok());
    EXPECT_TRUE(received == piece) << "bytes lost, doubled or out of order";
}

INSTANTIATE_TEST_SUITE_P(StopAndContinue, JobControlSignalDuringAWait,
                         ::testing::Values(SIGTSTP, SIGCONT), [](const auto& info) {
                             return info.param == SIGTSTP ? "Stop" : "Continue";
                         });

TEST(ClearNonBlocking, TheDescriptorWaitsAgain) {
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
    FileHandle readEnd(ends[0]);
    FileHandle writeEnd(ends[1]);
    ASSERT_TRUE(clearNonBlocking(readEnd.descriptor()).ok());
    EXPECT_EQ(fcntl(readEnd.descriptor(), F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(fcntl(writeEnd.descriptor(), F_GETFL) & O_NONBLOCK, 0) << "only the one asked";
    EXPECT_EQ(clearNonBlocking(-1).errorValue, EBADF);
}

}  // namespace
}  // namespace platform
