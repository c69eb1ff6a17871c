// The console's input as the program reads it: a thread of its own takes every record as it
// arrives, keeps the key bytes in order, notes a change of the window's size, and turns the quit
// key Ctrl-\ into a termination at once, as a terminal's quit character does, busy or not.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

#include "windows/key_records.h"

namespace windows {

class KeyReader {
public:
    explicit KeyReader(HANDLE input);
    ~KeyReader();
    KeyReader(const KeyReader&) = delete;
    KeyReader& operator=(const KeyReader&) = delete;

    // Starts and stops the thread; records that arrive while it is stopped wait in the console.
    void start();
    void stop() noexcept;

    // Takes the key bytes waiting into `buffer`; when none wait, waits up to `timeoutMs` (0: not
    // at all, -1: without end) for the first, or for a resize or a termination. Returns the
    // count, 0 when the wait ended without input.
    std::size_t take(char* buffer, std::size_t capacity, int timeoutMs);

    // True once after the window has changed size.
    bool takeResize() { return resized_.exchange(false); }
    bool resizeWaiting() const { return resized_.load(); }

private:
    void run();
    void readRecords();
    std::size_t takeWaiting(char* buffer, std::size_t capacity);

    HANDLE input_;
    HANDLE stopRequested_;
    HANDLE arrived_;  // auto-reset: set when bytes or a resize arrive
    std::thread thread_;
    std::mutex mutex_;
    std::string waiting_;  // under mutex_
    std::atomic<bool> resized_{false};
    KeyRecordBytes translation_;  // the thread's alone
};

}  // namespace windows
