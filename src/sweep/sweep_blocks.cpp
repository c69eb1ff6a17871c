#include "sweep/sweep_blocks.h"

#include "sweep/row_decision.h"

namespace sweep {

BlockOutcome evaluateBlock(const SweepPlan& plan, const RowEvaluation& evaluation,
                           const Block& block, HitBuffer& buffer) noexcept {
    RowCursor cursor = block.start;
    std::size_t hitCount = 0;
    std::size_t runCount = 0;
    HitFreeRows hitFreeRows;
    RowRequest request = plan.rowRequest(cursor, block.startIf);
    for (std::uint64_t rowsLeft = block.rowCount;;) {
        std::uint64_t rowsDone =
            evaluation.passOverHitFreeRows ? hitFreeRows.leading(plan, cursor, rowsLeft) : 0;
        if (rowsDone == 0) {
            const RowScan scan = evaluation.kernel(request, buffer.hits.get() + hitCount,
                                                   buffer.capacity - hitCount);
            if (scan.hitCount > 0) {
                hitCount += scan.hitCount;
                buffer.runs[runCount++] = {cursor.row, hitCount};
            }
            if (scan.stop != RowStop::end) {
                const auto stop = scan.stop == RowStop::overflow ? BlockOutcome::Stop::overflow
                                                                 : BlockOutcome::Stop::full;
                return {stop, hitCount, runCount, cursor, scan.stopIndex};
            }
            rowsDone = 1;
        }
        rowsLeft -= rowsDone;
        if (rowsLeft == 0) {
            plan.skipRows(cursor, rowsDone - 1);
            return {BlockOutcome::Stop::complete, hitCount, runCount, cursor, plan.ifCount()};
        }
        if (rowsDone == 1) {
            plan.nextRow(cursor);
        } else {
            plan.skipRows(cursor, rowsDone);
        }
        request = plan.rowRequest(cursor, 0);
    }
}

Block remainderOf(const Block& block, const BlockOutcome& outcome) {
    const std::uint64_t rowsDone = outcome.stopRow.row - block.start.row;
    return {outcome.stopRow, outcome.stopIf, block.rowCount - rowsDone};
}

BlockSource::BlockSource(const SweepPlan& plan, std::uint64_t rowsPerBlock)
    : plan_(plan), rowsPerBlock_(rowsPerBlock), next_(plan.firstRow()), lastRow_(next_) {}

bool BlockSource::next(Block& block) {
    if (exhausted_) return false;
    block.start = next_;
    block.startIf = 0;
    const std::uint64_t moved = plan_.skipRows(next_, rowsPerBlock_);
    if (moved == rowsPerBlock_) {
        block.rowCount = rowsPerBlock_;
    } else {
        block.rowCount = moved + 1;
        exhausted_ = true;
        lastRow_ = next_;
    }
    return true;
}

}  // namespace sweep
