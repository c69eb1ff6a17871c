// What the sweep hands its hits to: every hit, synchronously, while the sweep's state holds its
// values, and the checkpoints between them at which a long search can follow the terminal, show
// how far it has come, or be ended.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sweep/sweep_records.h"

namespace sweep {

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

    // Made just before each checkpoint: the first `rows` rows of the search (one N, M and LO
    // each, in visiting order) are swept and all their hits recorded.
    virtual void rowsSwept(std::uint64_t rows) { (void)rows; }
};

// A recorder whose hits are lines of text, which the threads that evaluate a search's blocks make
// for it: a hit-heavy search then lists at the speed of its output, not of its number texts.
class HitLines {
public:
    virtual ~HitLines() = default;

    // Appends the line of `hit` to `text` and says so, or leaves `text` as it was where the hit
    // has no line (the hit then goes to recordHit, which reports why). Called on several threads
    // at once: it changes nothing but `text`.
    virtual bool appendLine(const SweepState& hit, std::string& text) const = 0;

    // The lines of `hitCount` consecutive hits, whole and in visiting order, in place of as many
    // recordHit calls.
    virtual void recordLines(std::string_view lines, std::uint64_t hitCount) = 0;
};

}  // namespace sweep
