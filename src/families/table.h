// The family table spurchart prints, and spursweep with it: one TAB-separated line per kept
// family in the order the file first lists it, under a header line, each line ended by LF.
#pragma once

#include <string>

#include "families/analysis.h"
#include "families/number_style.h"

namespace families {

// N, M, hits, LO from, LO to, IF from, IF to, RF from, RF to, order, nearest, at LO, at IF, and
// level when a spur table is given. A cell without a value is empty.
std::string familyTable(const FamilyAnalysis& analysis, Digits digits);

}  // namespace families
