// A filter's rejection as a function of frequency: its value, its least value over an extent, and
// the frequencies at which it rejects less than a figure, where a spur of that margin above the
// limit still counts. Exact, from the points as written.
#pragma once

#include <optional>
#include <vector>

#include "plan/exact.h"
#include "plan/plan.h"

namespace plan {

Exact rejectionAt(const Rejection& filter, const Exact& frequency);

// The least rejection over [from, to] (from ≤ to): at an end or at a point between them.
Exact leastRejection(const Rejection& filter, const Exact& from, const Exact& to);

// An open interval of frequency; a missing end is unbounded.
struct OpenInterval {
    std::optional<Exact> from, to;
};

// The frequencies at which the rejection is below `threshold`, as disjoint open intervals in
// increasing frequency (the rejection is continuous, so the set is open).
std::vector<OpenInterval> frequenciesRejectingLess(const Rejection& filter, const Exact& threshold);

}  // namespace plan
