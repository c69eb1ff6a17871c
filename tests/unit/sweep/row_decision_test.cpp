// Rows decided from their ends against every product evaluated: seeded random searches built to
// meet the decision's edges (bands straddling, touching and missing rows and whole passes, half
// harmonics, ranges below and across 0, products that overflow partway), and the fixtures' plans,
// hit for hit and bit for bit, fault for fault and in the state each leaves, with blocks and hit
// buffers small enough that rows, passes, blocks and full buffers meet at every turn.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "fixtures/results_fixture.h"
#include "sweep/fast_sweep.h"
#include "sweep/reference_sweep.h"
#include "sweep/sweep_arithmetic.h"
#include "sweep/sweep_plan.h"
#include "unit/sweep/sweep_comparison.h"

namespace sweep {
namespace {

using core::Single;
using testing_support::describe;
using testing_support::firstDifference;
using testing_support::Outcome;
using testing_support::outcomeOf;

struct DecisionVariant {
    const char* name;
    FastSweepOptions options;
};

const DecisionVariant decisionVariants[] = {
    {"as spursweep runs it", {.decideRowsFromEnds = true}},
    {"1-row blocks, 1 hit a block",
     {.workerCount = 0, .rowsPerBlock = 1, .blockHitCapacity = 1, .decideRowsFromEnds = true}},
    {"7-row blocks, 5 hits a block",
     {.workerCount = 0, .rowsPerBlock = 7, .blockHitCapacity = 5, .decideRowsFromEnds = true}},
    {"2 workers, 3-row blocks, 2 hits a block",
     {.workerCount = 2, .rowsPerBlock = 3, .blockHitCapacity = 2, .decideRowsFromEnds = true}},
};

Outcome fastOutcome(const SearchParameters& p, const FastSweepOptions& options) {
    return outcomeOf(
        p, [&](const SearchParameters& parameters, SweepState& state, HitRecorder& listing) {
            runFastSweep(SweepPlan(parameters), state, listing, options);
        });
}

// Every decision variant against the full evaluation of every product, and against the reference
// sweep where `withReference`.
void expectSameAsEveryProduct(const SearchParameters& p, const std::string& name,
                              bool withReference) {
    ASSERT_FALSE(SweepPlan(p).endlessReason().has_value()) << name;
    ASSERT_FALSE(SweepPlan(p).leftToReferenceSweep()) << name;
    const Outcome expected = fastOutcome(p, {.workerCount = 0});
    if (withReference) {
        ASSERT_EQ(firstDifference(outcomeOf(p, runReferenceSweep), expected), "") << name;
    }
    for (const DecisionVariant& variant : decisionVariants) {
        EXPECT_EQ(firstDifference(expected, fastOutcome(p, variant.options)), "")
            << name << ", " << variant.name;
    }
}

// A random search on a grid of `unit`, so that products land on band edges: at most 4 x 4 passes
// (half harmonics among them) of up to 20 LO and 40 IF values from either side of 0, and a band
// placed by one of its own products: touching it from either side, straddling it, a single
// Single wide, reversed, around 0 or beyond every product. Units near 2^124 make the last passes
// overflow partway; units among the subnormals, sums of either sign of zero.
std::optional<SearchParameters> randomSearch(std::mt19937& rng) {
    const auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(rng);
    };
    const auto pick = [&](auto const& choices) {
        return choices[static_cast<std::size_t>(between(0, int(std::size(choices)) - 1))];
    };
    static constexpr int scales[] = {-149, -147, -130, -20, 0, 0, 0, 0, 8, 100, 122, 123, 124};
    static constexpr float steps[] = {1, 0.5f, 0.25f, 3, 0.1f};
    static constexpr float counts[] = {0.5f, 1, 1.5f, 2, 2.5f, 1, 2};
    const double unit = std::ldexp(1.0, pick(scales));
    const double step = double(pick(steps)) * unit;
    const auto frequencyRange = [&](int mostValues, Single& lower, Single& upper) {
        lower = static_cast<Single>(between(-30, 30) * unit);
        if (between(0, 7) == 0) lower = between(0, 1) ? 0.0f : -0.0f;
        const int values = between(1, mostValues);
        upper = static_cast<Single>(double(lower) + (values - 1) * step + step / 3);
    };
    SearchParameters p;
    p.frequencyStep = static_cast<Single>(step);
    frequencyRange(20, p.loLower, p.loUpper);
    frequencyRange(40, p.ifLower, p.ifUpper);
    p.maxLoHarmonics = pick(counts);
    p.maxIfHarmonics = pick(counts);
    // A product of the search: N, M, LO and IF on their grids.
    const auto harmonic = [&](Single maxHarmonics) {
        return -maxHarmonics + static_cast<Single>(between(0, int(2 * maxHarmonics) - 1));
    };
    const Single n = harmonic(p.maxLoHarmonics), m = harmonic(p.maxIfHarmonics);
    const Single lo = static_cast<Single>(double(p.loLower) + between(0, 19) * step);
    const Single ifFrequency = static_cast<Single>(double(p.ifLower) + between(0, 39) * step);
    const Single rf = mixingProduct(lo, n, ifFrequency, m);
    const Single width = static_cast<Single>(between(1, 40) * step);
    switch (between(0, 8)) {
        case 0: p.rfLower = rf, p.rfUpper = rf + width; break;          // touching from below
        case 1: p.rfLower = rf - width, p.rfUpper = rf; break;          // touching from above
        case 2: p.rfLower = rf - width, p.rfUpper = rf + width; break;  // straddling
        case 3:                                                         // the one Single
            p.rfLower = std::nextafter(rf, -FLT_MAX), p.rfUpper = std::nextafter(rf, FLT_MAX);
            break;
        case 4: p.rfLower = rf + width, p.rfUpper = rf - width; break;  // reversed
        case 5: p.rfLower = -width, p.rfUpper = width; break;           // around 0
        case 6: p.rfLower = 0, p.rfUpper = width; break;
        case 7: p.rfLower = FLT_MAX / 2, p.rfUpper = FLT_MAX; break;  // above most products
        default: p.rfLower = -FLT_MAX, p.rfUpper = FLT_MAX;           // every finite product
    }
    for (const Single value :
         {p.rfLower, p.rfUpper, p.loLower, p.loUpper, p.ifLower, p.ifUpper, p.frequencyStep}) {
        if (!std::isfinite(value)) return std::nullopt;
    }
    const SweepPlan plan(p);
    if (plan.endlessReason() || plan.leftToReferenceSweep()) return std::nullopt;
    return p;
}

TEST(RowDecision, SeededRandomSearchesMatchEveryProductEvaluated) {
    std::mt19937 rng(20270104);
    int searches = 0, overflowing = 0, withHits = 0;
    while (searches < 3000) {
        const std::optional<SearchParameters> p = randomSearch(rng);
        if (!p) continue;
        ++searches;
        const Outcome full = fastOutcome(*p, {.workerCount = 0});
        overflowing += full.fault.has_value();
        withHits += !full.hits.empty();
        expectSameAsEveryProduct(*p,
                                 "random search " + std::to_string(searches) + ": " + describe(*p),
                                 searches % 10 == 0);
        if (HasFailure()) return;
    }
    // The generator meets what it is for: searches that overflow partway, and hits.
    EXPECT_GT(overflowing, searches / 20);
    EXPECT_GT(withHits, searches / 2);
}

// The fixtures' plans (the wideband converter, the 65 families, the low-IF transmitter, the fixed
// LO), and each with a band that touches its lowest products or misses every row.
TEST(RowDecision, TheFixturesPlansMatchEveryProductEvaluated) {
    for (const fixtures::Plan& plan : {fixtures::widebandPlan, fixtures::sixtyFiveFamiliesPlan,
                                       fixtures::lowIfPlan, fixtures::fixedLoPlan}) {
        SearchParameters p = fixtures::parametersOf(plan);
        expectSameAsEveryProduct(p, describe(p), false);
        p.rfLower = p.loLower + p.ifLower;  // the wanted's lowest product on the edge
        expectSameAsEveryProduct(p, "touching " + describe(p), false);
        p.rfLower = 1e30f;
        p.rfUpper = 2e30f;
        expectSameAsEveryProduct(p, "none " + describe(p), false);
    }
}

}  // namespace
}  // namespace sweep
