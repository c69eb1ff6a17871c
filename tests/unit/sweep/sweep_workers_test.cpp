// The fast sweep on worker threads against the reference sweep, on searches small enough to run
// under ThreadSanitizer as well: long rows cut into blocks, full hit buffers, the rows among the
// subnormals and those whose float products would overflow, and the workers' stop at a listing
// that fails.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "core/fatal_error.h"
#include "core/request_sites.h"
#include "sweep/fast_sweep.h"
#include "sweep/hit_recorder.h"
#include "sweep/reference_sweep.h"
#include "sweep/sweep_plan.h"
#include "unit/sweep/sweep_comparison.h"

namespace sweep {
namespace {

using core::FatalError;
using core::Single;
using core::Site;
using testing_support::describe;
using testing_support::expectSameAsSequential;
using testing_support::RecordingBits;

// A long row: hits spread over many vector chunks and a remainder, some in every chunk.
TEST(FastSweep, LongRowsMatchTheSequentialSweep) {
    const SearchParameters p{.rfLower = 1000,
                             .rfUpper = 1300,
                             .loLower = 1000,
                             .loUpper = 1010,
                             .ifLower = -300,
                             .ifUpper = 300,
                             .maxLoHarmonics = 2,
                             .maxIfHarmonics = 1.5,
                             .frequencyStep = 0.37f};
    expectSameAsSequential(p, describe(p));
}

// A listing that fails partway (a write to a full disk, say) ends the sweep with its exception
// while workers are evaluating ahead: exactly the hits before it were listed, and the workers
// are stopped and joined on the way out.
TEST(FastSweep, ListingFailureStopsTheWorkersAndKeepsTheHitsBeforeIt) {
    struct FailingListing : RecordingBits {
        void recordHit(const SweepState& hit) override {
            if (hits.size() == 1000) core::fail(core::ErrorNumber::diskFull, Site::hitLineEnd);
            RecordingBits::recordHit(hit);
        }
    };
    const SearchParameters p{.rfLower = -FLT_MAX,
                             .rfUpper = FLT_MAX,
                             .loLower = 1,
                             .loUpper = 2000,
                             .ifLower = 1,
                             .ifUpper = 1000,
                             .maxLoHarmonics = 1,
                             .maxIfHarmonics = 1,
                             .frequencyStep = 1};
    for (const unsigned workers : {1u, 8u}) {
        FailingListing listing;
        SweepState state;
        try {
            runFastSweep(SweepPlan(p), state, listing,
                         {.workerCount = workers, .rowsPerBlock = 10});
            ADD_FAILURE() << "the sweep returned";
        } catch (const FatalError& error) {
            EXPECT_EQ(error.site, Site::hitLineEnd);
        }
        ASSERT_EQ(listing.hits.size(), 1000u);
        EXPECT_EQ(std::bit_cast<float>(listing.hits.back()[2]), 1000);  // IF of the last hit
    }
}

TEST(FastSweep, SumsAmongTheSubnormalsMatchTheSequentialSweep) {
    const Single smallest = std::numeric_limits<Single>::denorm_min();
    const Single cases[][3] = {
        // LO, IF lower, step
        {smallest, smallest, smallest},
        {3 * smallest, smallest, 2 * smallest},
        {std::ldexp(1.0f, -126), smallest, 5 * smallest},
        {std::ldexp(1.5f, -127), std::ldexp(1.0f, -140), std::ldexp(1.0f, -149)},
        {std::ldexp(1.0f, -100), std::ldexp(-1.0f, -130), std::ldexp(1.0f, -133)},
        {std::ldexp(1.0f, -63), std::ldexp(1.0f, -63), std::ldexp(1.0f, -80)},
    };
    for (const auto& c : cases) {
        // Two LO values where the step moves LO, else one (an upper limit below it).
        const Single loUpper = c[0] + 2 * c[2] > c[0] ? c[0] + 2 * c[2] : -1;
        const SearchParameters p{.rfLower = -FLT_MAX,
                                 .rfUpper = FLT_MAX,
                                 .loLower = c[0],
                                 .loUpper = loUpper,
                                 .ifLower = c[1],
                                 .ifUpper = c[1] + 80 * c[2],
                                 .maxLoHarmonics = 3,
                                 .maxIfHarmonics = 2.5,
                                 .frequencyStep = c[2]};
        expectSameAsSequential(p, "subnormal " + describe(p));
        SearchParameters banded = p;
        banded.rfLower = -std::ldexp(1.0f, -128);
        banded.rfUpper = std::ldexp(1.0f, -128);
        expectSameAsSequential(banded, "subnormal band " + describe(p));
    }
}

// Products of 2^128 and more in magnitude that cancel: -2 * -2^127 + -2 * (2^127 + j * 2^104)
// is -j * 2^105, inside the band, though both products overflow a float. The second row is
// listed too; the third, 2 * 2^127 + 0, overflows.
TEST(FastSweep, RowsWhoseFloatProductsWouldOverflowMatchTheSequentialSweep) {
    const SearchParameters searches[] = {
        {.rfLower = -0x1p110f,
         .rfUpper = 0x1p110f,
         .loLower = -0x1p127f,
         .loUpper = -FLT_MAX,
         .ifLower = 0x1p127f,
         .ifUpper = 0x1.3p127f,
         .maxLoHarmonics = 2,
         .maxIfHarmonics = 2,
         .frequencyStep = 0x1p104f},
        // The float sum of two products below FLT_MAX overflows: 0x1.fp127 + 0x1.fp127.
        {.rfLower = 0x1p127f,
         .rfUpper = FLT_MAX,
         .loLower = -0x1.fp126f,
         .loUpper = -FLT_MAX,
         .ifLower = -0x1.fp127f,
         .ifUpper = -0x1.ep127f,
         .maxLoHarmonics = 2,
         .maxIfHarmonics = 1,
         .frequencyStep = 0x1p120f},
    };
    for (const SearchParameters& p : searches)
        expectSameAsSequential(p, "float overflow " + describe(p));
}

// Lines made by the workers: each hit's line (its five bit patterns, padded by `padding` bytes),
// a row's run at a time, and by recordHit where a hit has none (one RF pattern in `noLineEvery`,
// hashed; 0 for none such).
struct LineListing final : HitRecorder, HitLines {
    LineListing(std::size_t padding, std::uint32_t noLineEvery)
        : padding(padding), noLineEvery(noLineEvery) {}

