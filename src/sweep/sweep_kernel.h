// The inner loop of the fast sweep: one row of products N·LO + M·IF over a run of IF values,
// gated by a float evaluation where it is safe and by a double one behind it, with the few
// products whose Single rounding the double sum cannot decide handed to the exact path; one
// variant per instruction set.
#pragma once

#include <cstddef>
#include <cstdint>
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

struct KernelVariant {
    const char* name;
    RowKernel kernel;
    bool runsHere;  // this processor has the instruction set
};

// Every variant built for this target, the portable one first (on x86-64 it is built for SSE2,
// with AVX2 and AVX-512 variants beside it); the tests run each one this machine can.
std::span<const KernelVariant> kernelVariants();

// The widest variant this processor runs, chosen once.
RowKernel bestRowKernel();

}  // namespace sweep
