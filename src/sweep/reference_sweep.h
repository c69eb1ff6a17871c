// The sweep as the design writes it: the sequence of stores and tests, executed one by one in
// extended precision. It is the reference the fast sweep is tested against, and it runs the
// searches whose passes the plan cannot keep.
#pragma once

#include "sweep/hit_recorder.h"
#include "sweep/sweep_records.h"

namespace sweep {

// Runs one search over `state`, whose two harmonics the caller has set to 0. Four loops, each
// testing after its body: IF innermost, then LO, then M, N outermost. A store that leaves the
// Single range ends the run as an overflow at its own site; the recorder's row-start checkpoint
// comes once per LO value. On return the frequencies hold their lower limits, ifHarmonic holds
// -maxIfHarmonics and loHarmonic holds maxLoHarmonics.
void runReferenceSweep(const SearchParameters& parameters, SweepState& state,
                       HitRecorder& recorder);

}  // namespace sweep
