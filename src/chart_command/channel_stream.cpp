/*
 * Gathers what writers put into a std::ostream and passes it to a WholeLineOutput in whole lines.
 * Buffer forwards every write to take(), which holds back an unfinished line, and guarded() stores
 * the first exception so that later steps are skipped. The writers see only a failed stream, so
 * the owner has to call check() or close() to learn the reason.
 */
#include "chart_command/channel_stream.h"

#include "chart_command/refusal.h"
#include "core/fatal_error.h"
#include "results/error_report.h"

namespace chart_command {

ChannelStream::ChannelStream(std::unique_ptr<results::MediaChannel> channel, std::string name,
                             std::size_t mostBytesAtOnce, std::function<void()> beforeHandOver)
    : channel_(std::move(channel)),
      name_(std::move(name)),
      lines_(*channel_, mostBytesAtOnce, std::move(beforeHandOver)),
      buffer_(*this),
      stream_(&buffer_) {}

// An exception is kept here rather than thrown through the stream, which would swallow it and only
// set its bad bit.
bool ChannelStream::guarded(const std::function<void()>& step) {
    if (stopped_) return false;
    try {
        step();
        return true;
    } catch (...) {
        stopped_ = std::current_exception();
        return false;
    }
}

// Only whole lines go on; the rest waits for its line end, or for the close.
bool ChannelStream::take(std::string_view bytes) {
    // Only the new bytes can hold a line end: the text before them holds none.
    const std::size_t end = bytes.rfind('\n');
    if (end == std::string_view::npos) {
        unended_ += bytes;
        return !stopped_;
    }
    // With "x" held back, the bytes "ab\ncd" send "xab\n" on and leave "cd" waiting.
    unended_ += bytes.substr(0, end + 1);
    const bool taken = guarded([&] { lines_.writeLines(unended_); });
    unended_.assign(bytes.substr(end + 1));
    return taken;
}

// Buffer sets up no put area, so single characters arrive here one by one.
ChannelStream::Buffer::int_type ChannelStream::Buffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return owner_.take(std::string_view(&byte, 1)) ? c : traits_type::eof();
}

std::streamsize ChannelStream::Buffer::xsputn(const char* bytes, std::streamsize count) {
    return owner_.take(std::string_view(bytes, static_cast<std::size_t>(count))) ? count : 0;
}

void ChannelStream::check() {
    if (!stopped_) return;
    try {
        std::rethrow_exception(stopped_);
    } catch (const core::FatalError& failure) {
        throw Refusal{failureStatus, results::failureMessage(failure, name_)};
    }
}

void ChannelStream::close() {
    if (!unended_.empty()) {
        guarded([&] { lines_.writeLines(unended_); });
        unended_.clear();
    }
    // Skipped once the output has stopped, and the channel is then closed quietly.
    if (!guarded([&] { lines_.close(core::Site::resultsClose); })) lines_.closeQuietly();
    check();
}

}  // namespace chart_command
