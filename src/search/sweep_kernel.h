// The inner loop of the fast sweep: one row of products N·LO + M·IF over a run of IF values,
// evaluated in double precision, with the few products whose Single rounding could depend on
// that handed to the exact extended-precision path; one variant per instruction set.
#pragma once

#include <cstddef>
#include <span>

#include "search/search_state.h"

namespace search {

// One row: fixed N, M and LO, the IF values at positions [begin, end) of `ifFrequencies`, which
// run one way only (the IF loop's running sums).
struct RowRequest {
    const Single* ifFrequencies;
    std::size_t begin;
    std::size_t end;
    Single loFrequency;
    Single loHarmonic;
    Single ifHarmonic;
    Single rfLower;
    Single rfUpper;
};

// A product strictly inside the band, at IF position `ifIndex`, as the Single store gives it.
struct RowHit {
    std::size_t ifIndex;
    Single rfFrequency;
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

// Every variant, the portable (SSE2) one first; the tests run each one this machine can.
std::span<const KernelVariant> kernelVariants();

// The widest variant this processor runs, chosen once.
RowKernel bestRowKernel();

}  // namespace search
