// spurchart: the spur families of a results file as a table on standard output, and with --svg
// the spur chart. Reads the file as a stream, twice for a chart (once for the families and the
// axes, once to place the points), so memory follows the families and the drawing, not the file.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "chart/arguments.h"
#include "chart/families.h"
#include "chart/results_reader.h"
#include "chart/spur_chart.h"

namespace {

constexpr int badInputStatus = 2;
constexpr int failureStatus = 1;

// A failure that ends the program with a message on standard error.
struct Stop {
    int status;
    std::string message;
};

std::string systemError() { return std::strerror(errno); }

// Streams the whole file through a reader to `sink`; returns the reader's warning, if any.
std::optional<std::string> readResults(const std::string& path, chart::HitSink& sink,
                                       std::uint64_t& hits) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) throw Stop{badInputStatus, path + ": cannot read it: " + systemError()};
    chart::ResultsReader reader(sink);
    std::vector<char> buffer(1 << 16);
    try {
        while (const std::size_t count = std::fread(buffer.data(), 1, buffer.size(), file)) {
            reader.feed(std::string_view(buffer.data(), count));
        }
        const bool failed = std::ferror(file);
        const int readError = errno;
        std::fclose(file);
        file = nullptr;
        if (failed) {
            throw Stop{badInputStatus, path + ": cannot read it: " + std::strerror(readError)};
        }
        auto warning = reader.finish();
        hits = reader.hitCount();
        return warning;
    } catch (const chart::NotResults& problem) {
        if (file) std::fclose(file);
        throw Stop{badInputStatus, path + ": not a results file: line " +
                                       std::to_string(problem.lineNumber()) + ": " +
                                       problem.what()};
    } catch (...) {
        if (file) std::fclose(file);
        throw;
    }
}

void writeChartFile(const chart::Arguments& arguments, const chart::FamilySummary& summary) {
    const std::string& path = arguments.resultsFile;
    chart::ChartOptions options;
    options.wantedN = arguments.wantedN;
    options.wantedM = arguments.wantedM;
    options.band = arguments.band;
    options.title = path;
    const chart::ChartLayout layout(summary, options);

    chart::PointThinner points(layout, summary);
    if (summary.hitCount() > 0) {
        std::uint64_t hits = 0;
        readResults(path, points, hits);
        if (hits != summary.hitCount()) {
            throw Stop{badInputStatus, path + ": the file changed while it was read"};
        }
    }

    const std::string& out = *arguments.chartFile;
    std::ofstream chartFile(out, std::ios::binary | std::ios::trunc);
    if (!chartFile) throw Stop{failureStatus, out + ": cannot write the chart: " + systemError()};
    chart::writeChart(chartFile, layout, summary, points);
    chartFile.close();
    if (!chartFile) throw Stop{failureStatus, out + ": cannot write the chart: " + systemError()};
}

int run(const chart::Arguments& arguments) {
    const std::string& path = arguments.resultsFile;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        throw Stop{badInputStatus, path + ": cannot read it: " + systemError()};
    }
    if (S_ISDIR(status.st_mode)) throw Stop{badInputStatus, path + ": is a folder"};
    if (arguments.chartFile && !S_ISREG(status.st_mode)) {
        throw Stop{badInputStatus,
                   path +
                       ": the chart reads the file twice; give a regular file, not a pipe "
                       "or device"};
    }

    chart::FamilySummary summary;
    std::uint64_t hits = 0;
    if (const auto warning = readResults(path, summary, hits)) {
        std::cerr << "spurchart: warning: " << path << ": " << *warning << '\n';
    }
    std::cout << chart::familyTable(summary.families()) << std::flush;
    if (!std::cout) throw Stop{failureStatus, "cannot write the table: " + systemError()};
    if (arguments.chartFile) writeChartFile(arguments, summary);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> words(argv + (argc > 0 ? 1 : 0), argv + argc);
    const auto parsed = chart::parseArguments(words);
    if (const auto* usage = std::get_if<chart::UsageError>(&parsed)) {
        std::cerr << "spurchart: " << usage->message << '\n' << chart::usageText;
        return badInputStatus;
    }
    const auto& arguments = std::get<chart::Arguments>(parsed);
    if (arguments.help) {
        std::cout << chart::usageText;
        return 0;
    }
    try {
        return run(arguments);
    } catch (const Stop& stop) {
        std::cerr << "spurchart: " << stop.message << '\n';
        return stop.status;
    }
}
