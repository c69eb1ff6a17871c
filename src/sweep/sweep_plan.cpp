#include "sweep/sweep_plan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

#include "sweep/sweep_arithmetic.h"

namespace sweep {

using core::Single;
using core::Site;

namespace {

// How the pass ends, its last value and how many it visits, keeping none.
FrequencySequence walkedPass(Single lower, Single upper, Single step) {
    FrequencySequence sequence{{}, PassEnd::completes, lower, lower, 1};
    sequence.end = frequencyPass(lower, upper, step, [&](Single value) {
        sequence.last = value;
        ++sequence.count;
    });
    return sequence;
}

// The values of a walked pass that ends, walked again, when there are at most `mostValues`.
void keepValues(FrequencySequence& sequence, Single upper, Single step, std::size_t mostValues) {
    if (sequence.end == PassEnd::stalls || sequence.count > mostValues) return;
    if (sequence.values.size() == sequence.count) return;
    sequence.values.reserve(sequence.count);
    sequence.values.push_back(sequence.first);
    frequencyPass(sequence.first, upper, step,
                  [&](Single value) { sequence.values.push_back(value); });
}

// A pass of the LO loop that is never reached: only its first value is ever used.
FrequencySequence firstValueOnly(Single lower) {
    return {{lower}, PassEnd::completes, lower, lower, 1};
}

constexpr std::uint64_t noRowLimit = std::numeric_limits<std::uint64_t>::max();

// Hits keep their IF position in 32 bits.
std::size_t indexable(std::size_t mostValues) {
    return std::min<std::size_t>(mostValues, std::numeric_limits<std::uint32_t>::max());
}

// The values one loop of the sweep takes in one pass, from first to last (every loop moves one
// way only, so these are its smallest and largest values), and how the pass ends.
struct LoopRun {
    PassEnd end;
    Single first;
    Single last;
};

LoopRun loopRunOf(const FrequencySequence& sequence) {
    return {sequence.end, sequence.first, sequence.last};
}

// One pass of the M or N loop: from 0 - max up by 1 until the count equals max. That happens
// exactly when max is a positive multiple of 1/2 up to 2^24, since only then is every count on
// the way a Single; otherwise the count misses max and settles where adding 1 no longer changes
// it (at 2^24, or at once beyond 2^25), within about 2^25 steps.
LoopRun harmonicLoop(Single maxHarmonics) {
    const Single first = firstHarmonic(maxHarmonics);
    Single count = first;
    for (;;) {
        const Single next = nextHarmonic(count);
        if (next == maxHarmonics) return {PassEnd::completes, first, count};
        if (next == count) return {PassEnd::stalls, first, count};
        count = next;
    }
}

// The loops from the innermost out, as indices of the tables below.
constexpr std::size_t ifLoop = 0, loLoop = 1, ifHarmonicLoop = 2, loHarmonicLoop = 3;
constexpr std::size_t loopCount = 4;

constexpr std::string_view endlessReasons[loopCount] = {
    "Frequency step value (MHz) must carry IF above its upper limit to end",
    "Frequency step value (MHz) must carry LO above its upper limit to end",
    "Max number of IF harmonics must be 0.5, 1, 1.5 ... 16777216 to end",
    "Max number of LO harmonics must be 0.5, 1, 1.5 ... 16777216 to end",
};

// Whether some product leaves the Single range while `stalledLoop` goes on for ever: the loops
// inside it over their whole pass, the loop itself over the values it settles into, the loops
// around it at their first values. N·LO + M·IF is linear in each of the four values and the
// rounding is monotone, so the largest and the smallest stored product lie on corners of these
// ranges: sixteen products decide.
bool someProductOverflows(const LoopRun (&runs)[loopCount], std::size_t stalledLoop) {
    const auto corners = [&](std::size_t loop) {
        const LoopRun& run = runs[loop];
        return std::array<Single, 2>{run.first, loop <= stalledLoop ? run.last : run.first};
    };
    for (const Single ifFrequency : corners(ifLoop)) {
        for (const Single loFrequency : corners(loLoop)) {
            for (const Single ifHarmonic : corners(ifHarmonicLoop)) {
                for (const Single loHarmonic : corners(loHarmonicLoop)) {
                    const Single product =
                        mixingProduct(loFrequency, loHarmonic, ifFrequency, ifHarmonic);
                    if (!std::isfinite(product)) return true;
                }
            }
        }
    }
    return false;
}

}  // namespace

FrequencySequence frequencySequence(Single lower, Single upper, Single step,
                                    std::size_t mostValues) {
    FrequencySequence sequence = walkedPass(lower, upper, step);
    keepValues(sequence, upper, step, mostValues);
    return sequence;
}

// An IF step that overflows does so in the very first row, right after its last body, so the
// search is that one row. An LO step that overflows does so after the last row of the first pass.
// The passes are walked first, and their values kept only for a search that ends, so that one
// refused keeps nothing.
SweepPlan::SweepPlan(const SearchParameters& parameters, std::size_t mostValues)
    : parameters_(parameters),
      ifSequence_(walkedPass(parameters.ifLower, parameters.ifUpper, parameters.frequencyStep)),
      loSequence_(ifSequence_.end == PassEnd::completes
                      ? walkedPass(parameters.loLower, parameters.loUpper, parameters.frequencyStep)
                      : firstValueOnly(parameters.loLower)),
      rowLimit_(ifSequence_.end == PassEnd::overflows   ? 1
                : loSequence_.end == PassEnd::overflows ? loSequence_.count
                                                        : noRowLimit),
      endlessReason_(endlessReasonOf()) {
    if (endlessReason_) return;
    keepValues(ifSequence_, parameters.ifUpper, parameters.frequencyStep, indexable(mostValues));
    keepValues(loSequence_, parameters.loUpper, parameters.frequencyStep, indexable(mostValues));
}

// A search reaches a loop only after every loop inside it has completed a pass, so the innermost
// loop that does not complete decides (the plan walks the LO pass only when the IF pass
// completes; otherwise only its first value counts). A running sum that overflows ends the
// search as an overflow, and so does a product that overflows while a loop goes on for ever;
// otherwise that loop's answer is named.
std::optional<std::string> SweepPlan::endlessReasonOf() const {
    const LoopRun runs[loopCount] = {
        loopRunOf(ifSequence_),
        loopRunOf(loSequence_),
        harmonicLoop(parameters_.maxIfHarmonics),
        harmonicLoop(parameters_.maxLoHarmonics),
    };
    for (std::size_t loop = 0; loop < loopCount; ++loop) {
        switch (runs[loop].end) {
            case PassEnd::completes: break;
            case PassEnd::overflows: return std::nullopt;
            case PassEnd::stalls:
                if (someProductOverflows(runs, loop)) return std::nullopt;
                return std::string(endlessReasons[loop]);
        }
    }
    return std::nullopt;
}

bool SweepPlan::leftToReferenceSweep() const {
    const auto kept = [](const FrequencySequence& sequence) {
        return sequence.values.size() == sequence.count;
    };
    return !kept(ifSequence_) || !kept(loSequence_);
}

RowCursor SweepPlan::firstRow() const {
    return {0, firstHarmonic(parameters_.maxLoHarmonics), firstHarmonic(parameters_.maxIfHarmonics),
            0};
}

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
    if (ifSequence_.end == PassEnd::overflows) return Site::ifFrequencyStep;
    if (loSequence_.end == PassEnd::overflows) return Site::loFrequencyStep;
    return std::nullopt;
}

double SweepPlan::productEstimate() const {
    const double rows = rowLimit_ != noRowLimit
                            ? double(rowLimit_)
                            : 4 * std::fabs(double(parameters_.maxLoHarmonics)) *
                                  std::fabs(double(parameters_.maxIfHarmonics)) *
                                  double(loSequence_.count);
    return rows * double(ifSequence_.count);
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

}  // namespace sweep
