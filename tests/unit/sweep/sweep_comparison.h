// The fast sweep compared with the reference sweep: every variant of the fast one (each kernel,
// workers with small blocks and buffers, short passes left to the reference sweep, rows decided
// from their ends) on a search, hit for hit and bit for bit, fault for fault and in the state it
// leaves.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/fatal_error.h"
#include "core/request_sites.h"
#include "sweep/fast_sweep.h"
#include "sweep/reference_sweep.h"
#include "sweep/sweep.h"
#include "sweep/sweep_kernel.h"
#include "sweep/sweep_plan.h"

namespace testing_support {

// A sweep state as its five bit patterns, so that +0 and -0 or two roundings one unit apart
// differ.
using StateBits = std::array<std::uint32_t, 5>;

inline StateBits bitsOf(const sweep::SweepState& s) {
    return {std::bit_cast<std::uint32_t>(s.ifHarmonic), std::bit_cast<std::uint32_t>(s.loHarmonic),
            std::bit_cast<std::uint32_t>(s.ifFrequency),
            std::bit_cast<std::uint32_t>(s.loFrequency),
            std::bit_cast<std::uint32_t>(s.rfFrequency)};
}

inline std::string describe(const StateBits& bits) {
    std::ostringstream text;
    text << std::hexfloat << "{M " << std::bit_cast<float>(bits[0]) << ", N "
         << std::bit_cast<float>(bits[1]) << ", IF " << std::bit_cast<float>(bits[2]) << ", LO "
         << std::bit_cast<float>(bits[3]) << ", RF " << std::bit_cast<float>(bits[4]) << "}";
    return text.str();
}

// Everything a sweep shows: the hits in order, the fault that ended it, or the state it left.
struct Outcome {
    std::vector<StateBits> hits;
    std::optional<std::pair<int, core::Site>> fault;
    StateBits finalState{};
};

struct RecordingBits : sweep::HitRecorder {
    std::vector<StateBits> hits;
    void recordHit(const sweep::SweepState& hit) override { hits.push_back(bitsOf(hit)); }
};

template <class Sweep>
Outcome outcomeOf(const sweep::SearchParameters& parameters, Sweep sweep) {
    RecordingBits listing;
    sweep::SweepState state;
    Outcome outcome;
    try {
        sweep(parameters, state, listing);
        outcome.finalState = bitsOf(state);
    } catch (const core::FatalError& error) {
        outcome.fault = {core::errorNumberValue(error.errorNumber), error.site};
    }
    outcome.hits = std::move(listing.hits);
    return outcome;
}

// Empty when both outcomes agree; otherwise where they first part.
inline std::string firstDifference(const Outcome& expected, const Outcome& actual) {
    std::ostringstream text;
    const std::size_t common = std::min(expected.hits.size(), actual.hits.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (expected.hits[i] != actual.hits[i]) {
            text << "hit " << i << ": " << describe(actual.hits[i]) << " instead of "
                 << describe(expected.hits[i]);
            return text.str();
        }
    }
    if (expected.hits.size() != actual.hits.size()) {
        text << actual.hits.size() << " hits instead of " << expected.hits.size();
    } else if (expected.fault != actual.fault) {
        const auto show = [&](const std::optional<std::pair<int, core::Site>>& fault) {
            if (!fault) return std::string("no fault");
            return "error " + std::to_string(fault->first) + " at " +
                   std::to_string(core::siteNumber(fault->second));
        };
        text << show(actual.fault) << " instead of " << show(expected.fault);
    } else if (!expected.fault && expected.finalState != actual.finalState) {
        text << "final state " << describe(actual.finalState) << " instead of "
             << describe(expected.finalState);
    }
    return text.str();
}

struct FastVariant {
    std::string name;
    sweep::FastSweepOptions options;
    std::size_t mostKeptFrequencies = sweep::mostKeptFrequencies;
};

// Each kernel on the calling thread, and the worker pipeline with blocks and hit buffers small
// enough that rows, blocks and full buffers meet at every turn.
inline std::vector<FastVariant> fastVariants() {
    std::vector<FastVariant> variants = {{"as sweep::runSweep chooses", {}}};
    for (const sweep::KernelVariant& kernel : sweep::kernelVariants()) {
        if (!kernel.runsHere) continue;
        variants.push_back(
            {std::string("calling thread, ") + kernel.name, {.workerCount = 0, .kernel = &kernel}});
    }
    variants.push_back({"one worker, 3-row blocks, 2 hits a block",
                        {.workerCount = 1, .rowsPerBlock = 3, .blockHitCapacity = 2}});
    variants.push_back({"8 workers, 1-row blocks, 1 hit a block",
                        {.workerCount = 8, .rowsPerBlock = 1, .blockHitCapacity = 1}});
    variants.push_back({"5 workers, 7-row blocks, 50 hits a block",
                        {.workerCount = 5, .rowsPerBlock = 7, .blockHitCapacity = 50}});
    variants.push_back({"passes longer than 2 values left to the reference sweep", {}, 2});
    variants.push_back({"rows decided from their ends", {.decideRowsFromEnds = true}});
    variants.push_back(
        {"rows decided from their ends, calling thread, 2-row blocks, 1 hit",
         {.workerCount = 0, .rowsPerBlock = 2, .blockHitCapacity = 1, .decideRowsFromEnds = true}});
    variants.push_back(
        {"rows decided from their ends, 3 workers, 5-row blocks, 3 hits",
         {.workerCount = 3, .rowsPerBlock = 5, .blockHitCapacity = 3, .decideRowsFromEnds = true}});
    return variants;
}

inline void expectSameAsSequential(const sweep::SearchParameters& p,
                                   const std::string& searchName) {
    ASSERT_FALSE(sweep::SweepPlan(p).endlessReason().has_value()) << searchName;
    const Outcome expected = outcomeOf(p, sweep::runReferenceSweep);
    for (const FastVariant& variant : fastVariants()) {
        const Outcome actual =
            outcomeOf(p, [&](const sweep::SearchParameters& parameters, sweep::SweepState& state,
                             sweep::HitRecorder& listing) {
                sweep::runSweep(sweep::SweepPlan(parameters, variant.mostKeptFrequencies), state,
                                listing, variant.options);
            });
        EXPECT_EQ(firstDifference(expected, actual), "") << searchName << ", " << variant.name;
    }
}

inline std::string describe(const sweep::SearchParameters& p) {
    std::ostringstream text;
    text << std::hexfloat << "RF " << p.rfLower << " to " << p.rfUpper << ", LO " << p.loLower
         << " to " << p.loUpper << ", IF " << p.ifLower << " to " << p.ifUpper << ", harmonics "
         << p.maxLoHarmonics << " and " << p.maxIfHarmonics << ", step " << p.frequencyStep;
    return text.str();
}

}  // namespace testing_support
