#include "sweep/sweep_blocks.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "sweep/row_decision.h"
#include "sweep/sweep_arithmetic.h"

namespace sweep {

using core::Single;

namespace {

// Passes over the rows of a block's pass that their float gate lets nothing through, with the
// gate and the products M·IF formed once when the block enters the pass, over the block's rows
// in it (or once it is found wanting, the pass's rows left to the row kernel).
class GatedRows {
public:
    explicit GatedRows(PassKernel kernel) : kernel_(kernel) {}

    // How many rows from `cursor` on, at most `mostRows`, hold no hit and no overflow by the
    // gate; 0 when the row at `cursor` may, or when the gate is not taken.
    std::uint64_t leading(const SweepPlan& plan, const RowCursor& cursor, std::uint64_t mostRows) {
        if (kernel_ == nullptr || plan.ifCount() == 0 || plan.ifCount() > mostPassIfValues) {
            return 0;
        }
        if (cursor.row >= rowsEnd_) enterPass(plan, cursor, mostRows);
        if (!gate_) return 0;
        return kernel_(*gate_, cursor.loIndex, loEnd_) - cursor.loIndex;
    }

private:
    void enterPass(const SweepPlan& plan, const RowCursor& cursor, std::uint64_t mostRows) {
        const std::uint64_t rows = std::min(mostRows, plan.rowsLeftInPass(cursor));
        rowsEnd_ = cursor.row + rows;
        loEnd_ = cursor.loIndex + rows;
        const SearchParameters& p = plan.parameters();
        gate_ =
            passGate({plan.ifFrequencies(), plan.ifCount(), plan.loFrequencies(), cursor.loIndex,
                      loEnd_, cursor.loHarmonic, cursor.ifHarmonic, p.rfLower, p.rfUpper},
                     ifTerms_);
    }

