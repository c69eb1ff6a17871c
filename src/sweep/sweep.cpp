#include "sweep/sweep.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "core/request_sites.h"
#include "core/single.h"
#include "sweep/fast_sweep.h"
#include "sweep/sweep_arithmetic.h"
#include "sweep/sweep_loops.h"

namespace sweep {

using core::Site;
using core::storeSingle;

void runReferenceSweep(const SearchParameters& parameters, SweepState& state,
                       HitRecorder& listing) {
    const SearchParameters& p = parameters;
    // 1-3. Starting values.
    state.ifHarmonic = harmonicLessMax(state.ifHarmonic, p.maxIfHarmonics);
    state.loHarmonic = harmonicLessMax(state.loHarmonic, p.maxLoHarmonics);
    state.ifFrequency = p.ifLower;
    state.loFrequency = p.loLower;
    do {
        do {
            do {
                listing.checkpoint(HitRecorder::Checkpoint::rowStart);
                do {
                    // 4-5. The product and the band test, both edges excluded.
                    state.rfFrequency =
                        storeSingle(mixingProduct(state.loFrequency, state.loHarmonic,
                                                  state.ifFrequency, state.ifHarmonic),
                                    Site::rfFrequencyStore);
                    if (p.rfLower < state.rfFrequency && p.rfUpper > state.rfFrequency) {
                        listing.recordHit(state);
                    }
                    // 6. IF step.
                    state.ifFrequency = storeSingle(
                        nextFrequency(state.ifFrequency, p.frequencyStep), Site::ifFrequencyStep);
                } while (p.ifUpper >= state.ifFrequency);
                // 7. LO step.
                state.ifFrequency = p.ifLower;
                state.loFrequency = storeSingle(nextFrequency(state.loFrequency, p.frequencyStep),
                                                Site::loFrequencyStep);
            } while (p.loUpper >= state.loFrequency);
            // 8. M step.
            state.ifFrequency = p.ifLower;
            state.loFrequency = p.loLower;
            state.ifHarmonic = nextHarmonic(state.ifHarmonic);
        } while (state.ifHarmonic != p.maxIfHarmonics);
        // 9. N step.
        stepLoHarmonic(p, state);
    } while (state.loHarmonic != p.maxLoHarmonics);
}

void runSweep(const SearchParameters& parameters, SweepState& state, HitRecorder& listing) {
    runFastSweep(parameters, state, listing, {});
}

namespace {

// The values one loop of the sweep takes in one pass, from first to last (every loop moves one
// way only, so these are its smallest and largest values), and how the pass ends.
struct LoopRun {
    PassEnd end;
    Single first;
    Single last;
};

LoopRun frequencyLoop(Single lower, Single upper, Single step) {
    Single last = lower;
    const PassEnd end = frequencyPass(lower, upper, step, [&](Single value) {
        last = value;
        return true;
    });
    return {end, lower, last};
}

// One pass of the M or N loop: from 0 - max up by 1 until the count equals max. That happens
// exactly when max is a positive multiple of 1/2 up to 2^24, since only then is every count on
// the way a Single; otherwise the count misses max and settles where adding 1 no longer changes
// it (at 2^24, or at once beyond 2^25), within about 2^25 steps.
LoopRun harmonicLoop(Single maxHarmonics) {
    const Single first = firstHarmonic(maxHarmonics);
    Single count = first;
    for (;;) {
        const Single next = nextHarmonic(count);
        if (next == maxHarmonics) return {PassEnd::completes, first, count};
        if (next == count) return {PassEnd::stalls, first, count};
        count = next;
    }
}

// The loops from the innermost out, as indices of the tables below.
constexpr std::size_t ifLoop = 0, loLoop = 1, ifHarmonicLoop = 2, loHarmonicLoop = 3;
constexpr std::size_t loopCount = 4;

constexpr std::string_view endlessReasons[loopCount] = {
    "Frequency step value (MHz) must carry IF above its upper limit to end",
    "Frequency step value (MHz) must carry LO above its upper limit to end",
    "Max number of IF harmonics must be 0.5, 1, 1.5 ... 16777216 to end",
    "Max number of LO harmonics must be 0.5, 1, 1.5 ... 16777216 to end",
};

// Whether some product leaves the Single range while `stalledLoop` goes on for ever: the loops
// inside it over their whole pass, the loop itself over the values it settles into, the loops
// around it at their first values. N·LO + M·IF is linear in each of the four values and the
// rounding is monotone, so the largest and the smallest stored product lie on corners of these
// ranges: sixteen products decide.
bool someProductOverflows(const LoopRun (&runs)[loopCount], std::size_t stalledLoop) {
    const auto corners = [&](std::size_t loop) {
        const LoopRun& run = runs[loop];
        return std::array<Single, 2>{run.first, loop <= stalledLoop ? run.last : run.first};
    };
    for (const Single ifFrequency : corners(ifLoop)) {
        for (const Single loFrequency : corners(loLoop)) {
            for (const Single ifHarmonic : corners(ifHarmonicLoop)) {
                for (const Single loHarmonic : corners(loHarmonicLoop)) {
                    const Single product =
                        mixingProduct(loFrequency, loHarmonic, ifFrequency, ifHarmonic);
                    if (!std::isfinite(product)) return true;
                }
            }
        }
    }
    return false;
}

}  // namespace

// A search reaches a loop only after every loop inside it has completed a pass, so the innermost
// loop that does not complete decides. A running sum that overflows ends the search as an overflow,
// and so does a product that overflows while a loop goes on for ever; otherwise that loop's
// answer is named.
std::optional<std::string> endlessSearchReason(const SearchParameters& parameters) {
    const SearchParameters& p = parameters;
    const LoopRun runs[loopCount] = {
        frequencyLoop(p.ifLower, p.ifUpper, p.frequencyStep),
        frequencyLoop(p.loLower, p.loUpper, p.frequencyStep),
        harmonicLoop(p.maxIfHarmonics),
        harmonicLoop(p.maxLoHarmonics),
    };
    for (std::size_t loop = 0; loop < loopCount; ++loop) {
        switch (runs[loop].end) {
            case PassEnd::completes:
            case PassEnd::tooLong:  // every value is taken here, so no pass is cut
                break;
            case PassEnd::overflows: return std::nullopt;
            case PassEnd::stalls:
                if (someProductOverflows(runs, loop)) return std::nullopt;
                return std::string(endlessReasons[loop]);
        }
    }
    return std::nullopt;
}

}  // namespace sweep
