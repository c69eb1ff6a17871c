// Whole-process times of the programs, from start to exit, set-up included: spursweep on the
// search of 10^10 products without hits beside spursearch on the same search, its answers and the
// E at the end typed into a pseudo-terminal at its first prompt; spursweep on the wideband plan
// (143,222 hits, 4.2 MB) to a file; and spursweep's scan of the 2.4 GHz plan's IF range, a
// hundred searches of 9 · 10^7 products and about a million hits each. Medians of the
// repetitions asked for (5 unless given), in turn, so that a machine whose speed drifts moves all
// alike; the ratio is the median of the ratios of each pair. Measures and prints; passes or fails
// nothing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/pty_harness.h"

namespace {

using Clock = std::chrono::steady_clock;
using Words = std::vector<std::string>;

const Words hitFree = {"90000", "90001", "1000", "2000", "100", "200", "16", "16", "0.1"};
const Words wideband = {"1000", "1100", "500", "900", "100", "300", "6", "6", "1"};
const Words ifScan = {"2400", "2483.5", "2000",   "2450", "50", "400", "3",
                      "3",    "0.25",   "--vary", "if",   "50", "545", "5"};
constexpr auto longest = std::chrono::minutes(10);

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double spursweepSeconds(const Words& answers, const std::string& folder) {
    e2e::Launch launch;
    launch.program = SPURSWEEP_BINARY;
    launch.arguments = answers;
    launch.arguments.insert(launch.arguments.end(), {"-o", "bench.txt"});
    launch.workingDirectory = folder;
    launch.output = e2e::Stream::pipe;
    launch.errors = e2e::Stream::pipe;
    const Clock::time_point start = Clock::now();
    e2e::PtySession session(launch);
    const auto status = session.waitForExit(longest);
    const double seconds = secondsSince(start);
    if (status != e2e::ExitStatus::ofCode(0)) std::fprintf(stderr, "spursweep failed\n");
    return seconds;
}

double spursearchSeconds(const Words& answers, const std::string& folder) {
    e2e::Launch launch;
    launch.program = SPURSEARCH_BINARY;
    launch.workingDirectory = folder;
    std::string typed;
    for (const std::string& answer : answers) typed += answer + "\r";
    typed += "bench.txt\rE";
    const Clock::time_point start = Clock::now();
    e2e::PtySession session(launch);
    if (!session.waitForScreenContaining("RF lower frequency")) std::fprintf(stderr, "no prompt\n");
    session.type(typed);
    const auto status = session.waitForExit(longest);
    const double seconds = secondsSince(start);
    if (status != e2e::ExitStatus::ofCode(0)) std::fprintf(stderr, "spursearch failed\n");
    return seconds;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::string pattern =
        (std::filesystem::temp_directory_path() / "program_bench.XXXXXX").string();
    const std::string folder = ::mkdtemp(pattern.data());
    std::vector<double> sweepHitFree, searchHitFree, ratios, sweepWideband, scan;
    for (int i = 0; i < repetitions; ++i) {
        sweepHitFree.push_back(spursweepSeconds(hitFree, folder));
        searchHitFree.push_back(spursearchSeconds(hitFree, folder));
        ratios.push_back(sweepHitFree.back() / searchHitFree.back());
        sweepWideband.push_back(spursweepSeconds(wideband, folder));
        scan.push_back(spursweepSeconds(ifScan, folder));
    }
    std::filesystem::remove_all(folder);
    std::printf("whole process, median of %d, seconds\n", repetitions);
    std::printf("10^10 products, no hits: spursweep %.3f, spursearch %.3f, ratio %.2f\n",
                median(sweepHitFree), median(searchHitFree), median(ratios));
    std::printf("wideband plan, 143,222 hits to a file: spursweep %.3f\n", median(sweepWideband));
    std::printf("IF scan of the 2.4 GHz plan, 100 searches: spursweep %.3f\n", median(scan));
}
