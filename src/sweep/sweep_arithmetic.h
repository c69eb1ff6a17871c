// The right-hand sides of the sweep under the Single rule, shared by the sequential sweep and the
// exact path of the fast one: the mixing product, the running-sum step and the harmonic steps,
// each evaluated with a 64-bit significand before its store.
#pragma once

#include <cfloat>

#include "core/single.h"

namespace sweep {

// N·LO + M·IF rounded as its store rounds it, an infinity where that overflows. A product of two
// Singles has at most 48 significant bits and a magnitude from 2^-298 to 2^256, or is 0, so each
// is exact in a double; their exact sum is rounded once to 64 bits and then to 24. A zero sum is
// +0 unless both products are -0, as in any addition to nearest. Should the compiler fuse a
// product into the sum, nothing changes: a fused operation rounds once, and the product it takes
// is exact. The sequential sweep takes this and nothing of the fast kernel's midpoint test, so
// that each checks the other.
inline core::Single mixingProduct(core::Single loFrequency, core::Single loHarmonic,
                                  core::Single ifFrequency, core::Single ifHarmonic) {
    const double loTerm = double(loFrequency) * double(loHarmonic);
    const double ifTerm = double(ifFrequency) * double(ifHarmonic);
    return core::roundSumToSingle(loTerm, ifTerm);
}

// Sums of two Singles: the running-sum step (frequency + step) and the harmonic steps
// (count + 1, and 0 - max or count - max at the start). Such a sum rounded to 64 bits and then to
// 24 equals the sum rounded once to 24, since 64 >= 2 * 24 + 2; so binary32 arithmetic is that
// evaluation exactly, and an overflow shows as an infinity. There is no product to contract, and
// binary32 expressions are evaluated in binary32 (a wider evaluation would be exact as well, by
// the same argument with 53 or 64 bits).
static_assert(FLT_EVAL_METHOD == 0, "binary32 arithmetic must not be widened");

inline core::Single nextFrequency(core::Single frequency, core::Single step) {
    return frequency + step;
}

// The harmonic steps stay within the Single range: max is a finite Single, and the largest Single
// plus 1 rounds back to the largest Single.
inline core::Single nextHarmonic(core::Single count) { return count + 1; }
inline core::Single harmonicLessMax(core::Single count, core::Single maxHarmonics) {
    return count - maxHarmonics;
}

}  // namespace sweep
