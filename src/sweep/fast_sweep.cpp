#include "sweep/fast_sweep.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "core/fatal_error.h"
#include "core/request_sites.h"
#include "sweep/row_decision.h"
#include "sweep/sweep_arithmetic.h"
#include "sweep/sweep_blocks.h"
#include "sweep/sweep_loops.h"
#include "sweep/sweep_workers.h"

namespace sweep {

using core::Single;

namespace {

using core::Site;

constexpr double smallSearchProducts = 1e6;
constexpr double mostProductsPerBlock = 0x1p22;
constexpr double fewestProductsPerBlock = 0x1p18;
constexpr double blocksPerWorker = 16;
constexpr std::size_t blocksPerWorkerInWindow = 4;
constexpr std::size_t blocksBesideWorkers = 2;
constexpr std::uint64_t mostRowsPerBlock = std::uint64_t{1} << 16;
// Rows decided from their ends cost little but their hits: a block holds about this many, whose
// lines (30 to 100 bytes each) stay within mostBlockTextBytes.
constexpr double hitsPerDecidedBlock = 8192;
constexpr double nsPerDecidedRow = 150;
constexpr double nsPerHitLine = 200;
constexpr double decidedSweepNsForWorkers = 1e7;
constexpr std::size_t mostPassesEstimated = std::size_t{1} << 14;

// Lists evaluated blocks in visiting order, with the row-start checkpoint where the sequential
// sweep makes it: at the start of every row, before anything of that row is listed. Any one made
// after the last listed event of earlier rows and before the first of a row not yet entered is
// that row's check, so one made while a block is being evaluated, or after a block whose last
// rows list nothing, counts as one.
class InOrderListing {
public:
    using Checkpoint = HitRecorder::Checkpoint;

    InOrderListing(const SweepPlan& plan, SweepState& state, HitRecorder& listing,
                   HitLines* hitLines)
        : plan_(plan), state_(state), listing_(listing), hitLines_(hitLines) {}

    // The check of a block's first row, made before it is evaluated or while it is.
    void checkBefore(const Block& block) const {
        check(block.start.row >= rowsEntered_ ? Checkpoint::rowStart : Checkpoint::withinRow,
              block.start.row);
    }

    // Lists the block's hits, building each in the sweep's state (N, M and LO once a row), then
    // how it ended.
    void deliver(const Block& block, const BlockOutcome& outcome, const HeldHits& held) {
        check(Checkpoint::withinRow, block.start.row);
        const Single* ifFrequencies = plan_.ifFrequencies();
        std::size_t next = 0;
        for (const RowRun& run : held.runs) {
            placeRow(run.row);
            for (; next < run.hitEnd; ++next) {
                state_.ifFrequency = ifFrequencies[held.hits[next].ifIndex];
                state_.rfFrequency = held.hits[next].rfFrequency;
                listing_.recordHit(state_);
            }
        }
        ended(block, outcome);
    }

    // The same with the hits as their lines, a row's run at a time.
    void deliverLines(const Block& block, const BlockOutcome& outcome, const BlockLines& lines) {
        check(Checkpoint::withinRow, block.start.row);
        std::size_t textBegin = 0;
        for (const LineRun& run : lines.runs) {
            placeRow(run.row);
            hitLines_->recordLines(
                std::string_view(lines.text).substr(textBegin, run.textEnd - textBegin),
                run.hitCount);
            textBegin = run.textEnd;
        }
        ended(block, outcome);
    }

private:
    // Every row before `rowsDone` is listed whole by the time of any of these checkpoints.
    void check(Checkpoint where, std::uint64_t rowsDone) const {
        listing_.rowsSwept(rowsDone);
        listing_.checkpoint(where);
    }

    // After a block's last row the check of the rows that listed nothing; at an overflow, error 6
    // once its row is entered.
    void ended(const Block& block, const BlockOutcome& outcome) {
        switch (outcome.stop) {
            case BlockOutcome::Stop::complete:
                enterRow(block.start.row + block.rowCount - 1);
                break;
            case BlockOutcome::Stop::full: break;
            case BlockOutcome::Stop::overflow:
                enterRow(outcome.stopRow.row);
                state_ = plan_.hitState(outcome.stopRow, outcome.stopIf, state_.rfFrequency);
                core::fail(core::ErrorNumber::overflow, Site::rfFrequencyStore);
        }
    }

