// How fast the sweep visits products, side by side on the same searches (one whose band holds
// nothing, one where every product is a hit): the sequential extended-precision sweep, the fast
// sweep on the calling thread and on every core, and a plain double-precision loop that ignores
// the rounding hazards, the arithmetic limit of this machine. Ends with a table of ns per product
// and the ratios; also the whole search of a user and the check made before every search.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "search/fast_sweep.h"
#include "search/sweep.h"
#include "search/sweep_plan.h"

namespace {

using search::SearchParameters;
using search::SweepState;
using textio::Single;

struct CountingRecorder : search::HitRecorder {
    std::uint64_t hits = 0;
    void recordHit(const SweepState&) override { ++hits; }
};

std::uint64_t productsOf(const SearchParameters& p) {
    return static_cast<std::uint64_t>(4 * p.maxLoHarmonics * p.maxIfHarmonics) *
           search::frequencySequence(p.loLower, p.loUpper, p.frequencyStep).values.size() *
           search::frequencySequence(p.ifLower, p.ifUpper, p.frequencyStep).values.size();
}

// ns per product of the last run of each benchmark, for the table at the end.
std::map<std::string, double> nsPerProduct;

template <class Sweep>
void measure(benchmark::State& state, const std::string& name, const SearchParameters& p,
             Sweep sweep) {
    CountingRecorder recorder;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        SweepState sweepState;
        sweep(p, sweepState, recorder);
        benchmark::DoNotOptimize(sweepState);
    }
    const std::chrono::duration<double, std::nano> elapsed =
        std::chrono::steady_clock::now() - start;
    const double products = double(productsOf(p));
    const auto iterations = static_cast<double>(state.iterations());
    nsPerProduct[name] = elapsed.count() / (products * iterations);
    state.counters["ns/product"] = nsPerProduct[name];
    state.counters["hits/search"] = static_cast<double>(recorder.hits) / iterations;
}

// 8 x 8 harmonics, 640 LO and 2000 IF values in steps of 0.25 MHz: 8.2 x 10^7 products.
SearchParameters wideSearch(Single rfLower, Single rfUpper) {
    SearchParameters p;
    p.rfLower = rfLower;
    p.rfUpper = rfUpper;
    p.loLower = 1000;
    p.loUpper = 1159.75f;
    p.ifLower = 100;
    p.ifUpper = 599.75f;
    p.maxLoHarmonics = 4;
    p.maxIfHarmonics = 4;
    p.frequencyStep = 0.25f;
    return p;
}

const SearchParameters hitFree = wideSearch(1e9f, 1e9f + 1);
const SearchParameters allHits = wideSearch(-1e9f, 1e9f);

// The plain loop: N·LO + M·IF in double, rounded to Single and tested against the band, over the
// same precomputed running sums, with no hazard test and no hit list (hits are only counted).
__attribute__((target_clones("avx2", "default"))) std::uint64_t plainRow(
    const Single* ifFrequencies, std::size_t count, double loTerm, double ifHarmonic,
    Single rfLower, Single rfUpper) {
    std::uint64_t hits = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto rf = static_cast<Single>(loTerm + ifHarmonic * double(ifFrequencies[i]));
        hits += (rfLower < rf) & (rfUpper > rf);
    }
    return hits;
}

void plainSweep(const SearchParameters& p, SweepState&, search::HitRecorder& recorder) {
    const auto lo = search::frequencySequence(p.loLower, p.loUpper, p.frequencyStep).values;
    const auto ifs = search::frequencySequence(p.ifLower, p.ifUpper, p.frequencyStep).values;
    std::uint64_t hits = 0;
    for (Single n = -p.maxLoHarmonics; n != p.maxLoHarmonics; n += 1) {
        for (Single m = -p.maxIfHarmonics; m != p.maxIfHarmonics; m += 1) {
            for (const Single loFrequency : lo) {
                hits += plainRow(ifs.data(), ifs.size(), double(n) * double(loFrequency), double(m),
                                 p.rfLower, p.rfUpper);
            }
        }
    }
    static_cast<CountingRecorder&>(recorder).hits += hits;
}

void fastOnOneThread(const SearchParameters& p, SweepState& s, search::HitRecorder& r) {
    search::runFastSweep(p, s, r, {.workerCount = 0});
}

unsigned allCores() { return std::max(1u, std::thread::hardware_concurrency()); }

void fastOnAllCores(const SearchParameters& p, SweepState& s, search::HitRecorder& r) {
    search::runFastSweep(p, s, r, {.workerCount = allCores()});
}

// As the main flow runs it, on a machine that gives the program every core.
void asTheProgramRunsIt(const SearchParameters& p, SweepState& s, search::HitRecorder& r) {
    search::FastSweepOptions options;
    options.usableCpus = allCores();
    search::runFastSweep(p, s, r, options);
}

const struct {
    const char* name;
    void (*sweep)(const SearchParameters&, SweepState&, search::HitRecorder&);
} contenders[] = {
    {"sequential", search::runReferenceSweep},
    {"fast, 1 thread", fastOnOneThread},
    {"fast, all cores", fastOnAllCores},
    {"plain double loop", plainSweep},
};

const struct {
    const char* name;
    const SearchParameters* parameters;
} searches[] = {{"no hits", &hitFree}, {"all hits", &allHits}};

void registerSideBySide() {
    for (const auto& search : searches) {
        for (const auto& contender : contenders) {
            const std::string name = std::string(search.name) + " / " + contender.name;
            benchmark::RegisterBenchmark(name.c_str(),
                                         [=](benchmark::State& state) {
                                             measure(state, name, *search.parameters,
                                                     contender.sweep);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->MinTime(1.0);
        }
    }
}

void printTable() {
    std::printf("\n%-10s %12s %12s %12s %12s | %10s %10s %10s\n", "ns/product", "sequential",
                "fast 1 thr", "fast all", "plain loop", "seq/fast1", "fast1/plain", "fast1/all");
    for (const auto& search : searches) {
        const auto ns = [&](const char* contender) {
            return nsPerProduct[std::string(search.name) + " / " + contender];
        };
        const double sequential = ns("sequential"), one = ns("fast, 1 thread");
        const double all = ns("fast, all cores"), plain = ns("plain double loop");
        std::printf("%-10s %12.4f %12.4f %12.4f %12.4f | %10.1f %10.2f %10.1f\n", search.name,
                    sequential, one, all, plain, sequential / one, one / plain, one / all);
    }
    std::printf(
        "(%u hardware threads; target: seq/fast1 >= 6, fast1/plain <= 1.5, "
        "fast1/all >= %.1f without hits)\n",
        allCores(), 0.7 * allCores());
}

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
    measure(state, "program level", p, asTheProgramRunsIt);
}
BENCHMARK(programLevelSearch)->Unit(benchmark::kMillisecond);

// The check made before every search, on an ordinary search and on one whose IF step only
// stalls after climbing through two binades (about 1.3 x 10^7 steps).
void endlessCheckOrdinary(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(search::endlessSearchReason(hitFree));
}
BENCHMARK(endlessCheckOrdinary)->Unit(benchmark::kMicrosecond);

void endlessCheckStallingStep(benchmark::State& state) {
    SearchParameters p = hitFree;
    p.ifLower = 0x1p22f;
    p.ifUpper = 0x1p27f;
    p.frequencyStep = 1;
    for (auto _ : state) benchmark::DoNotOptimize(search::endlessSearchReason(p));
}
BENCHMARK(endlessCheckStallingStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    registerSideBySide();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printTable();
}
