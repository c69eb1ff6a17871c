// spurchart: the spur families of a results file as a table on standard output, and on request
// the spur and distance charts as SVG and as an interactive page, and every hit as CSV. Reads the
// file as a stream, twice (once to survey the families and the wanted product, once to measure
// every hit against the wanted), so memory follows the families and the charts, not the file.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <variant>
#include <vector>

#include "chart/analysis.h"
#include "chart/arguments.h"
#include "chart/chart_frame.h"
#include "chart/chart_regions.h"
#include "chart/csv.h"
#include "chart/drawing.h"
#include "chart/hover_points.h"
#include "chart/html_page.h"
#include "chart/levels.h"
#include "chart/results_reader.h"
#include "chart/same_file.h"
#include "chart/survey.h"
#include "chart/svg_writer.h"
#include "chart/table.h"
#include "core/message_text.h"
#include "platform/seam/command_entry.h"

namespace {

constexpr int badInputStatus = 2;
constexpr int failureStatus = 1;

// A failure that ends the program with a message on standard error.
struct Stop {
    int status;
    std::string message;
};

std::string systemError() { return std::strerror(errno); }

// A message line in UTF-8, as the names in it came, on a Windows console too; a control
// character or a byte that is no UTF-8 in a name, a cell or an argument is written out.
void tell(const std::string& message) {
    platform::showOnStandardError("spurchart: " + core::shownInMessage(message) + "\n");
}

std::filesystem::path pathOf(const std::string& name) { return platform::pathNamed(name); }

constexpr std::string_view standardInputName = "-";

// The bytes of the results file for each reading: the named file, opened afresh each time; or
// standard input, which can be read only once, copied whole into a private temporary file first
// (one that no other process can open, gone when the program ends).
class ResultsInput {
public:
    explicit ResultsInput(const std::string& name)
        : name_(name), title_(name == standardInputName ? "standard input" : name) {
        if (name == standardInputName) keepStandardInput();
    }

    // What messages and the chart's title call it.
    const std::string& title() const { return title_; }

    // Every byte from the start, a chunk at a time.
    void readAll(const std::function<void(std::string_view)>& feed) const {
        std::vector<char> buffer(1 << 16);
        if (copy_) {
            std::rewind(copy_.get());
            while (const std::size_t got =
                       std::fread(buffer.data(), 1, buffer.size(), copy_.get())) {
                feed(std::string_view(buffer.data(), got));
            }
            if (std::ferror(copy_.get())) cannotRead();
            return;
        }
        std::ifstream in(pathOf(name_), std::ios::binary);
        if (!in) cannotRead();
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) ||
               in.gcount() > 0) {
            feed(std::string_view(buffer.data(), static_cast<std::size_t>(in.gcount())));
        }
        if (in.bad()) cannotRead();
    }

private:
    [[noreturn]] void cannotRead() const {
        throw Stop{badInputStatus, title_ + ": cannot read it: " + systemError()};
    }

    void keepStandardInput() {
        copy_.reset(std::tmpfile());
        const auto cannotKeep = [&] {
            return Stop{failureStatus,
                        title_ + ": cannot keep a copy to read it twice: " + systemError()};
        };
        if (!copy_) throw cannotKeep();
        std::vector<char> buffer(1 << 16);
        while (const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), stdin)) {
            if (std::fwrite(buffer.data(), 1, got, copy_.get()) != got) throw cannotKeep();
        }
        if (std::ferror(stdin)) cannotRead();
        if (std::fflush(copy_.get()) != 0) throw cannotKeep();
    }

    std::string name_;
    std::string title_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> copy_{nullptr, &std::fclose};
};

// Streams the whole file through a reader to `sink`; returns the reader's warning, if any.
std::optional<std::string> readResults(const ResultsInput& input, chart::HitSink& sink) {
    chart::ResultsReader reader(sink);
    try {
        input.readAll([&](std::string_view bytes) { reader.feed(bytes); });
        return reader.finish();
    } catch (const chart::NotResults& problem) {
        throw Stop{badInputStatus, input.title() + ": not a results file: line " +
                                       std::to_string(problem.lineNumber()) + ": " +
                                       problem.what()};
    }
}

