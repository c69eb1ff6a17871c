// spurchart: the spur families of a results file as a table on standard output, and on request
// the spur and distance charts as SVG and as an interactive page, and every hit as CSV. Reads the
// file as a stream, twice (once to survey the families and the wanted product, once to measure
// every hit against the wanted), so memory follows the families and the charts, not the file.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "chart_command/arguments.h"
#include "chart_command/same_file.h"
#include "drawing/drawing.h"
#include "drawing/hit_spans.h"
#include "drawing/picture_layout.h"
#include "drawing/svg_writer.h"
#include "families/analysis.h"
#include "families/csv.h"
#include "families/levels.h"
#include "families/results_reader.h"
#include "families/survey.h"
#include "families/table.h"
#include "page/hover_points.h"
#include "page/html_page.h"
#include "platform_seam/command_entry.h"

namespace {

// The exit status for a wrong command line, an input that cannot be read or parsed, files that
// clash, and a results file that changed between its two readings; a failed write of output ends
// with failureStatus instead.
constexpr int badInputStatus = 2;
constexpr int failureStatus = 1;

// A failure that ends the program with a message on standard error.
struct Stop {
    // The message carries neither the program's name nor a final newline: tell puts the name in
    // front and main adds the newline.
    int status;
    std::string message;
};

// Reads errno as it stands at the call, so call it straight after the operation that failed,
// before another library call can overwrite the cause.
std::string systemError() { return std::strerror(errno); }

// A message in UTF-8, as the names in it came; on a Windows console too.
void tell(const std::string& message) { platform::showOnStandardError("spurchart: " + message); }

std::filesystem::path pathOf(const std::string& name) { return platform::pathNamed(name); }

// Streams the whole file through a reader to `sink`; returns the reader's warning, if any.
std::optional<std::string> readResults(const std::string& name, families::HitSink& sink) {
    // Binary, so that the reader gets the file's bytes as they are; text mode on Windows would
    // translate line ends.
    std::ifstream in(pathOf(name), std::ios::binary);
    if (!in) throw Stop{badInputStatus, name + ": cannot read it: " + systemError()};
    families::ResultsReader reader(sink);
    std::vector<char> buffer(1 << 16);
    try {
        // The last block is usually short, and read then reports failure though it delivered
        // bytes; gcount keeps them from being lost. A file of 70000 bytes comes as 65536, then
        // 4464 with the stream already failed, then 0, which ends the loop.
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) ||
               in.gcount() > 0) {
            // Blocks are cut by byte count, not at line ends, so one line may arrive in two feeds.
            // The view points into the buffer, which the next read overwrites.
            reader.feed(std::string_view(buffer.data(), static_cast<std::size_t>(in.gcount())));
        }
        // The loop ends alike at the end of the file and on a read error; only bad() tells them
        // apart. Tested before finish, so that a file cut short by an error is not taken for a
        // complete one.
        if (in.bad()) throw Stop{badInputStatus, name + ": cannot read it: " + systemError()};
        return reader.finish();
    } catch (const families::NotResults& problem) {
        throw Stop{badInputStatus, name + ": not a results file: line " +
                                       std::to_string(problem.lineNumber()) + ": " +
                                       problem.what()};
    }
}

// The file is read twice, so it must be one that gives the same bytes again.
void checkResultsFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    // Follows symbolic links, so a link to a regular file is accepted.
    const fs::file_status status = fs::status(pathOf(path), error);
    if (error) throw Stop{badInputStatus, path + ": cannot read it: " + error.message()};
    if (fs::is_directory(status)) throw Stop{badInputStatus, path + ": is a folder"};
    if (!fs::is_regular_file(status)) {
        throw Stop{badInputStatus, path +
                                       ": spurchart reads the file twice; give a regular "
                                       "file, not a pipe or device"};
    }
}

