/*
 * Picks the sweep by what the plan says of itself; `options` reaches only the fast one.
 */
#include "sweep/sweep.h"

#include "sweep/reference_sweep.h"

namespace sweep {

void runSweep(const SweepPlan& plan, SweepState& state, HitRecorder& recorder,
              const FastSweepOptions& options) {
    if (plan.leftToReferenceSweep()) {
        runReferenceSweep(plan.parameters(), state, recorder);
    } else {
        runFastSweep(plan, state, recorder, options);
    }
}

}  // namespace sweep