// A folder, a device or a pipe named as an input, refused with `why` a regular file is needed.
void checkRegularFile(const std::string& path, std::string_view why) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(pathOf(path), error);
    if (error) throw Stop{badInputStatus, path + ": cannot read it: " + error.message()};
    if (fs::is_directory(status)) throw Stop{badInputStatus, path + ": is a folder"};
    if (!fs::is_regular_file(status)) {
        throw Stop{badInputStatus,
                   path + ": " + std::string(why) + "; give a regular file, not a pipe or device"};
    }
}

// The file is read twice, so it must be one that gives the same bytes again; standard input is
// kept for the second reading.
void checkResultsFile(const std::string& path) {
    if (path == standardInputName) return;
    checkRegularFile(path, "spurchart reads the file twice; name standard input -");
}

// A data sheet's spur table is a few kilobytes; a larger file is no spur table, and is not read
// into memory to find that out.
constexpr std::uintmax_t largestLevelsFile = 4 << 20;

std::string readLevelsText(const std::string& path) {
    checkRegularFile(path, "a spur table is read whole");
    const auto tooLarge = [&] {
        return Stop{badInputStatus, path + ": a spur table is at most " +
                                        std::to_string(largestLevelsFile >> 20) +
                                        " MB; this file is larger"};
    };
    std::error_code error;
    if (std::filesystem::file_size(pathOf(path), error) > largestLevelsFile && !error) {
        throw tooLarge();
    }
    std::ifstream in(pathOf(path), std::ios::binary);
    if (!in) throw Stop{badInputStatus, path + ": cannot read it: " + systemError()};
    // Read to one byte past the limit, for a file that grows while it is read.
    std::string text(largestLevelsFile + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) throw Stop{badInputStatus, path + ": cannot read it: " + systemError()};
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > largestLevelsFile) throw tooLarge();
    return text;
}

chart::LevelTable readLevels(const std::string& path) {
    auto parsed = chart::parseLevels(readLevelsText(path));
    if (const auto* problem = std::get_if<chart::LevelsError>(&parsed)) {
        throw Stop{badInputStatus, path + ": not a spur table: line " +
                                       std::to_string(problem->line) + ", column " +
                                       std::to_string(problem->column) + ": " + problem->message};
    }
    return std::get<chart::LevelTable>(std::move(parsed));
}

chart::NamedFile named(std::string role, const std::string& name) {
    return {std::move(role), name, pathOf(name)};
}

void refuseSharedFiles(const chart::Arguments& a) {
    std::vector<chart::NamedFile> inputs;
    if (a.resultsFile != standardInputName)
        inputs.push_back(named("the results file", a.resultsFile));
    if (a.levelsFile) inputs.push_back(named("--levels", *a.levelsFile));
    std::vector<chart::NamedFile> outputs;
    if (a.svgFile) outputs.push_back(named("--svg", *a.svgFile));
    if (a.htmlFile) outputs.push_back(named("--html", *a.htmlFile));
    if (a.csvFile) outputs.push_back(named("--csv", *a.csvFile));
    if (const auto problem = chart::sharedFileProblem(inputs, outputs)) {
        throw Stop{badInputStatus, *problem};
    }
    if (const auto problem =
            chart::standardOutputProblem(inputs, outputs, platform::standardOutputIsTheFile)) {
        throw Stop{badInputStatus, *problem};
    }
}

// Writes one output file; `what` names it in the message of a failure.
void writeFile(const std::string& path, const std::string& what,
               const std::function<void(std::ostream&)>& write) {
    std::ofstream out(pathOf(path), std::ios::binary | std::ios::trunc);
    if (!out) throw Stop{failureStatus, path + ": cannot write the " + what + ": " + systemError()};
    write(out);
    out.close();
    if (!out) throw Stop{failureStatus, path + ": cannot write the " + what + ": " + systemError()};
}

// Flushed at once, so that a failure is seen while errno still tells its cause.
void writeToStandardOutput(const std::string& text, const std::string& what) {
    std::cout << text << std::flush;
    if (!std::cout) throw Stop{failureStatus, "cannot write the " + what + ": " + systemError()};
}

