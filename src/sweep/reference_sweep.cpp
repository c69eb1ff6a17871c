/*
 * Multiplies out one IF value at a time, stores the product in the state and tests it there, so a
 * hit hands the recorder the same live state the loops run on. Both frequencies advance by adding
 * the step to the value last stored, which carries rounding forward and makes the visited values
 * depend on this sequence. The LO and M steps rewind the frequencies that the loops inside them
 * have used up.
 */
#include "sweep/reference_sweep.h"

#include <cstdint>

#include "core/request_sites.h"
#include "core/single.h"
#include "sweep/sweep_arithmetic.h"
#include "sweep/sweep_loops.h"

namespace sweep {

using core::Site;
using core::storeSingle;

void runReferenceSweep(const SearchParameters& parameters, SweepState& state,
                       HitRecorder& recorder) {
    const SearchParameters& p = parameters;
    // The starting values: both harmonics less their counts, both frequencies at their lower
    // limits.
    state.ifHarmonic = harmonicLessMax(state.ifHarmonic, p.maxIfHarmonics);
    state.loHarmonic = harmonicLessMax(state.loHarmonic, p.maxLoHarmonics);
    state.ifFrequency = p.ifLower;
    state.loFrequency = p.loLower;
    std::uint64_t rowsSwept = 0;
    do {
        do {
            do {
                // The count is passed before it is raised, so the first row reports 0.
                recorder.rowsSwept(rowsSwept++);
                recorder.checkpoint(HitRecorder::Checkpoint::rowStart);
                do {
                    // The product, and the band test with both edges excluded.
                    state.rfFrequency =
                        storeSingle(mixingProduct(state.loFrequency, state.loHarmonic,
                                                  state.ifFrequency, state.ifHarmonic),
                                    Site::rfFrequencyStore);
                    if (p.rfLower < state.rfFrequency && p.rfUpper > state.rfFrequency) {
                        recorder.recordHit(state);
                    }
                    // The IF step.
                    state.ifFrequency = storeSingle(
                        nextFrequency(state.ifFrequency, p.frequencyStep), Site::ifFrequencyStep);
                } while (p.ifUpper >= state.ifFrequency);
                // The LO step.
                state.ifFrequency = p.ifLower;
                state.loFrequency = storeSingle(nextFrequency(state.loFrequency, p.frequencyStep),
                                                Site::loFrequencyStep);
            } while (p.loUpper >= state.loFrequency);
            // The M step.
            state.ifFrequency = p.ifLower;
            // Without this rewind the next M would start past loUpper and sweep a single row.
            state.loFrequency = p.loLower;
            // The limit itself is not swept: with maxIfHarmonics 3, M runs from -3 to 2. The exit
            // tests equality, so unit steps from -max must land exactly on max.
            state.ifHarmonic = nextHarmonic(state.ifHarmonic);
        } while (state.ifHarmonic != p.maxIfHarmonics);
        // The N step.
        stepLoHarmonic(p, state);
    } while (state.loHarmonic != p.maxLoHarmonics);
}

}  // namespace sweep
