/*
 * Carries out one command: reads the results file twice, first to survey the families and then to
 * measure their hits, and writes the table and the files asked for. Run checks the inputs and
 * refuses shared files before it creates an output. Some writers work while the second reading
 * goes on; the others wait until the table has gone to standard output. Problems travel up as
 * Refusal exceptions, which endingOf turns into a message and a status. Outputs go through
 * ChannelStream, which tells a failure only in check() or close(), so each one is closed
 * explicitly.
 */
#include "chart_command/command.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <new>
#include <optional>
#include <variant>
#include <vector>

#include "chart_command/channel_stream.h"
#include "chart_command/outputs.h"
#include "chart_command/refusal.h"
#include "chart_command/results_input.h"
#include "core/error_numbers.h"
#include "core/fatal_error.h"
#include "core/request_sites.h"
#include "drawing/hit_spans.h"
#include "drawing/picture_layout.h"
#include "families/levels.h"
#include "families/readings.h"
#include "families/results_reader.h"
#include "families/table.h"
#include "page/hover_points.h"
#include "results/error_report.h"
#include "results/same_file.h"
#include "results/system_error_numbers.h"

namespace chart_command {

namespace {

constexpr std::string_view standardOutputName = "standard output";

// A data sheet's spur table is a few kilobytes; a larger file is no spur table, and is not read
// into memory to find that out.
constexpr std::uintmax_t largestLevelsFile = 4 << 20;

// To be called right after the failing operation, before another library call can change errno.
std::string systemError() { return std::strerror(errno); }

// The layout of the charts and what the second reading gathers for them.
struct Charts {
    // The members are built in this order and depend on it: the frame is laid out from the
    // options, and the regions are made from the frame.
    drawing::ChartOptions options;
    drawing::PictureLayout frame;
    drawing::HitSpans regions;
    std::optional<page::HoverPoints> points;

    Charts(const families::FamilyAnalysis& analysis, const drawing::ChartOptions& chartOptions,
           bool withPage)
        : options(chartOptions),
          frame(drawing::pictureLayout(analysis, options)),
          regions(analysis, frame) {
        // The hover points are gathered only for an output that needs the page; without one, the
        // second reading is spared this sink.
        if (withPage) points.emplace(analysis, frame, options.digits);
    }
};

drawing::ChartOptions chartOptionsOf(const Arguments& a, const ResultsInput& input) {
    drawing::ChartOptions options;
    options.across = a.across;
    options.band = a.band;
    options.guard = a.guard;
    options.fileName = input.title();
    options.digits = a.digits;
    return options;
}

// outputs and writers are matched by index: outputs[i] is the file asked of writers[i]. A writer
// that was not asked for does not count, whatever it needs.
bool asked(const Arguments& a, Needs needs) {
    for (std::size_t i = 0; i < writers.size(); ++i) {
        if (a.outputs[i] && writers[i].needs == needs) return true;
    }
    return false;
}

// One run, used once. It refers to the arguments and the system without owning them, so both must
// outlive it. input_ stays empty until the shared files are ruled out, and whatever uses it has to
// come after that.
class Run {
public:
    Run(const Arguments& arguments, ChartSystem& system) : a_(arguments), system_(system) {}

