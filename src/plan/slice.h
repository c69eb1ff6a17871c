// The plan at one IF: each spur that counts there, with its level before and after the filter,
// the channel centres at which it counts, its frequencies there, and its nearest approach to the
// wanted channel over the tuning range; worst first.
#pragma once

#include <cstddef>
#include <vector>

#include "plan/exact.h"
#include "plan/plan.h"
#include "plan/zones.h"

namespace plan {

struct SliceLine {
    std::size_t spur;            // in the answer's spurs
    Exact rejection;             // the filter's least over the spur's extents where it counts, dB
    Exact after;                 // its level after the filter, dBc
    Exact centreFrom, centreTo;  // the channel centres at which it counts (their closure)
    Exact spurFrom, spurTo;      // its frequency there, lower first
    // The least gap between its extent and the wanted channel's over the tuning range, MHz:
    // negative where they overlap.
    Exact nearest;
};

// Highest level after the filter first, then lowest order, then the answer's order.
std::vector<SliceLine> sliceAt(const Plan& plan, const PlanAnswer& answer,
                               const Exact& intermediate);

}  // namespace plan
