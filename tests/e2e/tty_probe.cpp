// A test program for the tty: takes the terminal, prints the value of every byte it reads, and
// reports on the way out whether the terminal's modes came back as they were.
//   --typeahead N  waits, before taking the terminal, until N bytes are typed ahead
//   --bulk N       writes N bytes in one write first
// 'q' ends it normally; a termination signal ends it with 128 + the signal number.
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/termination.h"
#include "linux/signals.h"
#include "linux/tty.h"

namespace {

struct Options {
    int typeahead = 0;
    int bulk = 0;
};

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--typeahead") == 0) options.typeahead = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--bulk") == 0) options.bulk = std::atoi(argv[i + 1]);
    }
    return options;
}

// Polls rather than reads, so the bytes stay in the terminal's input queue.
void awaitTypeahead(int count) {
    int waiting = 0;
    while (::ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting < count) {
        const timespec pause{0, 1000000};
        ::nanosleep(&pause, nullptr);
    }
}

bool sameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

std::string bulkText(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>('0' + i % 10);
    return text;
}

std::string sizeText(console::TerminalSize size) {
    return std::to_string(size.rows) + "x" + std::to_string(size.columns);
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    platform::installSignalHandlers();
    termios before{};
    ::tcgetattr(STDIN_FILENO, &before);
    if (options.typeahead > 0) awaitTypeahead(options.typeahead);

    auto tty = platform::Tty::open();
    if (!tty) {
        std::puts("no terminal");
        return 2;
    }
    auto finish = [&](const char* how) {
        tty->restore();
        termios after{};
        ::tcgetattr(STDIN_FILENO, &after);
        std::printf("\n%s, modes %s\n", how, sameModes(before, after) ? "restored" : "changed");
        std::fflush(stdout);
    };

    try {
        if (options.bulk > 0) tty->write(bulkText(options.bulk) + "\r\nbulk done\r\n");
        tty->write("open truecolour=" + std::to_string(tty->trueColour()) +
                   " size=" + sizeText(tty->size()) + "\r\nkeys:");
        for (;;) {
            char buffer[256];
            const std::size_t count = tty->read(buffer, sizeof buffer, -1);
            if (tty->takeResize()) tty->write("\r\nresize " + sizeText(tty->size()) + "\r\nkeys:");
            std::string values;
            bool quit = false;
            for (std::size_t i = 0; i < count; ++i) {
                values += ' ';
                values += std::to_string(static_cast<unsigned char>(buffer[i]));
                quit |= buffer[i] == 'q';
            }
            tty->write(values);
            if (quit) break;
        }
        finish("ended");
        return 0;
    } catch (const core::TerminationRequested& termination) {
        // Written as the program's teardown would be, whether or not the terminal is still there.
        tty->write("\r\nbye\r\n");
        finish(("terminated with status " + std::to_string(termination.exitStatus)).c_str());
        return termination.exitStatus;
    }
}
