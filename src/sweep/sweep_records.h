// The records a search is run on: what the user entered, and the sweep's current values, which
// are also the fields of a hit. They live in the dialogue's SearchState; the sweep receives them.
#pragma once

#include <string>

#include "core/single.h"

namespace sweep {

using core::Single;

struct SearchParameters {
    Single rfLower = 0;
    Single rfUpper = 0;
    Single loLower = 0;
    Single loUpper = 0;
    Single ifLower = 0;
    Single ifUpper = 0;
    Single maxLoHarmonics = 0;
    Single maxIfHarmonics = 0;
    Single frequencyStep = 0;
    std::string resultsFileName{};
};

struct SweepState {
    Single ifHarmonic = 0;
    Single loHarmonic = 0;
    Single ifFrequency = 0;
    Single loFrequency = 0;
    Single rfFrequency = 0;
};

}  // namespace sweep
