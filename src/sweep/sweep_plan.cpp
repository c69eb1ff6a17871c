#include "sweep/sweep_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "sweep/sweep_arithmetic.h"

namespace sweep {

using core::Site;

FrequencySequence frequencySequence(Single lower, Single upper, Single step,
                                    std::size_t mostValues) {
    FrequencySequence sequence{{lower}, PassEnd::completes};
    sequence.end = frequencyPass(lower, upper, step, [&](Single value) {
        if (sequence.values.size() == mostValues) return false;
        sequence.values.push_back(value);
        return true;
    });
    return sequence;
}

namespace {

// A pass of the LO loop that is never reached: only its first value is ever used.
FrequencySequence firstValueOnly(Single lower) {
    return {{lower}, FrequencySequence::End::completes};
}

constexpr std::uint64_t noRowLimit = std::numeric_limits<std::uint64_t>::max();

// Hits keep their IF position in 32 bits.
std::size_t indexable(std::size_t mostValues) {
    return std::min<std::size_t>(mostValues, std::numeric_limits<std::uint32_t>::max());
}

}  // namespace

// An IF step that overflows does so in the very first row, right after its last body, so the
// search is that one row. An LO step that overflows does so after the last row of the first pass.
SweepPlan::SweepPlan(const SearchParameters& parameters, const SweepState& initial,
                     std::size_t mostValues)
    : parameters_(parameters),
      ifSequence_(frequencySequence(parameters.ifLower, parameters.ifUpper,
                                    parameters.frequencyStep, indexable(mostValues))),
      loSequence_(ifSequence_.end == FrequencySequence::End::completes
                      ? frequencySequence(parameters.loLower, parameters.loUpper,
                                          parameters.frequencyStep, indexable(mostValues))
                      : firstValueOnly(parameters.loLower)),
      firstLoHarmonic_(harmonicLessMax(initial.loHarmonic, parameters.maxLoHarmonics)),
      firstIfHarmonic_(harmonicLessMax(initial.ifHarmonic, parameters.maxIfHarmonics)),
      rowLimit_(ifSequence_.end == FrequencySequence::End::overflows   ? 1
                : loSequence_.end == FrequencySequence::End::overflows ? loSequence_.values.size()
                                                                       : noRowLimit) {}

bool SweepPlan::leftToReferenceSweep() const {
    const auto kept = [](const FrequencySequence& sequence) {
        return sequence.end == FrequencySequence::End::completes ||
               sequence.end == FrequencySequence::End::overflows;
    };
    return !kept(ifSequence_) || !kept(loSequence_);
}

RowCursor SweepPlan::firstRow() const { return {0, firstLoHarmonic_, firstIfHarmonic_, 0}; }

// The M step, and after the last M the N step, exactly as the sweep stores them.
bool SweepPlan::nextPass(RowCursor& cursor) const {
    const Single nextIfHarmonic = nextHarmonic(cursor.ifHarmonic);
    if (nextIfHarmonic != parameters_.maxIfHarmonics) {
        cursor.ifHarmonic = nextIfHarmonic;
        return true;
    }
    const Single nextLoHarmonic = nextHarmonic(cursor.loHarmonic);
    if (nextLoHarmonic == parameters_.maxLoHarmonics) return false;
    cursor.ifHarmonic = firstHarmonic(parameters_.maxIfHarmonics);
    cursor.loHarmonic = nextLoHarmonic;
    return true;
}

std::uint64_t SweepPlan::skipRows(RowCursor& cursor, std::uint64_t count) const {
    const std::size_t loCount = loSequence_.values.size();
    std::uint64_t moved = 0;
    while (moved < count && cursor.row + 1 < rowLimit_) {
        const std::uint64_t inPass = std::min<std::uint64_t>(
            {loCount - 1 - cursor.loIndex, count - moved, rowLimit_ - 1 - cursor.row});
        if (inPass > 0) {
            cursor.loIndex += inPass;
            cursor.row += inPass;
            moved += inPass;
            continue;
        }
        if (!nextPass(cursor)) break;
        cursor.loIndex = 0;
        cursor.row += 1;
        moved += 1;
    }
    return moved;
}

std::optional<Site> SweepPlan::faultAfterLastRow() const {
    if (ifSequence_.end == FrequencySequence::End::overflows) return Site::ifFrequencyStep;
    if (loSequence_.end == FrequencySequence::End::overflows) return Site::loFrequencyStep;
    return std::nullopt;
}

double SweepPlan::productEstimate() const {
    const double rows = rowLimit_ != noRowLimit
                            ? double(rowLimit_)
                            : 4 * std::fabs(double(parameters_.maxLoHarmonics)) *
                                  std::fabs(double(parameters_.maxIfHarmonics)) *
                                  double(loSequence_.values.size());
    return rows * double(ifSequence_.values.size());
}

RowRequest SweepPlan::rowRequest(const RowCursor& cursor, std::size_t ifBegin) const {
    return {ifSequence_.values.data(), ifBegin,
            ifSequence_.values.size(), loSequence_.values[cursor.loIndex],
            cursor.loHarmonic,         cursor.ifHarmonic,
            parameters_.rfLower,       parameters_.rfUpper};
}

SweepState SweepPlan::hitState(const RowCursor& cursor, std::size_t ifIndex,
                               Single rfFrequency) const {
    return {cursor.ifHarmonic, cursor.loHarmonic, ifSequence_.values[ifIndex],
            loSequence_.values[cursor.loIndex], rfFrequency};
}

void SweepPlan::placeRow(const RowCursor& cursor, SweepState& state) const {
    state.ifHarmonic = cursor.ifHarmonic;
    state.loHarmonic = cursor.loHarmonic;
    state.loFrequency = loSequence_.values[cursor.loIndex];
}

BlockOutcome evaluateBlock(const SweepPlan& plan, RowKernel kernel, const Block& block,
                           HitBuffer& buffer) noexcept {
    RowCursor cursor = block.start;
    std::size_t hitCount = 0;
    std::size_t runCount = 0;
    RowRequest request = plan.rowRequest(cursor, block.startIf);
    for (std::uint64_t rowsLeft = block.rowCount;;) {
        for (;;) {
            const RowScan scan =
                kernel(request, buffer.hits.get() + hitCount, buffer.capacity - hitCount);
            if (scan.hitCount > 0) {
                hitCount += scan.hitCount;
                buffer.runs[runCount++] = {cursor.row, hitCount};
            }
            if (scan.stop == RowStop::end) break;
            const auto stop = scan.stop == RowStop::overflow ? BlockOutcome::Stop::overflow
                                                             : BlockOutcome::Stop::full;
            return {stop, hitCount, runCount, cursor, scan.stopIndex};
        }
        if (--rowsLeft == 0) {
            return {BlockOutcome::Stop::complete, hitCount, runCount, cursor, plan.ifCount()};
        }
        plan.nextRow(cursor);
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
