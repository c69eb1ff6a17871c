/*
 * Moves console input from a reader thread to whoever calls take. The thread waits for a stop or
 * for input, translates the records to bytes, adds them to a buffer under the mutex and signals an
 * event that take waits on. Resizes travel beside the bytes as an atomic flag. The quit key is
 * looked for on the reader thread, so it works even while nobody calls take. start and stop use
 * the thread object without a lock and belong to one controlling thread.
 */
#include "windows/key_reader.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "windows/terminations.h"

namespace windows {

namespace {

constexpr char quitKey = 0x1c;

}  // namespace

KeyReader::KeyReader(HANDLE input)
    : input_(input),
      stopRequested_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      arrived_(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

KeyReader::~KeyReader() {
    // The thread waits on both events, so it must be joined before their handles are closed.
    stop();
    ::CloseHandle(stopRequested_);
    ::CloseHandle(arrived_);
}

void KeyReader::start() {
    // A second start is a no-op; assigning to a std::thread that is still joinable would terminate
    // the process.
    if (thread_.joinable()) return;
    ::ResetEvent(stopRequested_);
    thread_ = std::thread([this] { run(); });
}

void KeyReader::stop() noexcept {
    if (!thread_.joinable()) return;
    ::SetEvent(stopRequested_);
    thread_.join();
}

// Waits for records rather than reading at once, so that a stop never has to wait for a key.
void KeyReader::run() {
    // The stop event comes first because the lowest signalled index is the one reported, so a stop
    // wins over queued input. A failed wait also ends the thread.
    const HANDLE waits[] = {stopRequested_, input_};
    for (;;) {
        if (::WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) return;
        readRecords();
    }
}

// A console that can no longer be read has gone with its window: the run ends as on a
// terminal that hangs up, rather than waiting for keys that cannot come.
void KeyReader::readRecords() {
    std::array<INPUT_RECORD, 64> records;
    DWORD waiting = 0;
    DWORD count = 0;
    // ReadConsoleInputW blocks on an empty queue, so it is called only when records wait. At most
    // 64 are read a round: of 100, the other 36 keep the input signalled for the next one.
    if (!::GetNumberOfConsoleInputEvents(input_, &waiting) ||
        (waiting > 0 && !::ReadConsoleInputW(input_, records.data(),
                                             std::min<DWORD>(waiting, records.size()), &count))) {
        // Setting the stop event as well makes run() return at its next wait instead of failing
        // here over and over.
        requestTermination(hangUpStatus);
        ::SetEvent(stopRequested_);
        return;
    }
    std::string bytes;
    bool resized = false;
    for (DWORD i = 0; i < count; ++i) {
        if (records[i].EventType == KEY_EVENT)
            translation_.append(records[i].Event.KeyEvent, bytes);
        resized |= records[i].EventType == WINDOW_BUFFER_SIZE_EVENT;
    }
    if (bytes.find(quitKey) != std::string::npos) requestTermination(quitStatus);
    if (resized) resized_.store(true);
    // Key releases, mouse and focus records give no bytes, and must not wake a waiting take.
    if (bytes.empty() && !resized) return;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        waiting_ += bytes;
    }
    ::SetEvent(arrived_);
}

std::size_t KeyReader::takeWaiting(char* buffer, std::size_t capacity) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const std::size_t count = std::min(capacity, waiting_.size());
    std::memcpy(buffer, waiting_.data(), count);
    waiting_.erase(0, count);
    return count;
}

std::size_t KeyReader::take(char* buffer, std::size_t capacity, int timeoutMs) {
    if (const std::size_t count = takeWaiting(buffer, capacity); count > 0) return count;
    // A pending resize ends the call at once, and goes on doing so until takeResize clears the
    // flag.
    if (timeoutMs == 0 || resizeWaiting()) return 0;
    const HANDLE waits[] = {arrived_, terminationEvent()};
    (void)::WaitForMultipleObjects(2, waits, FALSE,
                                   timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs));
    // A result of 0 may follow a timeout, a resize, a termination or a signal left from bytes an
    // earlier call took without waiting, so it does not prove that the time has passed.
    return takeWaiting(buffer, capacity);
}

}  // namespace windows
