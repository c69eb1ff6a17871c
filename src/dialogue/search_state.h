// The program-wide records of one run: what the user entered, the sweep's current values, and
// the listing's page count and column separator. The entry point owns one SearchState; the main
// flow hands it to the modules.
#pragma once

#include <string>

#include "core/single.h"
#include "sweep/sweep_records.h"

namespace dialogue {

struct SearchState {
    sweep::SearchParameters parameters;
    sweep::SweepState sweep;
    core::Single pageLineCount = 0;
    std::string columnSeparator;
};

}  // namespace dialogue
