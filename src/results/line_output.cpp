#include "results/line_output.h"

#include <algorithm>
#include <utility>

#include "core/fatal_error.h"
#include "core/results_format.h"
#include "results/system_error_numbers.h"

namespace results {

namespace {

// A program that leaves job control to the shell is never interrupted; were it, the bytes not
// taken would be lost, so that too ends the run.
[[noreturn]] void failWith(const MediaOutcome& outcome, core::Site site) {
    core::fail(errorNumberOf(outcome).value_or(core::ErrorNumber::unexpectedSystemError), site);
}

}  // namespace

WholeLineOutput::WholeLineOutput(MediaChannel& channel, std::size_t mostBytes,
                                 std::function<void()> beforeHandOver)
    : channel_(channel), mostBytes_(mostBytes), beforeHandOver_(std::move(beforeHandOver)) {
    gathered_.reserve(mostBytes);
}

// What this last hand-over meets (a second termination, a reader that has gone, a write that
// fails) cannot leave a destructor, which runs while the first termination unwinds the stack:
// the run ends as it was ending.
WholeLineOutput::~WholeLineOutput() {
    if (closed_) return;
    try {
        handOver();
    } catch (...) {}
    closeQuietly();
}

void WholeLineOutput::endLine(core::Site) {
    line_ += core::lineEnd;
    gather(line_);
    line_.clear();
}

// The lines that fit go in at once, which hands over exactly where gathering them one by one
// would: a hit-heavy search's lines come a row's run at a time.
void WholeLineOutput::writeLines(std::string_view lines) {
    while (!lines.empty()) {
        const std::size_t room = mostBytes_ > gathered_.size() ? mostBytes_ - gathered_.size() : 0;
        if (lines.size() <= room) {
            gathered_ += lines;
            return;
        }
        std::size_t end = room > 0 ? lines.rfind('\n', room - 1) + 1 : 0;  // npos + 1 is 0
        if (end == 0 && gathered_.empty()) {
            end = std::min(lines.find('\n'), lines.size() - 1) + 1;  // a line longer than the most
        }
        gathered_.append(lines.substr(0, end));
        lines.remove_prefix(end);
        if (lines.empty()) return;
        handOver();
        if (!gathered_.empty()) {  // nothing more goes out (handOver), and nothing is lost
            gathered_ += lines;
            return;
        }
    }
}

void WholeLineOutput::gather(std::string_view line) {
    if (!gathered_.empty() && gathered_.size() + line.size() > mostBytes_) handOver();
    gathered_ += line;
}

void WholeLineOutput::handOver() {
    if (cutShort_ || closed_ || gathered_.empty()) return;
    if (beforeHandOver_) beforeHandOver_();
    // Set until the channel answers: a termination thrown from inside the write leaves it set.
    cutShort_ = true;
    const MediaOutcome outcome = channel_.write(gathered_);
    if (!outcome.ok()) failWith(outcome, core::Site::wholeLinesWrite);
    cutShort_ = false;
    gathered_.clear();
}

void WholeLineOutput::close(core::Site site) {
    handOver();
    if (closed_) return;
    closed_ = true;
    const MediaOutcome outcome = channel_.close();
    if (!outcome.ok()) failWith(outcome, site);
}

void WholeLineOutput::closeQuietly() noexcept {
    if (closed_) return;
    closed_ = true;
    (void)channel_.close();
}

}  // namespace results