    // Rows only move forward, so the cursor follows them.
    void placeRow(std::uint64_t row) {
        enterRow(row);
        plan_.skipRows(cursor_, row - cursor_.row);
        plan_.placeRow(cursor_, state_);
    }

    void enterRow(std::uint64_t row) {
        if (row < rowsEntered_) return;
        check(Checkpoint::rowStart, row);
        rowsEntered_ = row + 1;
    }

    const SweepPlan& plan_;
    SweepState& state_;
    HitRecorder& listing_;
    HitLines* hitLines_;
    std::uint64_t rowsEntered_ = 0;
    RowCursor cursor_ = plan_.firstRow();
};

// Evaluates and lists one block on this thread, a buffer of hits at a time.
void listBlock(const SweepPlan& plan, const RowEvaluation& evaluation, Block block,
               InOrderListing& order, HitBuffer& hits) {
    for (;;) {
        order.checkBefore(block);
        const BlockOutcome outcome = evaluateBlock(plan, evaluation, block, hits);
        order.deliver(block, outcome, heldHits(hits, outcome));
        if (outcome.stop != BlockOutcome::Stop::full) return;
        block = remainderOf(block, outcome);
    }
}

void sweepOnThisThread(const SweepPlan& plan, const RowEvaluation& evaluation, BlockSource& blocks,
                       InOrderListing& order, HitBuffer& hits) {
    Block block;
    while (blocks.next(block)) listBlock(plan, evaluation, block, order, hits);
}

// A window of four blocks a worker keeps every worker busy while the oldest is listed, and while
// the worker of the oldest is held up (a machine shared with other work preempts it); two blocks
// more stand for the oldest, which the listing holds while it lists it, and one to spare. A block
// with more hits than its buffer holds is finished here: its hits are listed one by one anyway,
// and handing the rest back to a worker would only add a round trip per buffer. (Workers that
// make the hits' lines go on through full buffers: only a block whose text passed
// mostBlockTextBytes, or that met a hit without a line, is finished here.)
void sweepOnWorkers(const SweepPlan& plan, const RowEvaluation& evaluation,
                    const HitLines* hitLines, BlockSource& blocks, InOrderListing& order,
                    unsigned workerCount, HitBuffer& hits) {
    const std::size_t window = blocksPerWorkerInWindow * workerCount + blocksBesideWorkers;
    BlockPipeline pipeline(plan, evaluation, hitLines, workerCount, window, hits.capacity);
    if (pipeline.workerCount() == 0) {
        sweepOnThisThread(plan, evaluation, blocks, order, hits);
        return;
    }
    Block block;
    bool moreBlocks = true;
    for (;;) {
        while (moreBlocks && pipeline.hasRoom()) {
            moreBlocks = blocks.next(block);
            if (moreBlocks) pipeline.submit(block);
        }
        if (pipeline.empty()) return;
        const BlockPipeline::Evaluated oldest =
            pipeline.waitForOldest([&](const Block& waitedFor) { order.checkBefore(waitedFor); });
        if (oldest.lines) {
            order.deliverLines(oldest.block, oldest.outcome, *oldest.lines);
        } else {
            order.deliver(oldest.block, oldest.outcome, oldest.hits);
        }
        if (oldest.outcome.stop == BlockOutcome::Stop::full) {
            listBlock(plan, evaluation, remainderOf(oldest.block, oldest.outcome), order, hits);
        }
        pipeline.releaseOldest();
    }
}

// Blocks of about half a millisecond of evaluation (2^22 products), long enough that the window
// outlasts a worker held up by other work on a shared machine; smaller, down to 2^18, where the
// search would otherwise give a worker fewer than some 16 blocks to share out. Rows decided from
// their ends cost some tens of products each, or nothing where a pass is passed over whole: there
// a block is the most rows, fewer where the workers would have fewer than 16 blocks each.
std::uint64_t rowsPerBlock(const SweepPlan& plan, const FastSweepOptions& options,
                           unsigned workers) {
    if (options.rowsPerBlock) return options.rowsPerBlock;
    const double sharedBy = blocksPerWorker * std::max(workers, 1u);
    if (options.decideRowsFromEnds) {
        const double rows = plan.productEstimate() / double(plan.ifCount()) / sharedBy;
        return std::clamp<std::uint64_t>(static_cast<std::uint64_t>(rows), 1, mostRowsPerBlock);
    }
    const double products =
        std::clamp(plan.productEstimate() / sharedBy, fewestProductsPerBlock, mostProductsPerBlock);
    return std::clamp<std::uint64_t>(static_cast<std::uint64_t>(products) / plan.ifCount(), 1,
                                     mostRowsPerBlock);
}

// The time rows decided from their ends take on one thread, roughly: a binary search in each row
// of a pass that reaches the band, and a line for each hit, while passes that miss it cost next
// to nothing; beyond so many passes, as good as endless.
double decidedSweepNs(const SweepPlan& plan) {
    double ns = 0;
    RowCursor passStart = plan.firstRow();
    for (std::size_t passes = 0; passes < mostPassesEstimated; ++passes) {
        const std::uint64_t rows = plan.rowsLeftInPass(passStart);
        const std::optional<double> hitsPerRow = hitsPerRowOfPass(plan, passStart);
        if (!hitsPerRow || *hitsPerRow > 0) {
            ns += double(rows) * (nsPerDecidedRow + nsPerHitLine * hitsPerRow.value_or(0));
        }
        if (plan.skipRows(passStart, rows) < rows) return ns;
    }
    return INFINITY;
}

// Workers where the sweep takes long enough to repay starting them: some 10^6 products evaluated,
// or rows decided from their ends that take some 10 ms (starting a worker for each of 15 CPUs
// costs some 5 ms).
unsigned workerCount(const SweepPlan& plan, const FastSweepOptions& options) {
    if (options.workerCount) return *options.workerCount;
    if (plan.productEstimate() < smallSearchProducts) return 0;
    if (options.decideRowsFromEnds && decidedSweepNs(plan) < decidedSweepNsForWorkers) return 0;
    return std::max(1u, options.usableCpus);
}

RowEvaluation rowEvaluation(const FastSweepOptions& options) {
    if (options.decideRowsFromEnds) return {decideRow, nullptr, true};
    const KernelVariant& variant = options.kernel ? *options.kernel : bestKernelVariant();
    return {variant.kernel, variant.passKernel, false};
}

// The state the sequential sweep leaves: the last product, then the last N step's stores.
void finishState(const SweepPlan& plan, const RowCursor& lastRow, SweepState& state) {
    state = plan.hitState(lastRow, plan.ifCount() - 1, 0);
    state.rfFrequency =
        mixingProduct(state.loFrequency, state.loHarmonic, state.ifFrequency, state.ifHarmonic);
    stepLoHarmonic(plan.parameters(), state);
}

}  // namespace

void runFastSweep(const SweepPlan& plan, SweepState& state, HitRecorder& listing,
                  const FastSweepOptions& options) {
    const RowEvaluation evaluation = rowEvaluation(options);
    HitBuffer hits(options.blockHitCapacity);
    const unsigned workers = workerCount(plan, options);
    BlockSource blocks(plan, rowsPerBlock(plan, options, workers),
                       options.decideRowsFromEnds ? hitsPerDecidedBlock : 0);
    InOrderListing order(plan, state, listing, options.hitLines);
    if (workers) {
        sweepOnWorkers(plan, evaluation, options.hitLines, blocks, order, workers, hits);
    } else {
        sweepOnThisThread(plan, evaluation, blocks, order, hits);
    }
    if (const auto site = plan.faultAfterLastRow()) core::fail(core::ErrorNumber::overflow, *site);
    finishState(plan, blocks.lastRow(), state);
}

}  // namespace sweep