families::LevelTable readLevels(const std::string& path) {
    std::ifstream in(pathOf(path), std::ios::binary);
    if (!in) throw Stop{badInputStatus, path + ": cannot read it: " + systemError()};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw Stop{badInputStatus, path + ": cannot read it: " + systemError()};
    auto parsed = families::parseLevels(text.str());
    // The problem points into parsed, so its text is copied into the Stop before parsed goes out
    // of scope.
    if (const auto* problem = std::get_if<families::LevelsError>(&parsed)) {
        throw Stop{badInputStatus, path + ": not a spur table: line " +
                                       std::to_string(problem->line) + ", column " +
                                       std::to_string(problem->column) + ": " + problem->message};
    }
    return std::get<families::LevelTable>(std::move(parsed));
}

chart_command::NamedFile named(std::string role, const std::string& name) {
    return {std::move(role), name, pathOf(name)};
}

// Has to run before any output is opened: writeFile empties its file on opening, so an output that
// is also the results file would be gone before the second reading.
void refuseSharedFiles(const chart_command::Arguments& a) {
    std::vector<chart_command::NamedFile> inputs = {named("the results file", a.resultsFile)};
    if (a.levelsFile) inputs.push_back(named("--levels", *a.levelsFile));
    std::vector<chart_command::NamedFile> outputs;
    if (a.svgFile) outputs.push_back(named("--svg", *a.svgFile));
    if (a.htmlFile) outputs.push_back(named("--html", *a.htmlFile));
    if (a.csvFile) outputs.push_back(named("--csv", *a.csvFile));
    if (const auto problem = chart_command::sharedFileProblem(inputs, outputs)) {
        throw Stop{badInputStatus, *problem};
    }
    // The table goes to standard output, which may be redirected into one of these files, so it is
    // checked as well, by asking the platform.
    if (const auto problem = chart_command::standardOutputProblem(
            inputs, outputs, platform::standardOutputIsTheFile)) {
        throw Stop{badInputStatus, *problem};
    }
}

// Writes one output file; `what` names it in the message of a failure.
void writeFile(const std::string& path, const std::string& what,
               const std::function<void(std::ostream&)>& write) {
    std::ofstream out(pathOf(path), std::ios::binary | std::ios::trunc);
    if (!out) throw Stop{failureStatus, path + ": cannot write the " + what + ": " + systemError()};
    write(out);
    // Closed here rather than by the destructor, which would drop the error: the last buffered
    // bytes may reach the disk only now, and a full disk shows up in the test below.
    out.close();
    if (!out) throw Stop{failureStatus, path + ": cannot write the " + what + ": " + systemError()};
}

// Flushed at once, so that a failure is seen while errno still tells its cause.
void writeToStandardOutput(const std::string& text, const std::string& what) {
    std::cout << text << std::flush;
    if (!std::cout) throw Stop{failureStatus, "cannot write the " + what + ": " + systemError()};
}

struct Charts {
    drawing::ChartOptions options;
    drawing::ChartFrame frame;
    drawing::ChartRegions regions;
    page::HoverPoints points;

    // Members are initialised in the order of their declaration, not of this list: frame needs
    // options, and regions and points need frame, so the fields must keep their order.
    Charts(const families::FamilyAnalysis& analysis, const drawing::ChartOptions& chartOptions)
        : options(chartOptions),
          frame(drawing::chartFrame(analysis, options)),
          regions(analysis, frame),
          points(analysis, frame, options.digits) {}
};

// Call it after measure, since the regions and points receive their hits during the second
// reading. One drawing serves both the SVG and the page.
void writeCharts(const chart_command::Arguments& a, const families::FamilyAnalysis& analysis,
                 const Charts& charts) {
    const drawing::Drawing drawing =
        drawing::drawingOf(analysis, charts.options, charts.frame, charts.regions);
    if (a.svgFile) {
        writeFile(*a.svgFile, "chart", [&](std::ostream& out) { drawing::writeSvg(out, drawing); });
    }
    if (a.htmlFile) {
        writeFile(*a.htmlFile, "page", [&](std::ostream& out) {
            page::writePage(out, drawing, analysis, charts.points, a.digits);
        });
    }
}

