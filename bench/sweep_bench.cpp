// How fast the sweep visits products: a search whose band holds nothing, one where every product
// is a hit, and a search of about 10^8 products with a band of realistic width.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "search/sweep.h"

namespace {

using search::SearchParameters;
using search::SweepState;
using textio::Extended;
using textio::Single;

struct CountingRecorder : search::HitRecorder {
    std::uint64_t hits = 0;
    void recordHit(const SweepState&) override { ++hits; }
};

// The number of values one frequency loop visits, stepped as the sweep steps it.
std::uint64_t valuesVisited(Single lower, Single upper, Single step) {
    std::uint64_t count = 1;
    for (Single value = static_cast<Single>(Extended(lower) + step); upper >= value;
         value = static_cast<Single>(Extended(value) + step)) {
        ++count;
    }
    return count;
}

std::uint64_t productsOf(const SearchParameters& p) {
    return static_cast<std::uint64_t>(4 * p.maxLoHarmonics * p.maxIfHarmonics) *
           valuesVisited(p.loLower, p.loUpper, p.frequencyStep) *
           valuesVisited(p.ifLower, p.ifUpper, p.frequencyStep);
}

void runSearch(benchmark::State& state, const SearchParameters& parameters) {
    CountingRecorder recorder;
    for (auto _ : state) {
        SweepState sweep;
        search::runSweep(parameters, sweep, recorder);
        benchmark::DoNotOptimize(sweep);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["products/s"] = benchmark::Counter(
        static_cast<double>(productsOf(parameters)), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["hits/s"] =
        benchmark::Counter(static_cast<double>(recorder.hits), benchmark::Counter::kIsRate);
    state.counters["hits/search"] = static_cast<double>(recorder.hits) / iterations;
}

// 4 x 4 harmonics, 1000 LO values, 100 IF values: 1.6 million products per search.
SearchParameters mediumSearch(Single rfLower, Single rfUpper) {
    SearchParameters p;
    p.rfLower = rfLower;
    p.rfUpper = rfUpper;
    p.loLower = 1000;
    p.loUpper = 1999;
    p.ifLower = 100;
    p.ifUpper = 199;
    p.maxLoHarmonics = 2;
    p.maxIfHarmonics = 2;
    p.frequencyStep = 1;
    return p;
}

void sweepWithoutHits(benchmark::State& state) { runSearch(state, mediumSearch(1e9f, 1e9f + 1)); }
BENCHMARK(sweepWithoutHits)->Unit(benchmark::kMillisecond);

void sweepEveryProductAHit(benchmark::State& state) {
    runSearch(state, mediumSearch(-1e9f, 1e9f));
}
BENCHMARK(sweepEveryProductAHit)->Unit(benchmark::kMillisecond);

// A whole search as a user might enter it: the 2400 to 2483.5 MHz band, LO and IF over 1000 MHz
// each in 1 MHz steps, 5 harmonics of each: 10 x 10 x 1000 x 1000 = 10^8 products.
void programLevelSearch(benchmark::State& state) {
    SearchParameters p;
    p.rfLower = 2400;
    p.rfUpper = 2483.5f;
    p.loLower = 1000;
    p.loUpper = 1999;
    p.ifLower = 0;
    p.ifUpper = 999;
    p.maxLoHarmonics = 5;
    p.maxIfHarmonics = 5;
    p.frequencyStep = 1;
    runSearch(state, p);
}
BENCHMARK(programLevelSearch)->Unit(benchmark::kMillisecond)->Iterations(1);

// The check made before every search, on an ordinary search and on one whose IF step only
// stalls after climbing through two binades (about 1.3 x 10^7 steps).
void endlessCheckOrdinary(benchmark::State& state) {
    const SearchParameters p = mediumSearch(2400, 2483.5f);
    for (auto _ : state) benchmark::DoNotOptimize(search::endlessSearchReason(p));
}
BENCHMARK(endlessCheckOrdinary)->Unit(benchmark::kMicrosecond);

void endlessCheckStallingStep(benchmark::State& state) {
    SearchParameters p = mediumSearch(2400, 2483.5f);
    p.ifLower = 0x1p22f;
    p.ifUpper = 0x1p27f;
    p.frequencyStep = 1;
    for (auto _ : state) benchmark::DoNotOptimize(search::endlessSearchReason(p));
}
BENCHMARK(endlessCheckStallingStep)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