    // The order of the steps carries the promises of the command: whatever can be refused from the
    // names and the spur table is refused before the results are read, and no file is created
    // before the first reading has succeeded.
    void run() {
        checkResultsFile();
        std::optional<families::LevelTable> levels;
        if (a_.levelsFile) levels = readLevels(*a_.levelsFile);
        refuseSharedFiles();
        input_.emplace(a_.resultsFile, pathOf(a_.resultsFile),
                       [this] { system_.checkTermination(); });

        families::AnalysisOptions options;
        options.maxOrder = a_.maxOrder;
        // Only a pointer is passed on, so levels is declared in this scope ahead of the readings
        // and outlives them.
        options.levels = levels ? &*levels : nullptr;
        options.below = a_.below;
        families::FamilyReadings readings(a_.wanted, options);
        // The first reading fills the survey and has nothing to do after a piece. Its warning is
        // told, but does not stop the run.
        if (const auto warning = readResults(readings.survey(), {})) {
            system_.tell("warning: " + input_->title() + ": " + *warning);
        }
        // The analysis can start only when the survey is complete, and the charts are laid out
        // from it before measure() feeds them the hits.
        const families::FamilyAnalysis& analysis = readings.startAnalysis();
        std::optional<Charts> charts;
        if (a_.drawsCharts())
            charts.emplace(analysis, chartOptionsOf(a_, *input_), asked(a_, Needs::page));
        measure(readings, charts);

        // The table waits for the second reading, so a file that changed between the readings is
        // refused before a line of the table is printed.
        ChannelStream table = opened(system_.standardOutput(), std::string(standardOutputName));
        families::writeFamilyTable(table.stream(), analysis, a_.digits);
        table.close();
        writeFinished(analysis, charts);
    }

private:
    std::filesystem::path pathOf(const std::string& name) { return system_.pathNamed(name); }

    // A folder, a device or a pipe named as an input, refused with `why` a regular file is needed.
    void checkRegularFile(const std::string& name, std::string_view why) {
        namespace fs = std::filesystem;
        std::error_code error;
        const fs::file_status status = fs::status(pathOf(name), error);
        if (error) throw Refusal{refusalStatus, name + ": cannot read it: " + error.message()};
        // A folder would fail the next test as well; asking first gives it a plainer message.
        if (fs::is_directory(status)) throw Refusal{refusalStatus, name + ": is a folder"};
        // The status is that of a link's target, so a symbolic link to a regular file passes.
        if (!fs::is_regular_file(status)) {
            throw Refusal{refusalStatus, name + ": " + std::string(why) +
                                             "; give a regular file, not a pipe or device"};
        }
    }

    // The file is read twice, so it must be one that gives the same bytes again; standard input
    // is kept for the second reading.
    void checkResultsFile() {
        if (a_.resultsFile == standardInputName) return;
        checkRegularFile(a_.resultsFile, "spurchart reads the file twice; name standard input -");
    }

