// The program-wide records of one run: what the user entered, the sweep's current values, and
// the listing's page count. The entry point owns one SearchState; the main flow hands it to the
// modules.
#pragma once

#include <string>

#include "core/single.h"

namespace search {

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
    std::string resultsFileName;
};

struct SweepState {
    Single ifHarmonic = 0;
    Single loHarmonic = 0;
    Single ifFrequency = 0;
    Single loFrequency = 0;
    Single rfFrequency = 0;
};

struct SearchState {
    SearchParameters parameters;
    SweepState sweep;
    Single pageLineCount = 0;
    std::string columnSeparator;
};

}  // namespace search
