// Blocks of consecutive rows of a plan, evaluated apart from the listing (on worker threads for a
// large search) and listed in visiting order: the block, the hits it keeps, how its evaluation
// ended, and the source that cuts the visiting order into blocks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sweep/hit_recorder.h"
#include "sweep/sweep_kernel.h"
#include "sweep/sweep_plan.h"

namespace sweep {

// Consecutive rows in visiting order, the first from IF position startIf on, the others whole.
struct Block {
    RowCursor start;
    std::size_t startIf;
    std::uint64_t rowCount;
};

// The hits of a block as it keeps them, no more than the listing needs to build each SweepState:
// every hit's IF position and RF in visiting order, and for each row with hits its place in
// visiting order and where its hits end (the row gives N, M and LO).
struct RowRun {
    std::uint64_t row;
    std::size_t hitEnd;
};

// Left unwritten until an evaluation fills it: only what it wrote is read.
struct HitBuffer {
    explicit HitBuffer(std::size_t capacity = 1)
        : capacity(std::max<std::size_t>(capacity, 1)),
          hits(std::make_unique_for_overwrite<RowHit[]>(this->capacity)),
          runs(std::make_unique_for_overwrite<RowRun[]>(this->capacity)) {}
    std::size_t capacity;
    std::unique_ptr<RowHit[]> hits;
    std::unique_ptr<RowRun[]> runs;
};

// How the evaluation of a block ended: after its last row, at a hit that found the buffer full
// (the rest of the block starts there), or at the product that overflows.
struct BlockOutcome {
    enum class Stop { complete, full, overflow };
    Stop stop;
    std::size_t hitCount;
    std::size_t runCount;
    RowCursor stopRow;
    std::size_t stopIf;
};

struct HeldHits {
    std::span<const RowHit> hits;
    std::span<const RowRun> runs;
};

inline HeldHits heldHits(const HitBuffer& buffer, const BlockOutcome& outcome) {
    return {std::span<const RowHit>(buffer.hits.get(), outcome.hitCount),
            std::span<const RowRun>(buffer.runs.get(), outcome.runCount)};
}

// How a block's rows are evaluated: each by `kernel`, after the rows that are free of hits and
// overflows have been passed over: where `passOverHitFreeRows` is set (spursweep's sweep, whose
// kernel is decideRow) those that their corners prove so (row_decision.h), otherwise, where
// `passKernel` is set, those that one float gate for the rows of the pass shows so.
struct RowEvaluation {
    RowKernel kernel;
    PassKernel passKernel;
    bool passOverHitFreeRows;
};

// Evaluates `block` in order into `buffer`. Allocates nothing.
BlockOutcome evaluateBlock(const SweepPlan& plan, const RowEvaluation& evaluation,
                           const Block& block, HitBuffer& buffer) noexcept;

// A block's hits as their lines (HitLines): the text, and for each row with hits its place in
// visiting order, how many it has and where its lines end. Kept by a slot of the pipeline and
// reused, so that its memory is taken once.
struct LineRun {
    std::uint64_t row;
    std::uint64_t hitCount;
    std::size_t textEnd;
};

struct BlockLines {
    std::string text;
    std::vector<LineRun> runs;
};

// A block's text is cut off at this many bytes (a hit-heavy block, whose rest the listing then
// evaluates and lists), which bounds the memory of the pipeline's window.
inline constexpr std::size_t mostBlockTextBytes = std::size_t{1} << 20;

// Evaluates `block` in order, with `buffer` for its hits a buffer at a time, into the lines of
// `lines` (emptied first). Ends as evaluateBlock does, or as full at the first hit past
// mostBlockTextBytes or without a line, where the rest of the block starts.
BlockOutcome evaluateBlockLines(const SweepPlan& plan, const RowEvaluation& evaluation,
                                const Block& block, HitBuffer& buffer, const HitLines& hitLines,
                                BlockLines& lines);

// The rest of `block` after an evaluation that stopped at a full buffer.
Block remainderOf(const Block& block, const BlockOutcome& outcome);

// Cuts the visiting order into blocks of `rowsPerBlock` rows; with `hitsPerBlock`, into blocks of
// at most that many rows within one pass, fewer where the pass's hits are dense, so that blocks
// hold about `hitsPerBlock` hits or fewer (see rowsForHits).
class BlockSource {
public:
    BlockSource(const SweepPlan& plan, std::uint64_t rowsPerBlock, double hitsPerBlock = 0);
    bool next(Block& block);
    const RowCursor& lastRow() const { return lastRow_; }

private:
    std::uint64_t rowsOfNextBlock();

    const SweepPlan& plan_;
    std::uint64_t rowsPerBlock_;
    double hitsPerBlock_;
    RowCursor next_;
    RowCursor lastRow_;
    bool exhausted_ = false;
    std::uint64_t rowsInPass_ = 0;  // rows per block in the pass of next_, with hitsPerBlock
};

// The hits a row of the pass at `passStart` (its first row) holds, roughly, from the share of the
// band in the range of the pass's products, which lie between its four corners (as
// row_decision.cpp argues): 0 where the corners prove the pass free of hits, nothing where one of
// them overflows (the search ends in that pass).
std::optional<double> hitsPerRowOfPass(const SweepPlan& plan, const RowCursor& passStart);

// Rows of the pass at `passStart` that hold about `hits` hits, from 1 to `mostRows`: `mostRows`
// where the estimate is 0 or nothing.
std::uint64_t rowsForHits(const SweepPlan& plan, const RowCursor& passStart, double hits,
                          std::uint64_t mostRows);

}  // namespace sweep
