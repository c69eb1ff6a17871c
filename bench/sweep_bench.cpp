// How fast the sweep visits products, side by side on the same searches (one whose band holds
// nothing, one where every product is a hit): the sequential extended-precision sweep, the fast
// sweep on the calling thread and on every processor this process may use, and two limits over
// the same rows, plain loops that form N·LO + M·IF in double or in float and only test the band
// (no rounding to Single, no listing). Each kernel variant this processor runs, and the rows
// decided from their ends, on the search without hits. Then the scaling of the fast sweep on a
// search of 10^10 products without hits. Ends with tables of medians; also the whole search of a
// user and the check made before every search.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/results_fixture.h"
#include "linux/cpus.h"
#include "sweep/fast_sweep.h"
#include "sweep/reference_sweep.h"
#include "sweep/sweep.h"
#include "sweep/sweep_kernel.h"
#include "sweep/sweep_plan.h"

namespace {

using core::Single;
using sweep::SearchParameters;
using sweep::SweepState;

struct CountingRecorder : sweep::HitRecorder {
    std::uint64_t hits = 0;
    void recordHit(const SweepState&) override { ++hits; }
};

std::uint64_t productsOf(const SearchParameters& p) {
    return static_cast<std::uint64_t>(4 * p.maxLoHarmonics * p.maxIfHarmonics) *
           sweep::frequencySequence(p.loLower, p.loUpper, p.frequencyStep).values.size() *
           sweep::frequencySequence(p.ifLower, p.ifUpper, p.frequencyStep).values.size();
}

// ns per product of every repetition of each benchmark, for the tables at the end.
std::map<std::string, std::vector<double>> nsPerProduct;

double median(const std::string& name) {
    std::vector<double> values = nsPerProduct[name];
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

using Sweep = void (*)(const SearchParameters&, SweepState&, sweep::HitRecorder&);

template <class SweepFunction>
void measure(benchmark::State& state, const std::string& name, const SearchParameters& p,
             SweepFunction sweep) {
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
    const double ns = elapsed.count() / (products * iterations);
    nsPerProduct[name].push_back(ns);
    state.counters["ns/product"] = ns;
    state.counters["hits/search"] = static_cast<double>(recorder.hits) / iterations;
}

// 8 x 8 harmonics, 640 LO and 2000 IF values in steps of 0.25 MHz: 8.2 x 10^7 products.
SearchParameters wideSearch(Single rfLower, Single rfUpper) {
    return fixtures::parametersOf({rfLower, rfUpper, 1000, 1159.75f, 100, 599.75f, 4, 4, 0.25f});
}

const SearchParameters hitFree = wideSearch(1e9f, 1e9f + 1);
const SearchParameters allHits = wideSearch(-1e9f, 1e9f);

// RF 90000 to 90001, LO 1000 to 2000, IF 100 to 200, step 0.1, 16 and 16 harmonics:
// 32 x 32 x 10001 x 1001 = 1.03 x 10^10 products, none in the band.
SearchParameters largeHitFree() {
    return fixtures::parametersOf({90000, 90001, 1000, 2000, 100, 200, 16, 16, 0.1f});
}

// The two limits: every product of a row formed and tested against the band, the lane results
// OR-ed together, over the same precomputed running sums; a search counts its rows with a
// product inside.
template <class Real>
[[gnu::always_inline]] inline bool plainGateRow(const Single* ifFrequencies, std::size_t count,
                                                Real loTerm, Real ifHarmonic, Real rfLower,
                                                Real rfUpper) {
    unsigned open = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Real sum = loTerm + ifHarmonic * Real(ifFrequencies[i]);
        open |= (sum >= rfLower) & (sum <= rfUpper);
    }
    return open != 0;
}

// An AVX2 clone beside the baseline one where the target is x86-64; elsewhere the baseline only.
#if defined(__x86_64__)
#define SPUR_X86_AVX2_CLONE __attribute__((target_clones("avx2", "default")))
#else
#define SPUR_X86_AVX2_CLONE
#endif

SPUR_X86_AVX2_CLONE bool plainDoubleRow(const Single* ifFrequencies, std::size_t count,
                                        double loTerm, double ifHarmonic, double rfLower,
                                        double rfUpper) {
    return plainGateRow(ifFrequencies, count, loTerm, ifHarmonic, rfLower, rfUpper);
}

SPUR_X86_AVX2_CLONE bool plainFloatRow(const Single* ifFrequencies, std::size_t count, float loTerm,
                                       float ifHarmonic, float rfLower, float rfUpper) {
    return plainGateRow(ifFrequencies, count, loTerm, ifHarmonic, rfLower, rfUpper);
}

template <bool inFloat>
void plainSweep(const SearchParameters& p, SweepState&, sweep::HitRecorder& recorder) {
    const auto lo = sweep::frequencySequence(p.loLower, p.loUpper, p.frequencyStep).values;
    const auto ifs = sweep::frequencySequence(p.ifLower, p.ifUpper, p.frequencyStep).values;
    std::uint64_t rowsWithHits = 0;
    for (Single n = -p.maxLoHarmonics; n != p.maxLoHarmonics; n += 1) {
        for (Single m = -p.maxIfHarmonics; m != p.maxIfHarmonics; m += 1) {
            for (const Single loFrequency : lo) {
                if constexpr (inFloat) {
                    rowsWithHits += plainFloatRow(ifs.data(), ifs.size(), n * loFrequency, m,
                                                  p.rfLower, p.rfUpper);
                } else {
                    rowsWithHits +=
                        plainDoubleRow(ifs.data(), ifs.size(), double(n) * double(loFrequency), m,
                                       p.rfLower, p.rfUpper);
                }
            }
        }
    }
    static_cast<CountingRecorder&>(recorder).hits += rowsWithHits;
}

void fastOnOneThread(const SearchParameters& p, SweepState& s, sweep::HitRecorder& r) {
    sweep::runSweep(sweep::SweepPlan(p), s, r, {.workerCount = 0});
}

void fastOnAllProcessors(const SearchParameters& p, SweepState& s, sweep::HitRecorder& r) {
    sweep::runSweep(sweep::SweepPlan(p), s, r, {.workerCount = platform::usableCpuCount()});
}

// As the main flow runs it, with every CPU the process may use.
void asTheProgramRunsIt(const SearchParameters& p, SweepState& s, sweep::HitRecorder& r) {
    sweep::runSweep(sweep::SweepPlan(p), s, r, {.usableCpus = platform::usableCpuCount()});
}

const struct {
    const char* name;
    Sweep sweep;
} contenders[] = {
    {"sequential", sweep::runReferenceSweep},      {"fast, 1 thread", fastOnOneThread},
    {"fast, all processors", fastOnAllProcessors}, {"plain double gate", plainSweep<false>},
    {"plain float gate", plainSweep<true>},
};

const struct {
    const char* name;
    const SearchParameters* parameters;
} searches[] = {{"no hits", &hitFree}, {"all hits", &allHits}};

constexpr int repetitions = 5;
std::vector<std::string> kernelRows;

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
                ->MinTime(0.3)
                ->Repetitions(repetitions);
        }
    }
}