    std::string readLevelsText(const std::string& name) {
        checkRegularFile(name, "a spur table is read whole");
        // Used for both the size the file system reports and the size really read. The limit is 4
        // << 20 = 4194304 bytes, and shifting it back by 20 puts "4 MB" in the message.
        const auto tooLarge = [&] {
            return Refusal{refusalStatus, name + ": a spur table is at most " +
                                              std::to_string(largestLevelsFile >> 20) +
                                              " MB; this file is larger"};
        };
        std::error_code error;
        // On an error file_size returns the largest possible value, which would pass for too
        // large; the test of error, made after the call, prevents that and leaves the problem to
        // the opening below.
        if (std::filesystem::file_size(pathOf(name), error) > largestLevelsFile && !error) {
            throw tooLarge();
        }
        std::ifstream in(pathOf(name), std::ios::binary);
        if (!in) throw Refusal{refusalStatus, name + ": cannot read it: " + systemError()};
        // Read to one byte past the limit, for a file that grows while it is read.
        std::string text(largestLevelsFile + 1, '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        // A file within the limit ends before the buffer is full, which sets the fail and end bits
        // in the ordinary case. Only bad() means that the reading itself broke; gcount() then
        // gives the true length.
        if (in.bad()) throw Refusal{refusalStatus, name + ": cannot read it: " + systemError()};
        text.resize(static_cast<std::size_t>(in.gcount()));
        if (text.size() > largestLevelsFile) throw tooLarge();
        return text;
    }

    families::LevelTable readLevels(const std::string& name) {
        auto parsed = families::parseLevels(readLevelsText(name));
        // The parser returns either the table or a problem with its place, and the line and column
        // are put into the message so the user can find it.
        if (const auto* problem = std::get_if<families::LevelsError>(&parsed)) {
            throw Refusal{refusalStatus, name + ": not a spur table: line " +
                                             std::to_string(problem->line) + ", column " +
                                             std::to_string(problem->column) + ": " +
                                             problem->message};
        }
        return std::get<families::LevelTable>(std::move(parsed));
    }

    results::NamedFile named(std::string role, const std::string& name) {
        return {std::move(role), name, pathOf(name)};
    }

    // Has to run before createdFile(), because creating an output replaces the file that has its
    // name. The named files are compared with each other first, then standard output with all of
    // them.
    void refuseSharedFiles() {
        std::vector<results::NamedFile> inputs;
        // Standard input has no path that could be compared, so it is left out of the inputs.
        if (a_.resultsFile != standardInputName)
            inputs.push_back(named("the results file", a_.resultsFile));
        if (a_.levelsFile) inputs.push_back(named("--levels", *a_.levelsFile));
        std::vector<results::NamedFile> outputs;
        for (std::size_t i = 0; i < writers.size(); ++i) {
            if (a_.outputs[i])
                outputs.push_back(named(std::string(writers[i].option), *a_.outputs[i]));
        }
        if (const auto problem = results::sharedFileProblem(inputs, outputs)) {
            throw Refusal{refusalStatus, *problem};
        }
        const auto isStandardOutput = [&](const std::filesystem::path& path) {
            return system_.standardOutputIsTheFile(path);
        };
        if (const auto problem =
                results::standardOutputProblem(inputs, outputs, isStandardOutput)) {
            throw Refusal{refusalStatus, *problem};
        }
    }

    // Streams the whole results file through a reader to `sink`, a piece at a time, with
    // `afterPiece` after each; returns the reader's warning, if any.
    std::optional<std::string> readResults(families::HitSink& sink,
                                           const std::function<void()>& afterPiece) {
        // Each reading gets a reader of its own, so nothing of the first one's state enters the
        // second.
        families::ResultsReader reader(sink);
        try {
            input_->readAll([&](std::string_view piece) {
                // Asked before every piece, so a termination does not have to wait for the end of
                // a long file.
                system_.checkTermination();
                reader.feed(piece);
                if (afterPiece) afterPiece();
            });
            // Kept inside the try, so that a problem found only at the end of the file is worded
            // like the others.
            return reader.finish();
        } catch (const families::NotResults& problem) {
            throw Refusal{refusalStatus, input_->title() + ": not a results file: line " +
                                             std::to_string(problem.lineNumber()) + ": " +
                                             problem.what()};
        }
    }

    // The result is built directly in the caller's variable: a ChannelStream can be neither copied
    // nor moved, as its buffer refers back to it.
    ChannelStream opened(std::unique_ptr<results::MediaChannel> channel, std::string name) {
        return ChannelStream(std::move(channel), std::move(name), system_.mostBytesAtOnce(),
                             [this] { system_.checkTermination(); });
    }

    // Returned by pointer so that the stream keeps its address while the list in measure() grows.
    std::unique_ptr<ChannelStream> createdFile(const std::string& name) {
        results::OpenedChannel created = system_.createFile(name);
        if (!created.outcome.ok()) {
            // An outcome that matches no known error number is still told, as an unexpected system
            // error. The status is that of a failure, not of a refusal.
            const core::ErrorNumber number =
                results::errorNumberOf(created.outcome)
                    .value_or(core::ErrorNumber::unexpectedSystemError);
            throw Refusal{failureStatus,
                          results::failureMessage({number, core::Site::resultsCreate}, name)};
        }
        return std::make_unique<ChannelStream>(std::move(created.channel), name,
                                               system_.mostBytesAtOnce(),
                                               [this] { system_.checkTermination(); });
    }

    // The second reading, with the outputs written as it goes.
    void measure(families::FamilyReadings& readings, std::optional<Charts>& charts) {
        // Declared before the writers and so destroyed after them, as each writer is given a
        // stream that belongs to one of these files.
        std::vector<std::unique_ptr<ChannelStream>> files;
        std::vector<std::unique_ptr<families::AnalysedHitSink>> writing;
        std::vector<families::AnalysedHitSink*> sinks;
        // The sinks are plain pointers. They lead to the objects themselves and not to the entries
        // of the lists, so they stay valid when those lists grow; the charts belong to the caller.
        if (charts) sinks.push_back(&charts->regions);
        if (charts && charts->points) sinks.push_back(&*charts->points);
        for (std::size_t i = 0; i < writers.size(); ++i) {
            // A writer without a duringReading step is left for writeFinished().
            if (!a_.outputs[i] || !writers[i].duringReading) continue;
            files.push_back(createdFile(*a_.outputs[i]));
            writing.push_back(
                writers[i].duringReading(files.back()->stream(), readings.analysis(), a_.digits));
            sinks.push_back(writing.back().get());
        }
        families::SecondReading second = readings.secondReading(std::move(sinks));
        // A failed output only stops its own stream, so each file is checked after every piece; a
        // full disk then ends the reading early instead of after the whole file.
        readResults(second, [&] {
            for (const auto& file : files) file->check();
        });
        // Asked only when all hits have been taken, since the comparison with the first reading
        // needs the full second one.
        if (!readings.analysis().matchesSurvey()) {
            throw Refusal{refusalStatus, input_->title() + ": the file changed while it was read"};
        }
        // Closing hands over what is still held back, so a failure at the very end is told here.
        for (const auto& file : files) file->close();
    }

    void writeFinished(const families::FamilyAnalysis& analysis,
                       const std::optional<Charts>& charts) {
        // Drawn only now, because the regions get their hits during the second reading.
        std::optional<drawing::Drawing> picture;
        if (charts) {
            picture = drawing::drawingOf(analysis, charts->options, charts->frame, charts->regions);
        }
        // The picture and the hover points are null when no chart or page was asked for. The
        // structure points to locals here and must not be kept by a writer.
        const Finished finished{input_->title(), analysis, picture ? &*picture : nullptr,
                                charts && charts->points ? &*charts->points : nullptr, a_.digits};
        for (std::size_t i = 0; i < writers.size(); ++i) {
            if (!a_.outputs[i] || !writers[i].afterReadings) continue;
            const std::unique_ptr<ChannelStream> file = createdFile(*a_.outputs[i]);
            writers[i].afterReadings(file->stream(), finished);
            // Closed before the next file is created, so a failure ends the run with the later
            // outputs untouched.
            file->close();
        }
    }

    const Arguments& a_;
    ChartSystem& system_;
    std::optional<ResultsInput> input_;
};

// Runs `step`; a refusal met on the way is told, and its status is the run's.
int endingOf(ChartSystem& system, const std::function<void()>& step) {
    // Only a refusal and a lack of memory become a status here; a termination, like any other
    // exception, goes on to the caller.
    try {
        step();
        return 0;
    } catch (const Refusal& refusal) {
        system.tell(refusal.message);
        return refusal.status;
    } catch (const std::bad_alloc&) {
        system.tell(
            results::failureMessage({core::ErrorNumber::outOfMemory, core::Site::entryPoint}));
        return failureStatus;
    }
}

}  // namespace

// Run is built and destroyed inside the step, so what it throws at any stage passes through
// endingOf.
int runChart(const Arguments& arguments, ChartSystem& system) {
    return endingOf(system, [&] { Run(arguments, system).run(); });
}

// Sends a ready text to standard output through the same kind of stream as the table, so a failed
// write or close gives a message and a status here too.
int runReply(std::string_view text, ChartSystem& system) {
    return endingOf(system, [&] {
        ChannelStream out(system.standardOutput(), std::string(standardOutputName),
                          system.mostBytesAtOnce(), [&system] { system.checkTermination(); });
        out.stream() << text;
        out.close();
    });
}

}  // namespace chart_command
