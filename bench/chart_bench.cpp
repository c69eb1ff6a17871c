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

#include "chart/analysis.h"
#include "chart/chart_frame.h"
#include "chart/chart_regions.h"
#include "chart/csv.h"
#include "chart/drawing.h"
#include "chart/hover_points.h"
#include "chart/html_page.h"
#include "chart/svg_writer.h"
#include "chart/table.h"
#include "fixtures/results_fixture.h"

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
void readInto(chart::HitSink& sink) {
    std::FILE* file = std::fopen(resultsFile().c_str(), "rb");
    chart::ResultsReader reader(sink);
    std::vector<char> buffer(1 << 16);
    while (const std::size_t count = std::fread(buffer.data(), 1, buffer.size(), file)) {
        reader.feed(std::string_view(buffer.data(), count));
    }
    std::fclose(file);
    reader.finish();
}

void table(benchmark::State& state) {
    for (auto _ : state) {
        chart::Survey survey({1, 1});
        readInto(survey);
        chart::FamilyAnalysis analysis(survey, {});
        readInto(analysis);
        benchmark::DoNotOptimize(chart::familyTable(analysis, chart::Digits::shortest));
        state.counters["hits"] = static_cast<double>(survey.summary().hitCount());
    }
}

// The table and the charts; with `everything` also the page and the CSV.
void charts(benchmark::State& state, bool everything) {
    for (auto _ : state) {
        chart::Survey survey({1, 1});
        readInto(survey);
        chart::FamilyAnalysis analysis(survey, {});
        const chart::ChartOptions options;
        const chart::ChartFrame frame = chart::chartFrame(analysis, options);
        chart::ChartRegions regions(analysis, frame);
        chart::HoverPoints points(analysis, frame, chart::Digits::shortest);
        std::ostringstream svg, page, csvText;
        chart::CsvWriter csv(csvText, analysis, chart::Digits::shortest);
        analysis.addSink(regions);
        if (everything) {
            analysis.addSink(points);
            analysis.addSink(csv);
        }
        readInto(analysis);
        benchmark::DoNotOptimize(chart::familyTable(analysis, chart::Digits::shortest));
        const chart::Drawing drawing = chart::drawingOf(analysis, options, frame, regions);
        chart::writeSvg(svg, drawing);
        state.counters["svg bytes"] = static_cast<double>(svg.str().size());
        if (everything) {
            chart::writePage(page, drawing, analysis, points, chart::Digits::shortest);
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
