// The visiting order of the fast sweep: the IF and LO running sums computed once with the store
// that overflows, the harmonic steps between passes, and blocks of consecutive rows (one N, M and
// LO each) that are evaluated apart and listed in order.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/request_sites.h"
#include "sweep/sweep_kernel.h"
#include "sweep/sweep_loops.h"
#include "sweep/sweep_records.h"

namespace sweep {

// The values one pass of the IF or LO loop visits (frequencyPass), and how the pass ends. A pass
// of more than `mostValues` values is not kept: it ends as tooLong with what was kept so far.
struct FrequencySequence {
    using End = PassEnd;
    std::vector<Single> values;
    End end;
};

// A pass has fewer than 2^27 values; keeping up to 2^24 of them costs at most 64 MB, and keeps
// every IF position within 32 bits.
inline constexpr std::size_t mostKeptFrequencies = std::size_t{1} << 24;

FrequencySequence frequencySequence(Single lower, Single upper, Single step,
                                    std::size_t mostValues = mostKeptFrequencies);

// One row's place in visiting order: rows before it, its N and M, and its LO position.
struct RowCursor {
    std::uint64_t row;
    Single loHarmonic;
    Single ifHarmonic;
    std::size_t loIndex;
};

class SweepPlan {
public:
    // The initial harmonics are those of `initial`, as the sweep's first two stores read them.
    // Passes of more than `mostValues` values are not kept (see leftToReferenceSweep).
    SweepPlan(const SearchParameters& parameters, const SweepState& initial,
              std::size_t mostValues = mostKeptFrequencies);

    // A running sum that stalls makes a pass endless, and a pass too long to keep would cost
    // too much memory; such a search is left to the sequential sweep, which behaves exactly so
    // and keeps nothing.
    bool leftToReferenceSweep() const;

    RowCursor firstRow() const;

    // Moves `cursor` forward by up to `count` rows and says how many it moved: fewer when the last
    // row came first, where the cursor then stays.
    std::uint64_t skipRows(RowCursor& cursor, std::uint64_t count) const;
    // The next row; needs one to follow.
    void nextRow(RowCursor& cursor) const {
        if (cursor.loIndex + 1 < loSequence_.values.size()) {
            ++cursor.loIndex;
            ++cursor.row;
        } else {
            skipRows(cursor, 1);
        }
    }

    // The fault of the running sums, raised after the last row (the IF step after the first row,
    // or the LO step after the first pass), if there is one.
    std::optional<core::Site> faultAfterLastRow() const;

    // Roughly how many products the search evaluates, to tell small searches from large ones.
    double productEstimate() const;

    RowRequest rowRequest(const RowCursor& cursor, std::size_t ifBegin) const;
    SweepState hitState(const RowCursor& cursor, std::size_t ifIndex, Single rfFrequency) const;
    // Sets the three fields of `state` that stay the same along the row: N, M and LO.
    void placeRow(const RowCursor& cursor, SweepState& state) const;
    const Single* ifFrequencies() const { return ifSequence_.values.data(); }
    std::size_t ifCount() const { return ifSequence_.values.size(); }
    const SearchParameters& parameters() const { return parameters_; }

private:
    bool nextPass(RowCursor& cursor) const;

    const SearchParameters& parameters_;
    FrequencySequence ifSequence_;
    FrequencySequence loSequence_;
    Single firstLoHarmonic_;
    Single firstIfHarmonic_;
    std::uint64_t rowLimit_;
};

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

// Evaluates `block` in order into `buffer`. Allocates nothing.
BlockOutcome evaluateBlock(const SweepPlan& plan, RowKernel kernel, const Block& block,
                           HitBuffer& buffer) noexcept;

// The rest of `block` after an evaluation that stopped at a full buffer.
Block remainderOf(const Block& block, const BlockOutcome& outcome);

// Cuts the visiting order into blocks of `rowsPerBlock` rows.
class BlockSource {
public:
    BlockSource(const SweepPlan& plan, std::uint64_t rowsPerBlock);
    bool next(Block& block);
    const RowCursor& lastRow() const { return lastRow_; }

private:
    const SweepPlan& plan_;
    std::uint64_t rowsPerBlock_;
    RowCursor next_;
    RowCursor lastRow_;
    bool exhausted_ = false;
};

}  // namespace sweep
