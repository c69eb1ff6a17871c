// spurchart's run, as its arguments ask: the two readings of the results file, the family table
// on standard output and each output of the writers' table in its file, every one written
// through the command seam's channels as spursweep's results are. The entry point provides the
// system under it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "chart_command/arguments.h"
#include "results/seam/results_media.h"

namespace chart_command {

// What the run needs of the machine; the entry point binds it to the platform's command seam.
class ChartSystem {
public:
    virtual ~ChartSystem() = default;
    // The file system's path of a name the command line gives.
    virtual std::filesystem::path pathNamed(const std::string& name) = 0;
    virtual results::OpenedChannel createFile(const std::string& name) = 0;
    virtual std::unique_ptr<results::MediaChannel> standardOutput() = 0;
    // Whether standard output is the file at `path`, by any path or link.
    virtual bool standardOutputIsTheFile(const std::filesystem::path& path) = 0;
    // The size of a hand-over that a pipe takes whole.
    virtual std::size_t mostBytesAtOnce() = 0;
    // core::TerminationRequested once the run is asked to end.
    virtual void checkTermination() = 0;
    // A message for standard error, one line without its line end.
    virtual void tell(const std::string& message) = 0;
};

// The exit status: 0, or that of the Refusal the run met after telling its message. A
// termination asked for (core::TerminationRequested) passes on, the whole lines written before
// it left in each output.
int runChart(const Arguments& arguments, ChartSystem& system);

// Writes the text --help or --version asks for to standard output; the exit status.
int runReply(std::string_view text, ChartSystem& system);

}  // namespace chart_command
