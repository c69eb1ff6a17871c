// The spur-free zones of a plan: the IFs of its range at which no spur counts in any band, as
// closed intervals with exact edges, and the spurs whose regions close each edge; and the plan's
// whole answer, its spurs and its zones, which every output reads.
#pragma once

#include <cstddef>
#include <string>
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

// The zone's edges as printed: exact with at most nine decimals, otherwise rounded inward to
// 1 Hz, so that a zone is never shown wider than it is; its width is that of the printed edges.
Exact shownFrom(const Zone& zone);
Exact shownTo(const Zone& zone);
// False for a zone narrower than 1 Hz whose rounded edges would cross: it is not shown.
bool isShown(const Zone& zone);

// A spur as the outputs name it: "N,M", or "NAME:N,M" with its band's name in a plan of
// several bands.
std::string spurLabel(const Plan& plan, const Spur& spur);

// The spurs closing an edge, "1,0 1,2"; "" for none.
std::string closingText(const Plan& plan, const PlanAnswer& answer,
                        const std::vector<std::size_t>& spurs);

}  // namespace plan