struct Charts {
    chart::ChartOptions options;
    chart::ChartFrame frame;
    chart::ChartRegions regions;
    chart::HoverPoints points;

    Charts(const chart::FamilyAnalysis& analysis, const chart::ChartOptions& chartOptions)
        : options(chartOptions),
          frame(chart::chartFrame(analysis, options)),
          regions(analysis, frame),
          points(analysis, frame, options.digits) {}
};

void writeCharts(const chart::Arguments& a, const chart::FamilyAnalysis& analysis,
                 const Charts& charts) {
    const chart::Drawing drawing =
        chart::drawingOf(analysis, charts.options, charts.frame, charts.regions);
    if (a.svgFile) {
        writeFile(*a.svgFile, "chart", [&](std::ostream& out) { chart::writeSvg(out, drawing); });
    }
    if (a.htmlFile) {
        writeFile(*a.htmlFile, "page", [&](std::ostream& out) {
            chart::writePage(out, drawing, analysis, charts.points, a.digits);
        });
    }
}

chart::ChartOptions chartOptionsOf(const chart::Arguments& a, const ResultsInput& input) {
    chart::ChartOptions options;
    options.across = a.across;
    options.band = a.band;
    options.guard = a.guard;
    options.fileName = input.title();
    options.digits = a.digits;
    return options;
}

// The second reading, with the CSV written as it goes.
void measure(const chart::Arguments& a, const ResultsInput& input,
             chart::FamilyAnalysis& analysis) {
    const auto read = [&] {
        readResults(input, analysis);
        if (!analysis.matchesSurvey()) {
            throw Stop{badInputStatus, input.title() + ": the file changed while it was read"};
        }
    };
    if (!a.csvFile) return read();
    writeFile(*a.csvFile, "CSV", [&](std::ostream& out) {
        chart::CsvWriter csv(out, analysis, a.digits);
        analysis.addSink(csv);
        read();
    });
}

int run(const chart::Arguments& a) {
    checkResultsFile(a.resultsFile);
    std::optional<chart::LevelTable> levels;
    if (a.levelsFile) levels = readLevels(*a.levelsFile);
    refuseSharedFiles(a);

    const ResultsInput input(a.resultsFile);
    chart::Survey survey(a.wanted);
    if (const auto warning = readResults(input, survey)) {
        tell("warning: " + input.title() + ": " + *warning);
    }
    chart::AnalysisOptions options;
    options.maxOrder = a.maxOrder;
    options.levels = levels ? &*levels : nullptr;
    options.below = a.below;
    chart::FamilyAnalysis analysis(survey, options);
    std::optional<Charts> charts;
    if (a.svgFile || a.htmlFile) {
        charts.emplace(analysis, chartOptionsOf(a, input));
        analysis.addSink(charts->regions);
        if (a.htmlFile) analysis.addSink(charts->points);
    }
    measure(a, input, analysis);

    writeToStandardOutput(chart::familyTable(analysis, a.digits), "table");
    if (charts) writeCharts(a, analysis, *charts);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words = platform::commandWords(argc, argv);
    const auto parsed = chart::parseArguments({words.begin(), words.end()});
    if (const auto* usage = std::get_if<chart::UsageError>(&parsed)) {
        tell(usage->message);
        platform::showOnStandardError(chart::usageText);
        return badInputStatus;
    }
    const auto& arguments = std::get<chart::Arguments>(parsed);
    try {
        if (arguments.help) {
            writeToStandardOutput(std::string(chart::usageText), "help");
            return 0;
        }
        if (arguments.version) {
            writeToStandardOutput("spurchart " SPURSEARCH_VERSION "\n", "version");
            return 0;
        }
        return run(arguments);
    } catch (const Stop& stop) {
        tell(stop.message);
        return stop.status;
    } catch (const std::bad_alloc&) {
        // Memory follows the families: a file of very many ends here, its outputs unfinished.
        tell("out of memory");
        return failureStatus;
    }
}
