// spursweep's evaluation of rows: a row decided from its two ends and its hits found by binary
// search on exact products, and the rows of one pass that no product of theirs can make a hit
// passed over together, from the four corners of their products. It gives exactly the hits, the
// order and the overflow of evaluating every product; the argument is in row_decision.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sweep/sweep_kernel.h"
#include "sweep/sweep_plan.h"

namespace sweep {

// A RowKernel: the row's hits in IF order and where it stops, as any kernel gives them, from a
// number of exact products of the order of the logarithm of the row's length, plus one a hit.
RowScan decideRow(const RowRequest& row, RowHit* hits, std::size_t capacity);

// Passes over the rows of a pass that hold no hit and no overflow, a run of them at a time. It
// keeps the length of the run it tries next from one row to the next, so that a pass whose rows
// all miss the band is passed over in a few tries and one whose rows all hold hits costs one
// short try a row.
class HitFreeRows {
public:
    // How many rows from `cursor` on, at most `mostRows`, the plan's products prove hold no hit
    // and no overflow (over all their IF positions, so a row begun counts as well); 0 when the
    // row at `cursor` may.
    std::uint64_t leading(const SweepPlan& plan, const RowCursor& cursor, std::uint64_t mostRows);

private:
    std::uint64_t nextTry_ = 1;
};

}  // namespace sweep
