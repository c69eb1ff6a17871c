// The records a search is run on: what the user entered, and the sweep's current values, which
// are also the fields of a hit. They live in the dialogue's SearchState; the sweep receives them.
#pragma once

#include <string>

#include "core/single.h"

namespace sweep {

struct SearchParameters {
    core::Single rfLower = 0;
    core::Single rfUpper = 0;
    core::Single loLower = 0;
    core::Single loUpper = 0;
    core::Single ifLower = 0;
    core::Single ifUpper = 0;
    core::Single maxLoHarmonics = 0;
    core::Single maxIfHarmonics = 0;
    core::Single frequencyStep = 0;
    std::string resultsFileName{};
};

struct SweepState {
    core::Single ifHarmonic = 0;
    core::Single loHarmonic = 0;
    core::Single ifFrequency = 0;
    core::Single loFrequency = 0;
    core::Single rfFrequency = 0;
};

}  // namespace sweep
