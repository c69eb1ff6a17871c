// The plan of one search, built once before it runs: the IF and LO running sums computed with
// the store that overflows, the harmonic steps between passes, and the rows (one N, M and LO
// each) in visiting order. It answers whether the search ever ends, and drives the sweep: the
// fast one over its rows, or the reference one where its passes are too long to keep.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/request_sites.h"
#include "core/single.h"
#include "sweep/sweep_kernel.h"
#include "sweep/sweep_loops.h"
#include "sweep/sweep_records.h"

namespace sweep {

// One pass of the IF or LO loop (frequencyPass): how it ends, its first and last values, and
// every value it visits, in order, unless they are too many to keep or the pass stalls.
struct FrequencySequence {
    std::vector<core::Single> values;  // empty when not kept
    PassEnd end;
    core::Single first;
    core::Single last;
    std::size_t count;  // of the values visited, up to the stall of a pass that stalls
};

// A pass has fewer than 2^27 values; keeping up to 2^24 of them costs at most 64 MB, and keeps
// every IF position within 32 bits.
inline constexpr std::size_t mostKeptFrequencies = std::size_t{1} << 24;

FrequencySequence frequencySequence(core::Single lower, core::Single upper, core::Single step,
                                    std::size_t mostValues = mostKeptFrequencies);

// One row's place in visiting order: rows before it, its N and M, and its LO position.
struct RowCursor {
    std::uint64_t row;
    core::Single loHarmonic;
    core::Single ifHarmonic;
    std::size_t loIndex;
};

class SweepPlan {
public:
    // The plan of the search `parameters` describe (they outlive it), from both harmonics at 0
    // as the main flow leaves them. Passes of more than `mostValues` values are not kept (see
    // leftToReferenceSweep).
    explicit SweepPlan(const SearchParameters& parameters,
                       std::size_t mostValues = mostKeptFrequencies);

    // Nothing when the search comes to an end (an overflow that ends the run counts as an end);
    // otherwise one sentence of at most 70 characters naming the answer that keeps it going
    // forever.
    const std::optional<std::string>& endlessReason() const { return endlessReason_; }

    // A running sum that stalls makes a pass endless, and a pass too long to keep would cost
    // too much memory; such a search is left to the reference sweep, which behaves exactly so
    // and keeps nothing. So is a search that never ends, for which no pass is kept.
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

    // How many products the search evaluates (exactly, below 2^53), to tell small searches from
    // large ones and to say how far one has come.
    double productEstimate() const;
    // The products of one row: the values of an IF pass.
    std::uint64_t productsPerRow() const { return ifSequence_.count; }

    RowRequest rowRequest(const RowCursor& cursor, std::size_t ifBegin) const;
    SweepState hitState(const RowCursor& cursor, std::size_t ifIndex,
                        core::Single rfFrequency) const;
    // Sets the three fields of `state` that stay the same along the row: N, M and LO.
    void placeRow(const RowCursor& cursor, SweepState& state) const;
    const core::Single* ifFrequencies() const { return ifSequence_.values.data(); }
    std::size_t ifCount() const { return ifSequence_.values.size(); }
    core::Single loFrequencyAt(std::size_t loIndex) const { return loSequence_.values[loIndex]; }
    const core::Single* loFrequencies() const { return loSequence_.values.data(); }
    // The cursor's row and those after it in its pass (one N and M).
    std::uint64_t rowsLeftInPass(const RowCursor& cursor) const {
        return loSequence_.values.size() - cursor.loIndex;
    }
    const SearchParameters& parameters() const { return parameters_; }

private:
    std::optional<std::string> endlessReasonOf() const;
    bool nextPass(RowCursor& cursor) const;

    const SearchParameters& parameters_;
    FrequencySequence ifSequence_;
    FrequencySequence loSequence_;
    std::uint64_t rowLimit_;
    std::optional<std::string> endlessReason_;
};

}  // namespace sweep