    PassKernel kernel_;
    std::optional<PassGate> gate_;
    std::uint64_t rowsEnd_ = 0;  // in visiting order, after the rows the gate was formed for
    std::size_t loEnd_ = 0;
    alignas(64) float ifTerms_[mostPassIfValues];  // whole cache lines for the vector loads
};

}  // namespace

BlockOutcome evaluateBlock(const SweepPlan& plan, const RowEvaluation& evaluation,
                           const Block& block, HitBuffer& buffer) noexcept {
    RowCursor cursor = block.start;
    std::size_t hitCount = 0;
    std::size_t runCount = 0;
    HitFreeRows hitFreeRows;
    GatedRows gatedRows(evaluation.passKernel);
    RowRequest request = plan.rowRequest(cursor, block.startIf);
    for (std::uint64_t rowsLeft = block.rowCount;;) {
        std::uint64_t rowsDone = evaluation.passOverHitFreeRows
                                     ? hitFreeRows.leading(plan, cursor, rowsLeft)
                                     : gatedRows.leading(plan, cursor, rowsLeft);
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

namespace {

// Appends the lines of the hits an evaluation of `block` held; at the first without room or a
// line, says where the rest of the block starts.
std::optional<BlockOutcome> appendLines(const SweepPlan& plan, const Block& block,
                                        const HeldHits& held, const HitLines& hitLines,
                                        BlockLines& lines) {
    RowCursor cursor = block.start;
    SweepState state;
    std::size_t next = 0;
    for (const RowRun& run : held.runs) {
        plan.skipRows(cursor, run.row - cursor.row);
        plan.placeRow(cursor, state);
        std::uint64_t hitCount = 0;
        for (; next < run.hitEnd; ++next, ++hitCount) {
            const RowHit& hit = held.hits[next];
            state.ifFrequency = plan.ifFrequencies()[hit.ifIndex];
            state.rfFrequency = hit.rfFrequency;
            if (lines.text.size() >= mostBlockTextBytes ||
                !hitLines.appendLine(state, lines.text)) {
                break;
            }
        }
        if (hitCount > 0) lines.runs.push_back({run.row, hitCount, lines.text.size()});
        if (next < run.hitEnd) {
            return BlockOutcome{BlockOutcome::Stop::full, 0, 0, cursor, held.hits[next].ifIndex};
        }
    }
    return std::nullopt;
}

}  // namespace

BlockOutcome evaluateBlockLines(const SweepPlan& plan, const RowEvaluation& evaluation,
                                const Block& block, HitBuffer& buffer, const HitLines& hitLines,
                                BlockLines& lines) {
    lines.text.clear();
    lines.runs.clear();
    for (Block rest = block;;) {
        const BlockOutcome outcome = evaluateBlock(plan, evaluation, rest, buffer);
        if (const auto cut = appendLines(plan, rest, heldHits(buffer, outcome), hitLines, lines)) {
            return *cut;
        }
        if (outcome.stop != BlockOutcome::Stop::full) return outcome;
        rest = remainderOf(rest, outcome);
    }
}

Block remainderOf(const Block& block, const BlockOutcome& outcome) {
    // The stopped row counts as not done: 8 rows from row 10, stopped in row 13, leave 5.
    const std::uint64_t rowsDone = outcome.stopRow.row - block.start.row;
    return {outcome.stopRow, outcome.stopIf, block.rowCount - rowsDone};
}

std::optional<double> hitsPerRowOfPass(const SweepPlan& plan, const RowCursor& passStart) {
    const SearchParameters& p = plan.parameters();
    const Single los[] = {plan.loFrequencyAt(0),
                          plan.loFrequencyAt(plan.rowsLeftInPass(passStart) - 1)};
    const Single ifs[] = {plan.ifFrequencies()[0], plan.ifFrequencies()[plan.ifCount() - 1]};
    double least = INFINITY, most = -INFINITY;
    for (const Single lo : los) {
        for (const Single ifFrequency : ifs) {
            const double rf =
                mixingProduct(lo, passStart.loHarmonic, ifFrequency, passStart.ifHarmonic);
            least = std::min(least, rf);
            most = std::max(most, rf);
        }
    }
    if (!std::isfinite(least) || !std::isfinite(most)) return std::nullopt;
    const double lower = p.rfLower, upper = p.rfUpper;
    if (!(most > lower) || !(least < upper) || !(lower < upper)) return 0;
    // The products of a pass are not spread evenly over their range; twice the share covers a
    // spread that rises linearly to a peak, as a sum of two even spreads does.
    const double share =
        most > least ? 2 * (std::min(most, upper) - std::max(least, lower)) / (most - least) : 1;
    return std::min(share, 1.0) * double(plan.ifCount());
}

std::uint64_t rowsForHits(const SweepPlan& plan, const RowCursor& passStart, double hits,
                          std::uint64_t mostRows) {
    const std::optional<double> hitsPerRow = hitsPerRowOfPass(plan, passStart);
    if (!hitsPerRow || *hitsPerRow == 0) return mostRows;
    return std::clamp<std::uint64_t>(static_cast<std::uint64_t>(hits / *hitsPerRow), 1, mostRows);
}

BlockSource::BlockSource(const SweepPlan& plan, std::uint64_t rowsPerBlock, double hitsPerBlock)
    : plan_(plan),
      rowsPerBlock_(rowsPerBlock),
      hitsPerBlock_(hitsPerBlock),
      next_(plan.firstRow()),
      lastRow_(next_) {}

std::uint64_t BlockSource::rowsOfNextBlock() {
    if (hitsPerBlock_ == 0) return rowsPerBlock_;
    if (next_.loIndex == 0 || rowsInPass_ == 0) {
        RowCursor passStart = next_;
        passStart.loIndex = 0;
        rowsInPass_ = rowsForHits(plan_, passStart, hitsPerBlock_, rowsPerBlock_);
    }
    return std::min(rowsInPass_, plan_.rowsLeftInPass(next_));
}

bool BlockSource::next(Block& block) {
    if (exhausted_) return false;
    block.start = next_;
    block.startIf = 0;
    const std::uint64_t rows = rowsOfNextBlock();
    const std::uint64_t moved = plan_.skipRows(next_, rows);
    if (moved == rows) {
        block.rowCount = rows;
    } else {
        block.rowCount = moved + 1;
        exhausted_ = true;
        lastRow_ = next_;
    }
    return true;
}

}  // namespace sweep