    bool hasLine(const SweepState& hit) const {
        const std::uint32_t hash = std::bit_cast<std::uint32_t>(hit.rfFrequency) * 2654435761u;
        return noLineEvery == 0 || hash % noLineEvery != 0;
    }
    std::string lineOf(const SweepState& hit) const {
        return testing_support::describe(testing_support::bitsOf(hit)) + std::string(padding, '.') +
               "\n";
    }
    bool appendLine(const SweepState& hit, std::string& text) const override {
        if (!hasLine(hit)) return false;
        text += lineOf(hit);
        return true;
    }
    void recordLines(std::string_view lines, std::uint64_t hitCount) override {
        text += lines;
        linesHits += hitCount;
        if (failAfter && linesHits + hitsOneByOne > *failAfter) {
            core::fail(core::ErrorNumber::diskFull, Site::wholeLinesWrite);
        }
    }
    void recordHit(const SweepState& hit) override {
        text += lineOf(hit);
        ++hitsOneByOne;
    }

    std::size_t padding;
    std::uint32_t noLineEvery;
    std::optional<std::uint64_t> failAfter;
    std::string text;
    std::uint64_t linesHits = 0;
    std::uint64_t hitsOneByOne = 0;
};

// The same text as the reference sweep's hits one by one, in order, from every product evaluated
// and from rows decided from their ends; lines of 200 kB cut blocks off after a few hits, and a
// hit without a line a block at that hit, whose rest the listing lists itself.
TEST(FastSweep, LinesMadeByTheWorkersAreTheHitsInOrder) {
    const SearchParameters p{.rfLower = 1000,
                             .rfUpper = 1300,
                             .loLower = 1000,
                             .loUpper = 1002,
                             .ifLower = -100,
                             .ifUpper = 300,
                             .maxLoHarmonics = 2,
                             .maxIfHarmonics = 1.5,
                             .frequencyStep = 0.37f};
    for (const std::size_t padding : {std::size_t{0}, std::size_t{200'000}}) {
        SearchParameters search = p;
        if (padding > 0) search.rfUpper = 1003;  // some 80 hits of 200 kB
        LineListing expected(padding, 0);
        SweepState state;
        runReferenceSweep(search, state, expected);
        for (const bool decide : {false, true}) {
            const FastSweepOptions options{.workerCount = 3,
                                           .rowsPerBlock = 4,
                                           .blockHitCapacity = 7,
                                           .decideRowsFromEnds = decide};
            const std::string name = std::string(decide ? "rows decided" : "every product") +
                                     ", padding " + std::to_string(padding);
            LineListing listing(padding, 4099);
            FastSweepOptions withLines = options;
            withLines.hitLines = &listing;
            runFastSweep(SweepPlan(search), state, listing, withLines);
            EXPECT_TRUE(listing.text == expected.text) << name;
            EXPECT_EQ(listing.linesHits + listing.hitsOneByOne, expected.hitsOneByOne) << name;
            EXPECT_GT(listing.linesHits, padding ? 0 : expected.hitsOneByOne / 2) << name;
            EXPECT_GT(listing.hitsOneByOne, 0u) << name << ": hits one by one";
        }
    }
}

// A write of lines that fails ends the sweep with its failure, the workers stopped and joined.
TEST(FastSweep, AFailedWriteOfLinesStopsTheWorkers) {
    const SearchParameters p{.rfLower = -FLT_MAX,
                             .rfUpper = FLT_MAX,
                             .loLower = 1,
                             .loUpper = 2000,
                             .ifLower = 1,
                             .ifUpper = 1000,
                             .maxLoHarmonics = 1,
                             .maxIfHarmonics = 1,
                             .frequencyStep = 1};
    LineListing listing(0, 0);
    listing.failAfter = 5000;
    SweepState state;
    try {
        runFastSweep(SweepPlan(p), state, listing,
                     {.workerCount = 8, .rowsPerBlock = 10, .hitLines = &listing});
        ADD_FAILURE() << "the sweep returned";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.site, Site::wholeLinesWrite);
    }
    EXPECT_EQ(listing.linesHits, 6000u) << "rows of 1000 hits, the sixth run failing";
}

}  // namespace
}  // namespace sweep
