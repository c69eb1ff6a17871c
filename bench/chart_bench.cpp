// Times spurchart's work on the wideband plan's results file (143,222 hits in 24 families,
// written as the search writes it): the table alone (the survey and the second reading), the
// SVG, and everything spurchart writes at once (table, SVG, page and CSV). Measures and prints;
// passes or fails nothing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/drawing.h"
#include "drawing/hit_spans.h"
#include "drawing/picture_layout.h"
#include "drawing/svg_writer.h"
#include "families/analysis.h"
#include "families/csv.h"
#include "families/table.h"
#include "fixtures/results_fixture.h"
#include "page/hover_points.h"
#include "page/html_page.h"

namespace {

const std::string& resultsFile() {
    static const std::string path = [] {
        const std::string name =
            (std::filesystem::temp_directory_path() / "spurchart-bench-wideband.txt").string();
        fixtures::writeResultsFile(name, fixtures::widebandPlan);
        return name;
    }();
    return path;
}

// The reading spurchart does: the file in pieces of 64 KiB through the reader.
void readInto(families::HitSink& sink) {
    std::FILE* file = std::fopen(resultsFile().c_str(), "rb");
    families::ResultsReader reader(sink);
    std::vector<char> buffer(1 << 16);
    while (const std::size_t count = std::fread(buffer.data(), 1, buffer.size(), file)) {
        reader.feed(std::string_view(buffer.data(), count));
    }
    std::fclose(file);
    reader.finish();
}

void table(benchmark::State& state) {
    for (auto _ : state) {
        families::Survey survey({1, 1});
        readInto(survey);
        families::FamilyAnalysis analysis(survey, {});
        readInto(analysis);
        benchmark::DoNotOptimize(families::familyTable(analysis, families::Digits::shortest));
        state.counters["hits"] = static_cast<double>(survey.summary().hitCount());
    }
}

// The table and the charts; with `everything` also the page and the CSV.
void charts(benchmark::State& state, bool everything) {
    for (auto _ : state) {
        families::Survey survey({1, 1});
        readInto(survey);
        families::FamilyAnalysis analysis(survey, {});
        const drawing::ChartOptions options;
        const drawing::ChartFrame frame = drawing::chartFrame(analysis, options);
        drawing::ChartRegions regions(analysis, frame);
        page::HoverPoints points(analysis, frame, families::Digits::shortest);
        std::ostringstream svg, page, csvText;
        families::CsvWriter csv(csvText, analysis, families::Digits::shortest);
        analysis.addSink(regions);
        if (everything) {
            analysis.addSink(points);
            analysis.addSink(csv);
        }
        readInto(analysis);
        benchmark::DoNotOptimize(families::familyTable(analysis, families::Digits::shortest));
        const drawing::Drawing drawing = drawing::drawingOf(analysis, options, frame, regions);
        drawing::writeSvg(svg, drawing);
        state.counters["svg bytes"] = static_cast<double>(svg.str().size());
        if (everything) {
            page::writePage(page, drawing, analysis, points, families::Digits::shortest);
            state.counters["page bytes"] = static_cast<double>(page.str().size());
            state.counters["csv bytes"] = static_cast<double>(csvText.str().size());
        }
    }
}

BENCHMARK(table)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(charts, svg, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(charts, everything, true)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
