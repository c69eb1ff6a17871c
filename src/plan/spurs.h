// The spurs of a plan and where each counts: every product (up) or response (down) within the
// harmonic and order limits but the wanted, its frequency as a linear function of the channel
// centre and the IF, its extent, its level from the spur table re-referenced to the wanted's
// cell, its classic name, and its regions of the plane, each convex, exact.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "plan/exact.h"
#include "plan/geometry.h"
#include "plan/plan.h"

namespace plan {

enum class ClassicName { none, image, halfIntermediate, intermediateFeedThrough, loLeakage };

// "image", "half-IF", "IF feed-through", "LO leakage", or "" for none.
std::string_view nameText(ClassicName name);

// A part of the plane where a spur counts: every constraint above 0 (the box's edges included).
struct Region {
    Constraints constraints;
    Span intermediates;          // the IFs at which it counts somewhere in this region
    std::vector<Point> polygon;  // the region's closure
    Exact worstAfter;            // the highest level after the filter over the region, dBc
};

struct Spur {
    std::size_t band;  // in Plan::bands
    // Up: N·LO + M·IF; down: the input f with N·LO + M·f = IF. Signed so that the frequency is
    // above 0 where it counts.
    int n, m;
    int order;  // |N| + |M|
    ClassicName name;
    Linear frequency;  // of the spur (up) or of the response at the input (down), MHz
    Exact halfWidth;   // half of its extent: |M|·IF bandwidth/2 up, IF bandwidth/(2|M|) down
    Exact level;       // dBc before the filter: the table's cell less the wanted's, 0 unknown
    std::vector<Region> regions;  // not empty
};

// Every spur that counts somewhere, band by band, each band's in increasing order, then N, M.
std::vector<Spur> spursOf(const Plan& plan);

// The least rejection of a band's filter over the extents of a spur whose frequency runs from
// `from` to `to` (either way round); 0 without a filter.
Exact rejectionOver(const Band& band, const Spur& spur, const Exact& from, const Exact& to);

}  // namespace plan
