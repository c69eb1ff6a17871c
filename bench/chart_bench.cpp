// Times spurchart's work on a results file of 100,000 hits written as the search writes it:
// the summary (the table) and the chart (the summary, a second reading that thins the points,
// and the SVG). Measures and prints; passes or fails nothing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "chart/families.h"
#include "chart/spur_chart.h"
#include "results/results_lines.h"
#include "results/results_text.h"
#include "sweep/reference_sweep.h"

namespace {

// LO 1000 to 1999 by 1, IF 100 to 124, N and M from -1 to 0, a band holding every product:
// four families of 25,000 hits.
const std::string& resultsFile() {
    static const std::string path = [] {
        sweep::SearchParameters parameters;
        parameters.rfLower = -1e9f;
        parameters.rfUpper = 1e9f;
        parameters.loLower = 1000;
        parameters.loUpper = 1999;
        parameters.ifLower = 100;
        parameters.ifUpper = 124;
        parameters.maxLoHarmonics = 1;
        parameters.maxIfHarmonics = 1;
        parameters.frequencyStep = 1;
        struct Writer : sweep::HitRecorder {
            results::ResultsText results;
            void recordHit(const sweep::SweepState& hit) override {
                results::writeHitLine(results, hit);
            }
        } writer;
        results::writeHeadLines(writer.results);
        sweep::SweepState state;
        sweep::runReferenceSweep(parameters, state, writer);
        const std::string name =
            (std::filesystem::temp_directory_path() / "spurchart-bench-100000.txt").string();
        std::FILE* file = std::fopen(name.c_str(), "wb");
        const std::string& text = writer.results.bytes();
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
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

void summary(benchmark::State& state) {
    for (auto _ : state) {
        chart::FamilySummary families;
        readInto(families);
        benchmark::DoNotOptimize(chart::familyTable(families.families()));
        state.counters["hits"] = static_cast<double>(families.hitCount());
    }
}

void chartOfFile(benchmark::State& state) {
    for (auto _ : state) {
        chart::FamilySummary families;
        readInto(families);
        const chart::ChartLayout layout(families, chart::ChartOptions{});
        chart::PointThinner points(layout, families);
        readInto(points);
        std::ostringstream svg;
        chart::writeChart(svg, layout, families, points);
        state.counters["svg bytes"] = static_cast<double>(svg.str().size());
    }
}

BENCHMARK(summary)->Unit(benchmark::kMillisecond);
BENCHMARK(chartOfFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
