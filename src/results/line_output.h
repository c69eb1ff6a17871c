// The results file's lines on their way to the output: gathered whole and handed over a run of
// whole lines at a time, so that however the run ends the output holds an exact prefix of whole
// lines (but for a full disk, which takes what it can). A line sink for results_lines.h.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "core/request_sites.h"
#include "results/seam/results_media.h"

namespace results {

class WholeLineOutput {
public:
    // Each hand-over to `channel` (which outlives this) is at most `mostBytes`, or one line
    // where a line is longer. `beforeHandOver`, when set, runs before each.
    WholeLineOutput(MediaChannel& channel, std::size_t mostBytes,
                    std::function<void()> beforeHandOver = {});
    // Left unclosed, as a termination on its way to the entry point leaves it: the whole lines
    // gathered go out, then the channel is closed, without a word.
    ~WholeLineOutput();
    WholeLineOutput(const WholeLineOutput&) = delete;
    WholeLineOutput& operator=(const WholeLineOutput&) = delete;

    // The pieces of a line; the line joins those to hand over when it ends, and the lines
    // gathered before it are handed over first when it would make them more than mostBytes.
    void writeText(std::string_view text, core::Site) { line_ += text; }
    void endLine(core::Site);
    // Lines already whole, each ended by its own LF (a reply, a table, a run of hits' lines),
    // taken as one by one an ended line is.
    void writeLines(std::string_view lines);

    // Hands over every whole line gathered. One that fails is ErrorNumber of its outcome at
    // Site::wholeLinesWrite; after a failure, or a hand-over that a termination cut short,
    // nothing more is handed over, since what the output took of it is not known.
    void handOver();
    bool holdsLines() const { return !gathered_.empty(); }

    // Hands over the rest, then closes the channel; a close that fails is its error number at
    // `site`.
    void close(core::Site site);
    // Closes the channel without a word, handing over nothing more.
    void closeQuietly() noexcept;

private:
    void gather(std::string_view line);

    MediaChannel& channel_;
    std::size_t mostBytes_;
    std::function<void()> beforeHandOver_;
    std::string line_;
    std::string gathered_;
    bool cutShort_ = false;
    bool closed_ = false;
};

}  // namespace results
