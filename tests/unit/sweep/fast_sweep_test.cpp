// The fast sweep against the reference one, hit for hit and bit for bit, fault for fault and in
// the state it leaves: seeded random searches over many binades, and searches built on the
// rounding hazards (sums on and next to midpoints between Singles, at the overflow threshold) and
// on the float gate's (sums within its bound of either band edge, harmonics near 2^24), with
// every kernel variant this processor runs, one worker and many; and the kernel alone on rows.
// The searches on workers that ThreadSanitizer runs as well are in sweep_workers_test.cpp.
#include "sweep/fast_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "sweep/reference_sweep.h"
#include "sweep/row_decision.h"
#include "sweep/sweep.h"
#include "sweep/sweep_arithmetic.h"
#include "sweep/sweep_kernel.h"
#include "sweep/sweep_plan.h"
#include "unit/sweep/sweep_comparison.h"

namespace sweep {
namespace {

using core::FatalError;
using core::Single;
using core::Site;
using testing_support::describe;
using testing_support::expectSameAsSequential;

// A search of at most 6 x 6 harmonic passes of 12 LO and 150 IF values, everything scaled into
// one binade range, from the subnormals to the overflow threshold, with a band around one of its
// products (or holding all, or none).
std::optional<SearchParameters> randomSearch(std::mt19937& rng) {
    const auto pick = [&](auto const& choices) {
        return choices[std::uniform_int_distribution<std::size_t>(0, std::size(choices) - 1)(rng)];
    };
    const auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(rng);
    };
    static constexpr int scales[] = {-149, -140, -130, -126, -100, -24, 0,   0,  0,
                                     0,    0,    10,   100,  120,  122, 124, 125};
    static constexpr float steps[] = {1, 0.5f, 0.1f, 0.3f, 0.25f, 1 / 3.0f, 2, 7, 0.01f};
    static constexpr float counts[] = {0.5f, 1, 1.5f, 2, 2.5f, 3};
    const double unit = std::ldexp(1.0, pick(scales));
    const double step = double(pick(steps)) * unit;
    const auto frequencyRange = [&](int mostValues, Single& lower, Single& upper) {
        lower = static_cast<Single>(between(-2000, 2000) * double(pick(steps)) * unit);
        const int values = between(1, mostValues);
        upper = static_cast<Single>(double(lower) + (values - 1) * step + step / 3);
        if (between(0, 9) == 0) upper = static_cast<Single>(double(lower) - step);
    };
    SearchParameters p{.rfLower = -FLT_MAX, .rfUpper = FLT_MAX};
    p.frequencyStep = static_cast<Single>(step);
    frequencyRange(12, p.loLower, p.loUpper);
    frequencyRange(150, p.ifLower, p.ifUpper);
    p.maxLoHarmonics = pick(counts);
    p.maxIfHarmonics = pick(counts);
    const double centre = double(p.loLower) * between(-3, 2) + double(p.ifUpper) * between(-3, 2);
    const double width = std::ldexp(double(between(1, 1000)), between(-10, 10)) * unit;
    switch (between(0, 9)) {
        case 0: break;  // everything
        case 1:         // none: the lower edge above the upper
            p.rfLower = static_cast<Single>(centre + width);
            p.rfUpper = static_cast<Single>(centre);
            break;
        default:
            p.rfLower = static_cast<Single>(centre - width);
            p.rfUpper = static_cast<Single>(centre + width);
    }
    for (const Single value :
         {p.rfLower, p.rfUpper, p.loLower, p.loUpper, p.ifLower, p.ifUpper, p.frequencyStep}) {
        if (!std::isfinite(value)) return std::nullopt;
    }
    if (!(p.frequencyStep > 0) || SweepPlan(p).endlessReason()) return std::nullopt;
    return p;
}

TEST(FastSweep, SeededRandomSearchesMatchTheSequentialSweep) {
    std::mt19937 rng(20240611);
    int searches = 0;
    while (searches < 250) {
        const std::optional<SearchParameters> p = randomSearch(rng);
        if (!p) continue;
        ++searches;
        expectSameAsSequential(*p,
                               "random search " + std::to_string(searches) + ": " + describe(*p));
        if (HasFailure()) return;
    }
}

// 3 * (1 + k * 2^-23) * 2^j for odd k is a midpoint between two Singles of binade j + 1. Adding
// M * t * 2^(j + 1 - d) for M from -2 to 1 and t from 1 to 16 lands on it and beside it by
// amounts that double precision loses (d > 53) or keeps; N from -4 to 3 takes the sign both ways.
// One LO value (its upper limit lies below it), so the tiny step leaves the LO loop at once.
TEST(FastSweep, SumsOnAndBesideMidpointsBetweenSinglesMatchTheSequentialSweep) {
    std::mt19937 rng(7);
    const int binades[] = {-70, -23, -1, 0, 1, 22, 60, 100, 124};
    const int depths[] = {30, 48, 51, 52, 53, 54, 55, 58, 62, 64, 66, 75};
    for (const int j : binades) {
        for (const int d : depths) {
            const int k = 2 * std::uniform_int_distribution<int>(0, (1 << 21) - 1)(rng) + 1;
            const Single lo = std::ldexp(1.0f + std::ldexp(float(k), -23), j);
            const Single tiny = std::ldexp(1.0f, j + 1 - d);
            const Single below = std::nextafter(3 * lo, -FLT_MAX);  // 3 * lo rounds up: even
            for (const bool negative : {false, true}) {
                SearchParameters p{.rfLower = -FLT_MAX,
                                   .rfUpper = FLT_MAX,
                                   .loLower = negative ? -lo : lo,
                                   .loUpper = negative ? -FLT_MAX : 0,
                                   .ifLower = tiny,
                                   .ifUpper = 16 * tiny,
                                   .maxLoHarmonics = 4,
                                   .maxIfHarmonics = 2,
                                   .frequencyStep = tiny};
                const std::string name = "midpoint 3 * " + describe(p);
                expectSameAsSequential(p, name);
                // A band whose edges are the two Singles around the midpoint: which side a sum
                // rounds to decides whether it is listed.
                p.rfLower = negative ? -std::nextafter(3 * lo, FLT_MAX) : below;
                p.rfUpper = negative ? -below : std::nextafter(3 * lo, FLT_MAX);
                expectSameAsSequential(p, name + " in a narrow band");
                if (HasFailure()) return;
            }
        }
    }
}

// FLT_MAX + 2^103 is the overflow threshold (the midpoint to 2^128; ties go to the even 2^128).
// IF from 2^102 in steps of 2^100 reaches it at the fifth value: the rows list four hits at
// -FLT_MAX before the product that overflows.
TEST(FastSweep, SumsAtTheOverflowThresholdMatchTheSequentialSweep) {
    const SearchParameters searches[] = {
        {.rfLower = -FLT_MAX,
         .rfUpper = FLT_MAX,
         .loLower = FLT_MAX,
         .loUpper = 0,
         .ifLower = 0x1p102f,
         .ifUpper = 0x1p104f,
         .maxLoHarmonics = 1,
         .maxIfHarmonics = 1,
         .frequencyStep = 0x1p100f},
        {.rfLower = -FLT_MAX,
         .rfUpper = FLT_MAX,
         .loLower = FLT_MAX,
         .loUpper = 0,
         .ifLower = 0x1p102f,
         .ifUpper = 0x1p105f,
         .maxLoHarmonics = 1,
         .maxIfHarmonics = 0.5,
         .frequencyStep = 0x1p100f},
        {.rfLower = -FLT_MAX,
         .rfUpper = FLT_MAX,
         .loLower = std::nextafter(FLT_MAX, 0.0f),
         .loUpper = 0,
         .ifLower = 0x1.8p102f,
         .ifUpper = 0x1p105f,
         .maxLoHarmonics = 1,
         .maxIfHarmonics = 2,
         .frequencyStep = 0x1p99f},
        // IF steps over the threshold without landing on it: FLT_MAX + 1.5 * 2^102 rounds back to
        // FLT_MAX, FLT_MAX + 2.5 * 2^102 overflows.
        {.rfLower = -FLT_MAX,
         .rfUpper = FLT_MAX,
         .loLower = FLT_MAX,
         .loUpper = 0,
         .ifLower = 0x1.8p102f,
         .ifUpper = 0x1p105f,
         .maxLoHarmonics = 1,
         .maxIfHarmonics = 1,
         .frequencyStep = 0x1p102f},
        // The band holds nothing but the largest Singles.
        {.rfLower = std::nextafter(FLT_MAX, 0.0f),
         .rfUpper = FLT_MAX,
         .loLower = 0x1p126f,
         .loUpper = 0,
         .ifLower = 0x1p125f,
         .ifUpper = 0x1p127f,
         .maxLoHarmonics = 3,
         .maxIfHarmonics = 2,
         .frequencyStep = 0x1p103f},
        // The LO step overflows after the first pass, the IF step after the first row.
        {.rfLower = -FLT_MAX,
         .rfUpper = FLT_MAX,
         .loLower = 0x1p127f,
         .loUpper = FLT_MAX,
         .ifLower = 1,
         .ifUpper = 0,
         .maxLoHarmonics = 2,
         .maxIfHarmonics = 2,
         .frequencyStep = 0x1p127f},
        {.rfLower = -FLT_MAX,
         .rfUpper = FLT_MAX,
         .loLower = 1,
         .loUpper = 0,
         .ifLower = 0x1.8p127f,
         .ifUpper = FLT_MAX,
         .maxLoHarmonics = 2,
         .maxIfHarmonics = 0.5,
         .frequencyStep = 0x1p125f},
        // Large products in every row, the last pass overflowing.
        {.rfLower = -FLT_MAX,
         .rfUpper = FLT_MAX,
         .loLower = 0x1p125f,
         .loUpper = 0x1.4p125f,
         .ifLower = -0x1p124f,
         .ifUpper = 0x1p124f,
         .maxLoHarmonics = 4,
         .maxIfHarmonics = 2,
         .frequencyStep = 0x1p121f},
    };
    for (const SearchParameters& p : searches)
        expectSameAsSequential(p, "threshold " + describe(p));
}

// The float gate's own hazards. For LO = (m + 4i) * 2^-24 with m = 11184814 (LO just above 2/3),
// 3 * LO lies halfway between two Singles just above 2: it rounds down for even i and up for odd
// i, by 2^-23 = 2^-24 * 3 * LO, the most a rounding may err. The same holds for 3 * IF, so
// N = 3 and M = -3 give a float sum a + p of x - 2^-22 or x + 2^-22 (i - j odd), all the error
// the bound B = 2^-24 * (A + P) allows, while x = 12 (i - j) 2^-24 is exact. Bands with one edge
// just beside such an x, below or above it, at binades from the subnormal sums to the overflow
// threshold and of both signs, lose hits if the margin is any narrower; A + P reaches 2^126 at
// the binade 2^124, where rows leave the float gate. Reversed bands there list nothing.
TEST(FastSweep, SumsWithinTheFloatBoundOfEitherBandEdgeMatchTheSequentialSweep) {
    const int binades[] = {-125, -60, 0, 40, 123, 124, 125};
    const int differences[] = {-3, -1, 0, 1, 3, 7};  // i - j, in units of 12 * 2^-24
    for (const int binade : binades) {
        const auto scaled = [&](double units) {
            return static_cast<Single>(std::ldexp(units, binade - 24));
        };
        const Single first = scaled(11184814), last = scaled(11184814 + 28);
        for (const bool negative : {false, true}) {
            SearchParameters p{.rfLower = -FLT_MAX,
                               .rfUpper = FLT_MAX,
                               .loLower = negative ? -last : first,
                               .loUpper = negative ? -first : last,
                               .ifLower = negative ? -last : first,
                               .ifUpper = negative ? -first : last,
                               .maxLoHarmonics = 4,
                               .maxIfHarmonics = 3,
                               .frequencyStep = scaled(4)};
            const Single width = scaled(1 << 20);
            for (const int difference : differences) {
                const Single x = scaled(12 * (negative ? -difference : difference));
                p.rfLower = std::nextafter(x, -FLT_MAX);
                p.rfUpper = x + width;
                expectSameAsSequential(p, "lower edge below " + describe(p));
                p.rfLower = x - width;
                p.rfUpper = std::nextafter(x, FLT_MAX);
                expectSameAsSequential(p, "upper edge above " + describe(p));
                p.rfLower = std::nextafter(x, FLT_MAX);
                p.rfUpper = std::nextafter(x, -FLT_MAX);
                expectSameAsSequential(p, "reversed band " + describe(p));
                if (HasFailure()) return;
            }
        }
    }
}

// The kernel on single rows with any Singles as harmonics (the sweep only meets half multiples),
// against each product evaluated in extended precision: hits, where it stops, a full buffer.
struct KernelCase {
    std::string name;
    Single loFrequency, loHarmonic, ifHarmonic, rfLower, rfUpper;
    std::vector<Single> ifFrequencies;
};

std::vector<Single> multiples(Single unit, int first, int last) {
    std::vector<Single> values;
    for (int k = first; k <= last; ++k) values.push_back(Single(k) * unit);
    return values;
}

std::vector<KernelCase> kernelCases() {
    const Single smallest = std::numeric_limits<Single>::denorm_min();
    // 0.5 * (2j + 1) * 2^-149 is a midpoint between subnormals; 2^-40 * 2^-149 beside it is lost
    // to a double, kept by a 64-bit significand.
    const Single oddSubnormal = 1234567 * smallest;
    return {
        {"a subnormal midpoint and a nudge below a double's reach", oddSubnormal, 0.5f,
         std::ldexp(1.0f, -40), -1, 1, multiples(smallest, -3, 3)},
        {"the same, the nudge from an IF harmonic of -2^-40", oddSubnormal, 0.5f,
         -std::ldexp(1.0f, -40), -1, 1, multiples(smallest, 1, 70)},
        {"3 * (1 + 2^-23) and sums 2^-60 apart", 1 + std::ldexp(1.0f, -23), 3, -1, 0, 4,
         multiples(std::ldexp(1.0f, -60), -80, 80)},
        {"zeros: -0 + -0, +0 + -0, a - a", -0.0f, 1, 1, -1, 1, {-0.0f, 0.0f, -0.0f, 1.0f, 0.0f}},
        {"a constant row of zeros of both signs", -0.0f, 1, 0, -1, 1, {-2, -1, -0.0f, 0.0f, 1, 2}},
        {"-1 * 7 + IF, crossing 0 with a zero sum", 7, -1, 1, -1, 1, multiples(0.125f, 40, 72)},
        {"over the threshold without a midpoint, after hits", FLT_MAX, 1, 1, 1e38f, FLT_MAX,
         multiples(std::ldexp(1.0f, 100), 1, 100)},
        {"towards minus the threshold", 0x1p127f, -1, -3, -FLT_MAX, 0,
         multiples(std::ldexp(1.0f, 124), 1, 100)},
        {"harmonics of 24 bits, a row of 300", 1234.5677f, 2.7182817f, -3.1415927f, 1000, 2000,
         multiples(0.37f, 1, 300)},
    };
}

// The Single of a mixing product from the x87 unit where there is one, the hardware truth;
// elsewhere from the exact path, which the arithmetic tests check.
Single storedProduct(Single lo, Single n, Single ifFrequency, Single m) {
#if defined(__x86_64__)
    return static_cast<Single>(static_cast<long double>(lo) * n +
                               static_cast<long double>(ifFrequency) * m);
#else
    return mixingProduct(lo, n, ifFrequency, m);
#endif
}

RowScan exactScan(const KernelCase& c, std::size_t capacity, std::vector<RowHit>& hits) {
    for (std::size_t i = 0; i < c.ifFrequencies.size(); ++i) {
        const Single rf =
            storedProduct(c.loFrequency, c.loHarmonic, c.ifFrequencies[i], c.ifHarmonic);
        if (!std::isfinite(rf)) return {hits.size(), i, RowStop::overflow};
        if (!(c.rfLower < rf && c.rfUpper > rf)) continue;
        if (hits.size() == capacity) return {hits.size(), i, RowStop::full};
        hits.push_back({static_cast<std::uint32_t>(i), rf});
    }
    return {hits.size(), c.ifFrequencies.size(), RowStop::end};
}

bool runsOneWay(const std::vector<Single>& values) {
    return std::is_sorted(values.begin(), values.end()) ||
           std::is_sorted(values.rbegin(), values.rend());
}

// Every kernel variant this processor runs on each case, and the row decided from its ends, with
// room for all hits and for 3.
void expectExactHitsOfEachRow(const std::vector<KernelCase>& cases) {
    std::vector<KernelVariant> variants(kernelVariants().begin(), kernelVariants().end());
    variants.push_back({"row decided from its ends", decideRow, true, nullptr});
    for (const KernelVariant& variant : variants) {
        if (!variant.runsHere) {
            std::printf("kernel %s: this processor lacks it, not run\n", variant.name);
            continue;
        }
        for (const KernelCase& c : cases) {
            // The decision's premise: the IF values of a row run one way, as a plan's do.
            if (variant.kernel == decideRow && !runsOneWay(c.ifFrequencies)) continue;
            for (const std::size_t capacity : {std::size_t{1000}, std::size_t{3}}) {
                SCOPED_TRACE(testing::Message()
                             << variant.name << ", " << c.name << ", room for " << capacity);
                std::vector<RowHit> expectedHits;
                const RowScan expected = exactScan(c, capacity, expectedHits);
                std::vector<RowHit> hits(capacity);
                const RowRequest row{c.ifFrequencies.data(),
                                     0,
                                     c.ifFrequencies.size(),
                                     c.loFrequency,
                                     c.loHarmonic,
                                     c.ifHarmonic,
                                     c.rfLower,
                                     c.rfUpper};
                const RowScan actual = variant.kernel(row, hits.data(), capacity);
                EXPECT_EQ(actual.stop, expected.stop);
                EXPECT_EQ(actual.stopIndex, expected.stopIndex);
                ASSERT_EQ(actual.hitCount, expected.hitCount);
                for (std::size_t k = 0; k < actual.hitCount; ++k) {
                    EXPECT_EQ(hits[k].ifIndex, expectedHits[k].ifIndex) << "hit " << k;
                    EXPECT_EQ(std::bit_cast<std::uint32_t>(hits[k].rfFrequency),
                              std::bit_cast<std::uint32_t>(expectedHits[k].rfFrequency))
                        << "hit " << k;
                }
                if (testing::Test::HasFailure()) return;
            }
        }
    }
}

TEST(SweepKernel, EveryVariantHereGivesTheExactHitsOfARow) {
    expectExactHitsOfEachRow(kernelCases());
}

// The variants the test command found in the processor's own flags (SPURSEARCH_KERNELS, names
// between spaces) all run here. The tests skip a variant the dispatch says the processor lacks, so
// a dispatch that misses one, or a system that hides the instruction set from the program (an
// emulator, wine), would leave that variant untested and every test passing.
TEST(SweepKernel, EveryVariantTheProcessorHasRunsHere) {
    const char* expected = std::getenv("SPURSEARCH_KERNELS");
    if (expected == nullptr) GTEST_SKIP() << "SPURSEARCH_KERNELS is not set";
    const std::span<const KernelVariant> variants = kernelVariants();
    std::istringstream names(expected);
    for (std::string name; names >> name;) {
        const auto variant = std::find_if(variants.begin(), variants.end(),
                                          [&](const KernelVariant& v) { return name == v.name; });
        ASSERT_NE(variant, variants.end()) << name << ": no such variant in this build";
        EXPECT_TRUE(variant->runsHere) << name << ": the processor has it, the dispatch skips it";
    }
}

// Harmonics near 2^24 make the float bound B wide (hundreds of MHz at LO 1000 MHz): rows whose
// band has an edge just beside one product after another, below and above it, in a band 16 B
// wide, so the float gate is taken and its margin decides.
TEST(SweepKernel, RowsWithHarmonicsNear2To24KeepTheHitsBesideEitherBandEdge) {
    struct Row {
        Single loFrequency, loHarmonic, ifHarmonic, ifFirst, ifStep;
    };
    const Row rows[] = {
        {1000.25f, 16777215, -16777215, 1000, 0.0625f},
        {999.9f, 16777213, -16777216, 999.5f, 0.03125f},
        {0.7f, 16777215, 3, -3000, 1},
        {1234.5677f, 3, -16777215.5f, 0.0002f, 0.0000152587890625f},
        {-1500.3f, 16777216, 16777216, 1500.25f, 0.0078125f},
    };
    std::vector<KernelCase> cases;
    for (const Row& r : rows) {
        KernelCase base{"", r.loFrequency, r.loHarmonic, r.ifHarmonic, 0, 0, {}};
        for (int k = 0; k < 40; ++k) base.ifFrequencies.push_back(r.ifFirst + Single(k) * r.ifStep);
        const double largest = std::fabs(double(r.loFrequency) * r.loHarmonic) +
                               std::fabs(double(base.ifFrequencies.back()) * r.ifHarmonic);
        const auto width = static_cast<Single>(std::ldexp(largest, -20));
        for (const Single ifFrequency : base.ifFrequencies) {
            const Single rf = storedProduct(r.loFrequency, r.loHarmonic, ifFrequency, r.ifHarmonic);
            KernelCase below = base, above = base;
            below.rfLower = std::nextafter(rf, -FLT_MAX);
            below.rfUpper = rf + width;
            above.rfLower = rf - width;
            above.rfUpper = std::nextafter(rf, FLT_MAX);
            below.name = "a product just above the lower edge";
            above.name = "a product just below the upper edge";
            cases.push_back(below);
            cases.push_back(above);
        }
    }
    expectExactHitsOfEachRow(cases);
}

// The pass kernel of every variant this processor runs on runs of rows of one pass, against each
// product evaluated in extended precision: every row it passes over holds no hit and no overflow,
// and all variants stop at the same row (their float sums and tests are the same).
struct PassCase {
    std::string name;
    Single loHarmonic, ifHarmonic, rfLower, rfUpper;
    std::vector<Single> loFrequencies, ifFrequencies;
    bool passedOverWhole;  // the band lies far from every product: no row is let through
};

// The first row of the case from `loBegin` on with a hit or an overflow, or the number of rows.
std::size_t firstRowWithAHit(const PassCase& c, std::size_t loBegin) {
    for (std::size_t row = loBegin; row < c.loFrequencies.size(); ++row) {
        const KernelCase rowCase{
            c.name,    c.loFrequencies[row], c.loHarmonic, c.ifHarmonic, c.rfLower,
            c.rfUpper, c.ifFrequencies};
        std::vector<RowHit> hits;
        const RowScan scan = exactScan(rowCase, 1, hits);
        if (scan.hitCount > 0 || scan.stop != RowStop::end) return row;
    }
    return c.loFrequencies.size();
}

void expectPassKernelsPassOverHitFreeRowsOnly(const std::vector<PassCase>& cases) {
    std::vector<float> ifTerms(mostPassIfValues);
    for (const PassCase& c : cases) {
        std::optional<std::size_t> agreed;
        for (const KernelVariant& variant : kernelVariants()) {
            if (!variant.runsHere) continue;
            for (std::size_t loBegin = 0; loBegin < c.loFrequencies.size(); loBegin += 7) {
                SCOPED_TRACE(testing::Message()
                             << variant.name << ", " << c.name << ", from row " << loBegin);
                const PassRows rows{c.ifFrequencies.data(),
                                    c.ifFrequencies.size(),
                                    c.loFrequencies.data(),
                                    loBegin,
                                    c.loFrequencies.size(),
                                    c.loHarmonic,
                                    c.ifHarmonic,
                                    c.rfLower,
                                    c.rfUpper};
                const std::optional<PassGate> gate = passGate(rows, ifTerms.data());
                ASSERT_TRUE(gate.has_value()) << "the case is meant to take the pass gate";
                const std::size_t open = variant.passKernel(*gate, loBegin, rows.loEnd);
                EXPECT_LE(open, firstRowWithAHit(c, loBegin)) << "a row with a hit passed over";
                if (c.passedOverWhole) {
                    EXPECT_EQ(open, rows.loEnd);
                }
                if (loBegin == 0) {
                    if (!agreed) agreed = open;
                    EXPECT_EQ(open, *agreed) << "the variants disagree";
                }
            }
            if (testing::Test::HasFailure()) return;
        }
    }
}

std::vector<Single> steps(Single first, Single step, int count) {
    std::vector<Single> values;
    for (Single value = first; int(values.size()) < count; value += step) values.push_back(value);
    return values;
}

// LO values over several binades, so that the bound of the rows with the largest N·LO is far
// wider than that of the first: bands with an edge just beside a product of the last row, or of
// the first, below and above it, and a band beside no product.
TEST(SweepKernel, EveryPassKernelHerePassesOverHitFreeRowsOnly) {
    std::vector<Single> los;
    for (Single lo = 0.001f; lo < 3000; lo *= 1.37f) los.push_back(lo);
    std::vector<Single> negativeLos;
    for (auto lo = los.rbegin(); lo != los.rend(); ++lo) negativeLos.push_back(-*lo);
    std::vector<PassCase> cases = {
        {"16 LO + 16 IF far below the band", 16, 16, 90000, 90001, steps(1000, 0.5f, 300),
         steps(100, 0.03125f, 3300), true},
        {"-16 LO - 15.5 IF far above the band", -16, -15.5f, 90000, 90001, steps(1000, 0.5f, 300),
         steps(100, 0.1f, 1000), true},
    };
    struct Pass {
        Single loHarmonic, ifHarmonic;
        const std::vector<Single>* los;
        std::vector<Single> ifs;
    };
    const Pass passes[] = {
        {16777215, -16777215, &los, steps(1000, 0.0625f, 40)},
        {3, -16777215.5f, &negativeLos, steps(0.0002f, 0.0000152587890625f, 40)},
        {-16777216, 16777216, &los, steps(-1500.25f, 0.0078125f, 70)},
        {16, 16, &los, steps(100, 0.03f, 3334)},
    };
    for (const Pass& pass : passes) {
        const double largest =
            std::fabs(double(std::max(std::fabs(pass.los->front()), std::fabs(pass.los->back()))) *
                      pass.loHarmonic) +
            std::fabs(double(pass.ifs.back()) * pass.ifHarmonic);
        const auto width = static_cast<Single>(std::ldexp(largest, -20));
        for (const Single lo : {pass.los->front(), pass.los->back()}) {
            for (std::size_t k = 0; k < pass.ifs.size(); k += pass.ifs.size() / 20 + 1) {
                const Single rf = storedProduct(lo, pass.loHarmonic, pass.ifs[k], pass.ifHarmonic);
                PassCase c{"", pass.loHarmonic, pass.ifHarmonic, 0, 0, *pass.los, pass.ifs, false};
                c.name = "a product just above the lower edge";
                c.rfLower = std::nextafter(rf, -FLT_MAX);
                c.rfUpper = rf + width;
                cases.push_back(c);
                c.name = "a product just below the upper edge";
                c.rfLower = rf - width;
                c.rfUpper = std::nextafter(rf, FLT_MAX);
                cases.push_back(c);
            }
        }
    }
    // 3 * LO halfway between two Singles just above 2 for LO = (11184814 + 4i) 2^-24 with i odd
    // (SumsWithinTheFloatBoundOfEitherBandEdge...): each row's one float sum lies 2^-22 above
    // its exact x, all the bound of the last rows allows, and 24 * 2^-24 from the next row's. A
    // band from just below x up to just above it, after two rows of a tiny N·LO, keeps its hit
    // only if the bound is the last rows' own.
    const auto scaled = [](double units) { return static_cast<Single>(std::ldexp(units, -24)); };
    std::vector<Single> halfwayLos = {scaled(4), scaled(8)};
    for (int k = 0; k < 8; ++k) halfwayLos.push_back(scaled(11184814 + 4 * (2 * k + 1)));
    for (int k = 0; k < 8; ++k) {
        const Single x = scaled(12 * (2 * k + 1));
        cases.push_back({"a sum 2^-22 above its exact value, just inside the upper edge",
                         3,
                         -3,
                         x - scaled(10),
                         std::nextafter(x, 1.0f),
                         halfwayLos,
                         {scaled(11184814)},
                         false});
    }
    expectPassKernelsPassOverHitFreeRowsOnly(cases);
}

}  // namespace
}  // namespace sweep
