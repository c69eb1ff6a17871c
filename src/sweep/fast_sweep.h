// The fast sweep: the hits, fault and final state of the reference sweep, with the products
// evaluated a row at a time by the vector kernel (or the rows decided from their ends), on worker
// threads when the search is large, and listed in visiting order on the calling thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "sweep/hit_recorder.h"
#include "sweep/sweep_kernel.h"
#include "sweep/sweep_plan.h"
#include "sweep/sweep_records.h"

namespace sweep {

struct FastSweepOptions {
    // Worker threads; 0 evaluates on the calling thread. Unset: none for a search of under 10^6
    // products, where starting threads costs more than it saves, else one per usable CPU.
    std::optional<unsigned> workerCount{};
    // The CPUs the process may use (its affinity mask and CPU quota), as main finds them.
    unsigned usableCpus = 1;
    // Rows a block holds; 0 for 2^18 to 2^22 products a block, as the search and workers allow.
    std::uint64_t rowsPerBlock = 0;
    // Hits a block buffers; the rest of a block with more is evaluated as it is listed.
    std::size_t blockHitCapacity = 4096;
    // Unset: the widest variant this processor runs.
    const KernelVariant* kernel = nullptr;
    // Every product evaluated by the kernel (spursearch), or, for spursweep, each row decided
    // from its ends and the rows of a pass that cannot hold a hit passed over (row_decision.h);
    // the same hits, order and overflow either way. Decided rows take no kernel.
    bool decideRowsFromEnds = false;
    // Where set (the recorder itself, as a HitLines), the workers make the hits' lines and the
    // listing hands them over a row's run at a time.
    HitLines* hitLines = nullptr;
};

// Runs the search of `plan` over `state`, whose two harmonics the caller has set to 0; the plan
// keeps both passes (not leftToReferenceSweep()).
void runFastSweep(const SweepPlan& plan, SweepState& state, HitRecorder& recorder,
                  const FastSweepOptions& options);

}  // namespace sweep
