// The spur-free zones of a plan: the IFs of its range at which no spur counts in any band, as
// closed intervals with exact edges, and the spurs whose regions close each edge; and the plan's
// whole answer, its spurs and its zones, which every output reads.
#pragma once

#include <cstddef>
#include <vector>

#include "plan/exact.h"
#include "plan/plan.h"
#include "plan/spurs.h"

namespace plan {

struct Zone {
    Exact from, to;  // both in the zone; from == to for a single clean IF
    // Indices in the answer's spurs of those whose IFs end at the edge, in their order; none
    // where the zone ends with the range.
    std::vector<std::size_t> closedBelow, closedAbove;
};

struct PlanAnswer {
    std::vector<Spur> spurs;
    std::vector<Zone> zones;  // in increasing IF
};

// The zones among the spurs' IFs. The IFs of a region are open but at the range's ends, so the
// clean IFs are closed intervals.
std::vector<Zone> zonesOf(const std::vector<Spur>& spurs, const Exact& from, const Exact& to);

PlanAnswer answerOf(const Plan& plan);

}  // namespace plan