// Each kernel variant this processor runs on one thread, and the rows decided from their ends,
// on the search without hits.
void registerKernelVariants() {
    std::vector<std::pair<std::string, sweep::FastSweepOptions>> variants;
    for (const sweep::KernelVariant& variant : sweep::kernelVariants()) {
        if (variant.runsHere) {
            variants.push_back({variant.name, {.workerCount = 0, .kernel = &variant}});
        }
    }
    variants.push_back({"rows decided", {.workerCount = 0, .decideRowsFromEnds = true}});
    for (const auto& [variantName, options] : variants) {
        const std::string name = "no hits / kernel " + variantName;
        kernelRows.push_back(name);
        benchmark::RegisterBenchmark(
            name.c_str(),
            [=](benchmark::State& state) {
                measure(state, name, hitFree,
                        [&](const SearchParameters& p, SweepState& s, sweep::HitRecorder& r) {
                            sweep::runSweep(sweep::SweepPlan(p), s, r, options);
                        });
            })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.3)
            ->Repetitions(repetitions);
    }
}

const SearchParameters scalingSearch = largeHitFree();

void registerScaling() {
    for (const auto& contender : {contenders[1], contenders[2], contenders[4]}) {
        const std::string name = std::string("10^10 no hits / ") + contender.name;
        benchmark::RegisterBenchmark(
            name.c_str(),
            [=](benchmark::State& state) { measure(state, name, scalingSearch, contender.sweep); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(repetitions);
    }
}

void printTables() {
    std::printf("\nMedians of %d repetitions, ns per product\n", repetitions);
    std::printf("%-9s %11s %11s %11s %11s %11s | %9s %9s\n", "search", "sequential", "fast 1 thr",
                "fast all", "plain dbl", "plain flt", "fast1/flt", "seq/fast1");
    for (const auto& search : searches) {
        const auto ns = [&](const char* contender) {
            return median(std::string(search.name) + " / " + contender);
        };
        const double sequential = ns("sequential"), one = ns("fast, 1 thread");
        const double floatGate = ns("plain float gate");
        std::printf("%-9s %11.4f %11.4f %11.4f %11.4f %11.4f | %9.2f %9.2f\n", search.name,
                    sequential, one, ns("fast, all processors"), ns("plain double gate"), floatGate,
                    one / floatGate, sequential / one);
    }
    const unsigned processors = platform::usableCpuCount();
    const double one = median("10^10 no hits / fast, 1 thread");
    const double all = median("10^10 no hits / fast, all processors");
    const double floatGate = median("10^10 no hits / plain float gate");
    std::printf(
        "10^10 products, no hits: fast 1 thread %.4f, all %u processors %.4f, plain float gate "
        "%.4f ns/product\n  all/one %.1f times (%.2f of %u); fast1/flt %.2f\n",
        one, processors, all, floatGate, one / all, one / all / processors, processors,
        one / floatGate);
    std::printf("Kernel variants on one thread, no hits, ns per product:");
    for (const std::string& row : kernelRows) {
        std::printf(" %s %.4f;", row.substr(row.find("kernel ") + 7).c_str(), median(row));
    }
    std::printf("\n");
    std::printf(
        "(targets: fast1/flt <= 1.3 without hits, seq/fast1 >= 1 with all hits, "
        "all/one >= 0.8 of the processors)\n");
}

// A whole search as a user might enter it: the 2400 to 2483.5 MHz band, LO and IF over 1000 MHz
// each in 1 MHz steps, 5 harmonics of each: 10 x 10 x 1000 x 1000 = 10^8 products.
void programLevelSearch(benchmark::State& state) {
    const SearchParameters p = fixtures::parametersOf({2400, 2483.5f, 1000, 1999, 0, 999, 5, 5, 1});
    measure(state, "program level", p, asTheProgramRunsIt);
}
BENCHMARK(programLevelSearch)->Unit(benchmark::kMillisecond);

// The plan made before every search, which answers whether it ends: on an ordinary search, and
// on one whose IF step only stalls after climbing through two binades (about 1.3 x 10^7 steps).
void planOrdinary(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(sweep::SweepPlan(hitFree).endlessReason());
}
BENCHMARK(planOrdinary)->Unit(benchmark::kMicrosecond);

void planStallingStep(benchmark::State& state) {
    SearchParameters p = hitFree;
    p.ifLower = 0x1p22f;
    p.ifUpper = 0x1p27f;
    p.frequencyStep = 1;
    for (auto _ : state) benchmark::DoNotOptimize(sweep::SweepPlan(p).endlessReason());
}
BENCHMARK(planStallingStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    registerSideBySide();
    registerKernelVariants();
    registerScaling();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printTables();
}