drawing::ChartOptions chartOptionsOf(const chart_command::Arguments& a) {
    drawing::ChartOptions options;
    options.across = a.across;
    options.band = a.band;
    options.guard = a.guard;
    options.fileName = a.resultsFile;
    options.digits = a.digits;
    return options;
}

// The second reading, with the CSV written as it goes.
void measure(const chart_command::Arguments& a, families::FamilyAnalysis& analysis) {
    // The reader's warning is dropped here, because run has already shown it after the first
    // reading.
    const auto read = [&] {
        readResults(a.resultsFile, analysis);
        if (!analysis.matchesSurvey()) {
            throw Stop{badInputStatus, a.resultsFile + ": the file changed while it was read"};
        }
    };
    // With no CSV wanted, the reading still has to happen, for the table and the charts.
    if (!a.csvFile) return read();
    writeFile(*a.csvFile, "CSV", [&](std::ostream& out) {
        families::CsvWriter csv(out, analysis, a.digits);
        // Added before the reading, or the CSV would miss hits. The writer lives only inside this
        // lambda, so the reading must take place here too.
        analysis.addSink(csv);
        read();
    });
}

int run(const chart_command::Arguments& a) {
    checkResultsFile(a.resultsFile);
    std::optional<families::LevelTable> levels;
    if (a.levelsFile) levels = readLevels(*a.levelsFile);
    refuseSharedFiles(a);

    families::Survey survey(a.wanted);
    if (const auto warning = readResults(a.resultsFile, survey)) {
        tell("warning: " + a.resultsFile + ": " + *warning + "\n");
    }
    families::AnalysisOptions options;
    options.maxOrder = a.maxOrder;
    // Points into the local levels, which is declared before the analysis and so outlives it; null
    // when no --levels file was given.
    options.levels = levels ? &*levels : nullptr;
    options.below = a.below;
    families::FamilyAnalysis analysis(survey, options);
    // Stays empty when only the table or the CSV is wanted. Otherwise it is built between the two
    // readings: it needs the analysis made from the survey, and must be registered before the hits
    // are read again.
    std::optional<Charts> charts;
    if (a.svgFile || a.htmlFile) {
        charts.emplace(analysis, chartOptionsOf(a));
        analysis.addSink(charts->regions);
        // Only the page uses the hover points, so a run with --svg alone does not collect them.
        if (a.htmlFile) analysis.addSink(charts->points);
    }
    measure(a, analysis);

    // Comes after measure, so a results file that changed between the readings stops the program
    // before a table is printed.
    writeToStandardOutput(families::familyTable(analysis, a.digits), "table");
    if (charts) writeCharts(a, analysis, *charts);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words = platform::commandWords(argc, argv);
    const auto parsed = chart_command::parseArguments({words.begin(), words.end()});
    if (const auto* usage = std::get_if<families::UsageError>(&parsed)) {
        tell(usage->message + "\n" + std::string(chart_command::usageText));
        return badInputStatus;
    }
    const auto& arguments = std::get<chart_command::Arguments>(parsed);
    try {
        // Inside the try block, because writing the help or the version can throw a Stop too. If
        // both are asked for, the help wins.
        if (arguments.help) {
            writeToStandardOutput(std::string(chart_command::usageText), "help");
            return 0;
        }
        if (arguments.version) {
            // The macro must expand to a quoted string, since it is joined to the literals on
            // either side at compile time.
            writeToStandardOutput("spurchart " SPURSEARCH_VERSION "\n", "version");
            return 0;
        }
        return run(arguments);
    } catch (const Stop& stop) {
        tell(stop.message + "\n");
        // Returned rather than passed to exit, so that main's own objects are still destroyed.
        return stop.status;
    }
}
