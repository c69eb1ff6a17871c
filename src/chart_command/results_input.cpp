/*
 * Feeds the results to a callback in pieces of at most 65536 bytes. The constructor copies
 * standard input when the name asks for it, and from then on the presence of that copy decides
 * whether readAll rewinds it or opens the path. Failures leave as a Refusal carrying errno's text.
 */
#include "chart_command/results_input.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include "chart_command/refusal.h"

namespace chart_command {

namespace {

constexpr std::size_t pieceSize = 1 << 16;

std::string systemError() { return std::strerror(errno); }

}  // namespace

ResultsInput::ResultsInput(const std::string& name, std::filesystem::path path,
                           const std::function<void()>& checkTermination)
    : path_(std::move(path)), title_(name == standardInputName ? "standard input" : name) {
    if (name == standardInputName) keepStandardInput(checkTermination);
}

void ResultsInput::readAll(const std::function<void(std::string_view)>& feed) const {
    std::vector<char> buffer(pieceSize);
    if (copy_) {
        std::rewind(copy_.get());
        while (const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), copy_.get())) {
            feed(std::string_view(buffer.data(), got));
        }
        if (std::ferror(copy_.get())) cannotRead();
        return;
    }
    std::ifstream in(path_, std::ios::binary);
    if (!in) cannotRead();
    // The last read usually falls short and fails, yet its bytes count: 70000 bytes come as 65536,
    // then 4464, and the next read gets none.
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
        feed(std::string_view(buffer.data(), static_cast<std::size_t>(in.gcount())));
    }
    if (in.bad()) cannotRead();
}

void ResultsInput::cannotRead() const {
    throw Refusal{refusalStatus, title_ + ": cannot read it: " + systemError()};
}

void ResultsInput::keepStandardInput(const std::function<void()>& checkTermination) {
    copy_.reset(std::tmpfile());
    // Failing to store the copy gives failureStatus, while failing to read the input gives
    // refusalStatus.
    const auto cannotKeep = [&] {
        return Refusal{failureStatus,
                       title_ + ": cannot keep a copy to read it twice: " + systemError()};
    };
    if (!copy_) throw cannotKeep();
    std::vector<char> buffer(pieceSize);
    for (;;) {
        checkTermination();
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), stdin);
        // Written before the reason for a short read is examined, so bytes that came ahead of an
        // interruption are kept.
        if (std::fwrite(buffer.data(), 1, got, copy_.get()) != got) throw cannotKeep();
        if (got == buffer.size()) continue;
        if (std::feof(stdin)) break;
        // The signal handlers do not restart a read: one that came ends the wait here.
        if (std::ferror(stdin) && errno != EINTR) cannotRead();
        std::clearerr(stdin);
    }
    // Buffered bytes may meet a full disk only here.
    if (std::fflush(copy_.get()) != 0) throw cannotKeep();
}

}  // namespace chart_command
