// Preloaded into a program (LD_PRELOAD) to hold the first open of one path: the path that
// SLOW_OPEN_PATH names, as the program passes it. That open first leaves a marker file beside
// it (the path with ".held" after it), waits until a SIGTSTP is pending, then waits 300 ms more
// before the real open begins. A stop request that came just before a blocking open then
// certainly had its first wake-up spent before the open, whatever the machine's load: the window
// that is otherwise a few microseconds wide is as wide as the test wants. Built without the
// sanitizers, so that it can be preloaded into any program the test starts.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using OpenAt = int (*)(int, const char*, int, ...);

std::atomic<bool> held{false};

OpenAt realOpenAt() {
    static const auto real = reinterpret_cast<OpenAt>(::dlsym(RTLD_NEXT, "openat"));
    return real;
}

timespec after(const timespec& start, long milliseconds) {
    timespec later = start;
    later.tv_sec += milliseconds / 1000;
    later.tv_nsec += milliseconds % 1000 * 1000000;
    if (later.tv_nsec >= 1000000000) {
        later.tv_sec += 1;
        later.tv_nsec -= 1000000000;
    }
    return later;
}

timespec now() {
    timespec time{};
    ::clock_gettime(CLOCK_MONOTONIC, &time);
    return time;
}

bool reached(const timespec& deadline) {
    const timespec time = now();
    return time.tv_sec > deadline.tv_sec ||
           (time.tv_sec == deadline.tv_sec && time.tv_nsec >= deadline.tv_nsec);
}

// Every signal that interrupts the sleep is the program's business; the deadline stays.
void sleepUntil(const timespec& deadline) {
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {}
}

bool stopPending() {
    sigset_t pending;
    return ::sigpending(&pending) == 0 && ::sigismember(&pending, SIGTSTP) == 1;
}

// At most 10 s for the stop request, so that a test that never sends one still ends.
void holdOnce(const char* path) {
    const char* wanted = std::getenv("SLOW_OPEN_PATH");
    if (wanted == nullptr || std::strcmp(path, wanted) != 0 || held.exchange(true)) return;
    const int savedErrno = errno;
    const std::string marker = std::string(path) + ".held";
    const int made = realOpenAt()(AT_FDCWD, marker.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    if (made >= 0) ::close(made);
    const timespec giveUp = after(now(), 10000);
    while (!stopPending() && !reached(giveUp)) sleepUntil(after(now(), 5));
    sleepUntil(after(now(), 300));
    errno = savedErrno;
}

// The mode is there only when the flags create a file.
mode_t modeOf(int flags, va_list arguments) {
    if ((flags & O_CREAT) == 0 && (flags & O_TMPFILE) != O_TMPFILE) return 0;
    return static_cast<mode_t>(va_arg(arguments, unsigned));
}

}  // namespace

extern "C" {

int openat(int folder, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    holdOnce(path);
    return realOpenAt()(folder, path, flags, mode);
}

int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    holdOnce(path);
    return realOpenAt()(AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    holdOnce(path);
    return realOpenAt()(AT_FDCWD, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    holdOnce(path);
    return realOpenAt()(folder, path, flags, mode);
}

}  // extern "C"
