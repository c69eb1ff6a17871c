// An output of spurchart on its way through the command seam's channel: a stream for the
// writers, whose bytes go out a run of whole lines at a time, as spursweep's results do, so that
// however the run ends the output holds whole lines (but for a full disk, which takes what it
// can). The first failure of the output stops the stream; close() or check() tells it.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

#include "results/line_output.h"
#include "results/seam/results_media.h"

namespace chart_command {

class ChannelStream {
public:
    // `name` is the output's as messages give it: the file's name, or "standard output".
    ChannelStream(std::unique_ptr<results::MediaChannel> channel, std::string name,
                  std::size_t mostBytesAtOnce, std::function<void()> beforeHandOver);
    ChannelStream(const ChannelStream&) = delete;
    ChannelStream& operator=(const ChannelStream&) = delete;

    std::ostream& stream() { return stream_; }
    // Throws what stopped the stream, if anything did: a failure of the output as a Refusal
    // naming it, a termination as it came.
    void check();
    // Hands over the rest, closes the channel (without a word after a failure) and checks.
    void close();

private:
    class Buffer final : public std::streambuf {
    public:
        explicit Buffer(ChannelStream& owner) : owner_(owner) {}

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* bytes, std::streamsize count) override;

    private:
        ChannelStream& owner_;
    };

    bool take(std::string_view bytes);
    // Runs a step of the output, keeping what it throws; false once the output has stopped.
    bool guarded(const std::function<void()>& step);

    std::unique_ptr<results::MediaChannel> channel_;
    std::string name_;
    results::WholeLineOutput lines_;
    std::string unended_;  // the bytes after the last line end taken
    std::exception_ptr stopped_;
    Buffer buffer_;
    std::ostream stream_;
};

}  // namespace chart_command
