// The sweep's loops as the reference sweep steps them, in one place for the reference sweep, the
// fast one and the plan that drives it and answers whether a search ends: a pass of the IF or LO
// loop with how it ends, where a pass of M starts, and the stores of the N step.
#pragma once

#include <cmath>

#include "sweep/sweep_arithmetic.h"
#include "sweep/sweep_records.h"

namespace sweep {

// How one pass of a loop ends: its test fails, its next step overflows, or its value stops
// moving while the test still holds (then the last value repeats for ever).
enum class PassEnd { completes, overflows, stalls };

// One pass of the IF or LO loop from `lower`, stepped exactly as the sweep steps it: every value
// after the first goes to `visit`. The running sum moves one way only, so it passes `upper`,
// overflows, or settles where adding the step no longer changes it. A step that changes the sum
// advances it by at least 2/3 of the step or by one unit in the last place, which bounds a pass
// at fewer than 2^27 steps.
template <class Visit>
PassEnd frequencyPass(core::Single lower, core::Single upper, core::Single step, Visit&& visit) {
    for (core::Single frequency = lower;;) {
        const core::Single next = nextFrequency(frequency, step);
        if (!std::isfinite(next)) return PassEnd::overflows;
        if (!(upper >= next)) return PassEnd::completes;
        if (next == frequency) return PassEnd::stalls;
        visit(next);
        frequency = next;
    }
}

// 0 - max: the first count of a pass of the M or N loop from 0, as the N step stores it for M.
inline core::Single firstHarmonic(core::Single maxHarmonics) {
    return harmonicLessMax(0, maxHarmonics);
}

// The N step's stores: both frequencies back at their lower limits, M back at its first count,
// N one up. After the last N step this is the state a search leaves.
inline void stepLoHarmonic(const SearchParameters& parameters, SweepState& state) {
    state.ifFrequency = parameters.ifLower;
    state.loFrequency = parameters.loLower;
    state.ifHarmonic = firstHarmonic(parameters.maxIfHarmonics);
    state.loHarmonic = nextHarmonic(state.loHarmonic);
}

}  // namespace sweep
