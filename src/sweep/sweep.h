// A search swept as the program sweeps it: its plan built once, then the fast sweep over the
// plan's rows, or the reference sweep where the plan cannot keep a pass. The same hits in the
// same order, the same fault at the same place and the same final state either way.
#pragma once

#include "sweep/fast_sweep.h"
#include "sweep/hit_recorder.h"
#include "sweep/sweep_plan.h"
#include "sweep/sweep_records.h"

namespace sweep {

// Runs the search of `plan` over `state`, whose two harmonics the caller has set to 0, handing
// every hit to `recorder` on the calling thread. A store that leaves the Single range ends the
// run as an overflow at its own site. Ask the plan first whether the search ends.
void runSweep(const SweepPlan& plan, SweepState& state, HitRecorder& recorder,
              const FastSweepOptions& options = {});

}  // namespace sweep
