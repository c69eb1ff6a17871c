// The harmonic sweep: every combination of LO harmonic, IF harmonic, LO and IF frequency, with
// the Single rounding of every store, handing each product inside the RF band to a recorder;
// and the check, made before a search, that refuses one whose loops could never end.
#pragma once

#include <optional>
#include <string>

#include "sweep/sweep_records.h"

namespace sweep {

// Receives every hit, synchronously, while the sweep's state holds the hit's values.
class HitRecorder {
public:
    virtual ~HitRecorder() = default;
    virtual void recordHit(const SweepState& hit) = 0;

    // Where the sweep stands at a checkpoint: at the start of an LO row, before anything of the
    // row is listed, or between two blocks of a row already started.
    enum class Checkpoint : bool { withinRow, rowStart };

    // Called between hits as the sweep goes on, at the start of every LO row and between the
    // blocks of a row, so that the screen can follow a resized terminal or a stop asked for from
    // outside during a long search without hits. At a row start the recorder may end the
    // search by throwing (a termination asked for): every row before is listed whole by then.
    virtual void checkpoint(Checkpoint where) { (void)where; }
};

// Runs one search over `state`, whose two harmonics the caller has set to 0. Four loops, each
// testing after its body: IF innermost, then LO, then M, N outermost. A store that leaves the
// Single range ends the run as an overflow at its own site; the recorder's row-start checkpoint
// comes once per LO value. On return the frequencies hold their lower limits, ifHarmonic holds
// -maxIfHarmonics and loHarmonic holds maxLoHarmonics.
// runReferenceSweep is that sequence of stores executed one by one in extended precision.
// runSweep gives the same hits in the same order, the same fault at the same place and the same
// final state, evaluating the products in vector registers (runFastSweep with its default
// options); recordHit is still called on the calling thread only.
void runReferenceSweep(const SearchParameters& parameters, SweepState& state, HitRecorder& listing);
void runSweep(const SearchParameters& parameters, SweepState& state, HitRecorder& listing);

// Nothing when runSweep would come to an end (an overflow that ends the run counts as an end);
// otherwise one sentence of at most 70 characters naming the answer that keeps it going forever.
std::optional<std::string> endlessSearchReason(const SearchParameters& parameters);

}  // namespace sweep
