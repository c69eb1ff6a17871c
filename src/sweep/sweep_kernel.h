// The inner loop of the fast sweep: one row of products N·LO + M·IF over a run of IF values,
// gated by a float evaluation where it is safe and by a double one behind it, with the few
// products whose Single rounding the double sum cannot decide handed to the exact path; one
// variant per instruction set. The test of a whole stretch against the float gate, which decides
// most of a search, is written by hand for each (AVX-512, AVX2, NEON: four vectors an iteration,
// four accumulators, masks OR-ed as masks where the instruction set has them). The rows of a pass
// that a float gate shows free of hits are passed over together by a second kernel of each
// variant, with the gate and the products M·IF formed once for them.
//
// Changing it without losing the vector loop: the other loops are plain C++ that the compiler
// vectorises (anyOpens and storeIfAllHits in sweep_kernel.cpp), and they stay vector loops only
// while
//  - a full chunk is tested by a call with the constant chunkLength, not the run-time count (the
//    trip count the vectoriser sees is then a compile-time 64, a multiple of every vector width,
//    so no remainder loop is left; the tail of a row takes the second call, with its count);
//  - the body has no branch and no early exit: gates combine their compares with & and |, never
//    && or ||, and a loop that finds a lane open still runs to its end;
//  - everything in the body is inlined (always_inline on the helpers and on the variants' bodies,
//    so each is compiled for its own instruction set) and stores nothing but the chunk of hits;
//  - the file keeps -ffp-contract=off and, with GCC, -fvect-cost-model=dynamic (CMakeLists.txt).
// After a change, build the file with -fopt-info-vec-optimized: both loops must be reported as
// "loop vectorized using 64 byte vectors" (the AVX-512 variant), 32 (AVX2) and 16 (SSE2, NEON),
// and the kernel variants' tests run on every variant the processor has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "sweep/sweep_records.h"

namespace sweep {

// One row: fixed N, M and LO, the IF values at positions [begin, end) of `ifFrequencies`, which
// run one way only (the IF loop's running sums); a row has fewer than 2^32 of them.
struct RowRequest {
    const core::Single* ifFrequencies;
    std::size_t begin;
    std::size_t end;
    core::Single loFrequency;
    core::Single loHarmonic;
    core::Single ifHarmonic;
    core::Single rfLower;
    core::Single rfUpper;
};

// A product strictly inside the band, at IF position `ifIndex`, as the Single store gives it.
struct RowHit {
    std::uint32_t ifIndex;
    core::Single rfFrequency;
};

enum class RowStop {
    end,       // every position scanned
    full,      // another hit at stopIndex found no room; scanning resumes there
    overflow,  // the product at stopIndex leaves the Single range
};

struct RowScan {
    std::size_t hitCount;
    std::size_t stopIndex;
    RowStop stop;
};

// Scans the row in IF order, writing at most `capacity` hits, and stops at the first product
// that overflows. The hits and the overflow are exactly those of the sequential extended-precision
// evaluation.
using RowKernel = RowScan (*)(const RowRequest& row, RowHit* hits, std::size_t capacity);

// Consecutive rows of one pass: fixed N and M, the LO values at positions [loBegin, loEnd) of
// `loFrequencies`, each row over all `ifCount` IF values; both lists run one way.
struct PassRows {
    const core::Single* ifFrequencies;
    std::size_t ifCount;
    const core::Single* loFrequencies;
    std::size_t loBegin;
    std::size_t loEnd;
    core::Single loHarmonic;
    core::Single ifHarmonic;
    core::Single rfLower;
    core::Single rfUpper;
};

// Rows of more IF values than this take the row kernel alone: their fixed cost is small beside
// their products, and the products M·IF of a pass fit a buffer of this many.
inline constexpr std::size_t mostPassIfValues = 4096;

// One float gate for every row of a PassRows, with the float products M·IF it adds N·LO to.
struct PassGate {
    const core::Single* loFrequencies;
    float loHarmonic;
    const float* ifTerms;
    std::size_t ifCount;
    float lower;
    float upper;
};

// The gate of `rows`, its products written to `ifTerms` (room for rows.ifCount, at most
// mostPassIfValues), or nothing where one bound for all the rows would not be small against the
// band or a float could overflow: those rows take the row kernel one by one.
std::optional<PassGate> passGate(const PassRows& rows, float* ifTerms);

// The first LO position in [loBegin, loEnd) whose row `gate` lets through, or loEnd: the rows
// before it hold no hit and no overflow.
using PassKernel = std::size_t (*)(const PassGate& gate, std::size_t loBegin, std::size_t loEnd);

struct KernelVariant {
    const char* name;
    RowKernel kernel;
    bool runsHere;  // this processor has the instruction set
    PassKernel passKernel;
};

// Every variant built for this target, the portable one first (on x86-64 it is built for SSE2,
// with AVX2 and AVX-512 variants beside it); the tests run each one this machine can.
std::span<const KernelVariant> kernelVariants();

// The widest variant this processor runs, chosen once.
const KernelVariant& bestKernelVariant();

}  // namespace sweep
